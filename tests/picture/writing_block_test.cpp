// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/writing_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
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

// Five lines of thin letters (2 px strokes, 10 px high, a bar at the top) on a page `width` x
// 300 px, each with a letter whose stroke goes 20 px lower at x = 200.
Raster thinWriting(int width = 400) {
    Raster page = Raster::blank(width, 300);
    for (int line = 0; line < 5; ++line) {
        for (int x = 60; x < 340; x += 10) {
            fill(page, x, 40 + 40 * line, 2, 10);
            fill(page, x, 40 + 40 * line, 5, 2);
        }
        fill(page, 200, 40 + 40 * line, 2, 30);
    }
    return page;
}

// A line 2 px high from (x0, y0) to (x1, y1), x0 < x1, drawn in dashes of `dash` px with `gap`
// px between them (gap 0: whole).
void line(Raster& r, int x0, int y0, int x1, int y1, int dash = 1, int gap = 0) {
    for (int x = x0; x <= x1; ++x)
        if ((x - x0) % (dash + gap) < dash)
            fill(r, x, static_cast<int>(std::lround(y0 + (y1 - y0) * (x - x0) / double(x1 - x0))),
                 1, 2);
}

// A thin straight line along the rows across most of the writing goes as a rule even where it
// touches or crosses letters (one part with them, too high for a rule), whole or in dashes, a
// little aslant, to the page's sides; the letters stay, and so does the line where it crosses
// them. Pages whose rows end inside a byte of the raster find the same.
TEST(WritingInk, LeavesOutThinStraightLinesAcrossTheWriting) {
    const StampSide noStamps = [](const Raster&, const PixelBox&) { return 0; };
    const struct {
        const char* what;
        PixelBox line;  // from (x, y) to (x + width, y + height)
        int dash, gap;
        PixelBox within;                          // the rule's box lies within
        std::vector<std::array<int, 2>> leftOut;  // px of the line that go
    } cases[] = {
        {"a fold across the page, through a letter",
         {5, 140, 390, 2},
         1,
         0,
         {0, 135, 400, 12},
         {{10, 140}, {150, 141}, {390, 142}}},
        {"a ruled line in dashes below the writing",
         {40, 250, 320, 0},
         12,
         4,
         {35, 245, 330, 10},
         {{45, 250}, {200, 251}, {350, 250}}},
        {"a string aslant through a letter",
         {30, 52, 340, 8},
         1,
         0,
         {25, 48, 350, 16},
         {{35, 52}, {150, 55}, {365, 60}}},
    };
    for (const auto& c : cases)
        for (const int width : {400, 405}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(width) + " px wide");
            Raster page = thinWriting(width);
            line(page, c.line.x, c.line.y, c.line.x + c.line.width, c.line.y + c.line.height,
                 c.dash, c.gap);
            const WritingInk ink = findWritingInk(page, noStamps);
            ASSERT_EQ(ink.parts.size(), 1u);
            EXPECT_EQ(ink.parts[0].kind, LeftOutKind::Rule);
            const PixelBox& box = ink.parts[0].box;
            EXPECT_GE(box.x, c.within.x);
            EXPECT_GE(box.y, c.within.y);
            EXPECT_LE(box.x + box.width, c.within.x + c.within.width);
            EXPECT_LE(box.y + box.height, c.within.y + c.within.height);
            for (const auto& [x, y] : c.leftOut)
                EXPECT_EQ(ink.leftOut[static_cast<size_t>(y) * width + x], 1) << x << ", " << y;
            // The letters: a stem, a bar and the long stroke of each line.
            for (int l = 0; l < 5; ++l)
                for (const auto& [x, y] : {std::array<int, 2>{100, 45}, {283, 40}, {200, 65}})
                    EXPECT_EQ(ink.leftOut[static_cast<size_t>(y + 40 * l) * width + x], 0)
                        << x << ", " << y + 40 * l;
            EXPECT_GE(ink.block.x + ink.block.width, 330);
        }
    // The writing alone: its rows of bars and its stems are no lines.
    const WritingInk alone = findWritingInk(thinWriting(), noStamps);
    EXPECT_TRUE(alone.parts.empty());
    EXPECT_EQ(std::count(alone.leftOut.begin(), alone.leftOut.end(), 1), 0);
}

TEST(WritingInk, APageWithoutInkHasNoBlock) {
    const WritingInk ink = findWritingInk(Raster::blank(50, 40));
    EXPECT_TRUE(ink.parts.empty());
    EXPECT_EQ(ink.block.width, 0);
}

}  // namespace
}  // namespace scriptal
