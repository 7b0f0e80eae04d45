// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/writing_block.h"

#include <gtest/gtest.h>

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

TEST(WritingInk, APageWithoutInkHasNoBlock) {
    const WritingInk ink = findWritingInk(Raster::blank(50, 40));
    EXPECT_TRUE(ink.parts.empty());
    EXPECT_EQ(ink.block.width, 0);
}

}  // namespace
}  // namespace scriptal
