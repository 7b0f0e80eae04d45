// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/writing_block.h"

#include <gtest/gtest.h>

#include <vector>

namespace scriptal {
namespace {

void fill(Raster& r, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) r.setInk(i, j, true);
}

// A 400 x 300 page: writing (small blocks) in the middle, a scanner's border down the left
// edge, a ruled line across it and a speck far below.
TEST(WritingInk, LeavesOutBordersAndRulesAndKeepsTheWriting) {
    Raster page = Raster::blank(400, 300);
    for (int line = 0; line < 4; ++line)
        for (int x = 100; x < 300; x += 12) fill(page, x, 80 + 30 * line, 6, 10);
    fill(page, 0, 0, 6, 300);     // the border: along the edge, the page's height
    fill(page, 60, 240, 300, 2);  // a rule: 300 px long, 2 px thick
    fill(page, 200, 295, 1, 1);   // a speck
    const WritingInk ink = findWritingInk(page);
    ASSERT_EQ(ink.parts.size(), 2u);
    EXPECT_EQ(ink.parts[0].kind, LeftOutKind::Edge);
    EXPECT_EQ(ink.parts[0].box, (PixelBox{0, 0, 6, 300}));
    EXPECT_EQ(ink.parts[1].kind, LeftOutKind::Rule);
    EXPECT_EQ(ink.parts[1].box, (PixelBox{60, 240, 300, 2}));
    EXPECT_EQ(ink.leftOut[100 * 400 + 3], 1);
    EXPECT_EQ(ink.leftOut[241 * 400 + 200], 1);
    EXPECT_EQ(ink.leftOut[85 * 400 + 102], 0);
    // The block: the writing, the speck beyond its quantiles.
    EXPECT_EQ(ink.block.x, 100);
    EXPECT_EQ(ink.block.y, 80);
    EXPECT_GE(ink.block.x + ink.block.width, 290);
    EXPECT_LE(ink.block.y + ink.block.height, 180);
}

void outline(Raster& r, int x, int y, int w, int h) {
    fill(r, x, y, w, 1);
    fill(r, x, y + h - 1, w, 1);
    fill(r, x, y, 1, h);
    fill(r, x + w - 1, y, 1, h);
}

// Told from letters by the writing's size: a filled stamp at least `stampSidePx` both ways,
// and a thin frame drawn round the writing, go; a letter with an ink-filled loop, as large as
// the stamp one way, stays; without a size, all stay.
TEST(WritingInk, LeavesOutStampsAndFramesLargerThanTheWriting) {
    Raster page = Raster::blank(400, 300);
    for (int line = 0; line < 4; ++line)
        for (int x = 100; x < 300; x += 12) fill(page, x, 80 + 30 * line, 6, 10);
    fill(page, 10, 235, 50, 60);      // the stamp: 50 x 60 px, filled
    outline(page, 70, 30, 320, 220);  // the frame: more than half the page both ways
    fill(page, 340, 100, 20, 60);     // a blot of a letter: 20 x 60 px
    const WritingInk sized =
        findWritingInk(page, [](const Raster&, const PixelBox&) { return 40; });
    ASSERT_EQ(sized.parts.size(), 2u);
    // In the order the parts are met, row by row.
    EXPECT_EQ(sized.parts[0].kind, LeftOutKind::Frame);
    EXPECT_EQ(sized.parts[0].box, (PixelBox{70, 30, 320, 220}));
    EXPECT_EQ(sized.parts[1].kind, LeftOutKind::Stamp);
    EXPECT_EQ(sized.parts[1].box, (PixelBox{10, 235, 50, 60}));
    EXPECT_EQ(sized.leftOut[150 * 400 + 345], 0);
    EXPECT_EQ(sized.leftOut[85 * 400 + 102], 0);
    EXPECT_TRUE(findWritingInk(page).parts.empty());
}

// A border goes whole with the ink it touches, a column apart at most (8-connected), however
// the ink winds back to it: each case is a shape drawn beside a border down the left edge, and
// whether the shape goes with it.
TEST(WritingInk, LeavesOutWithABorderAllInkConnectedToIt) {
    const struct {
        const char* what;
        std::vector<PixelBox> strokes;
        bool leftOut;
    } cases[] = {
        {"touching its side", {{6, 50, 30, 3}}, true},
        {"touching a corner only", {{6, 200, 1, 1}, {7, 201, 20, 1}}, true},
        {"a column away", {{7, 50, 30, 3}}, false},
        // Two arms that meet only at the bottom, the far arm's top met first row by row.
        {"a U whose near arm touches it", {{6, 60, 2, 40}, {40, 30, 2, 70}, {6, 100, 36, 2}}, true},
        // The arms met first, the stroke that joins them last, from the right to the left.
        {"a stair down to it",
         {{60, 40, 8, 1}, {52, 41, 8, 1}, {44, 42, 8, 1}, {6, 43, 39, 1}},
         true},
        {"a U a column away", {{7, 60, 2, 40}, {40, 30, 2, 70}, {7, 100, 35, 2}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Raster page = Raster::blank(200, 300);
        fill(page, 0, 0, 6, 300);
        for (int x = 100; x < 190; x += 12) fill(page, x, 150, 6, 10);  // writing
        for (const PixelBox& b : c.strokes) fill(page, b.x, b.y, b.width, b.height);
        const WritingInk ink = findWritingInk(page);
        ASSERT_EQ(ink.parts.size(), 1u);
        EXPECT_EQ(ink.parts[0].kind, LeftOutKind::Edge);
        for (const PixelBox& b : c.strokes)
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x)
                    ASSERT_EQ(ink.leftOut[static_cast<size_t>(y) * 200 + x], c.leftOut)
                        << x << ", " << y;
        EXPECT_EQ(ink.leftOut[155 * 200 + 102], 0);
    }
}

TEST(WritingInk, APageWithoutInkHasNoBlock) {
    const WritingInk ink = findWritingInk(Raster::blank(50, 40));
    EXPECT_TRUE(ink.parts.empty());
    EXPECT_EQ(ink.block.width, 0);
}

}  // namespace
}  // namespace scriptal
