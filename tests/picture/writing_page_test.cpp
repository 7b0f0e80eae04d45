// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/writing_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "tests/support/page_maker.h"

namespace scriptal {
namespace {

// A grey picture of a synthetic page: ink black, paper white (or the other way round).
GreyPicture greyPage(const Raster& page, bool lightOnDark = false) {
    GreyPicture grey;
    grey.width = page.width();
    grey.height = page.height();
    grey.luminance.resize(static_cast<size_t>(grey.width) * grey.height);
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
            grey.luminance[static_cast<size_t>(y) * grey.width + x] =
                page.ink(x, y) != lightOnDark ? 0 : 255;
    return grey;
}

// A page scanned large: 1600 x 2200 px, lines 90 px apart, small letters `xHeight` high.
testing::PageLayout largePage(int xHeight, int stroke) {
    testing::PageLayout layout;
    layout.width = 1600;
    layout.height = 2200;
    layout.top = 200;
    layout.spacing = 3 * xHeight;
    layout.xHeight = xHeight;
    layout.stroke = stroke;
    layout.letterPitch = xHeight + xHeight / 3;
    layout.wordGap = xHeight;
    layout.lines = std::vector<testing::PageLine>(
        static_cast<size_t>((layout.height - 400) / layout.spacing), testing::PageLine{150, 1450});
    return layout;
}

TEST(WindowRows, CutsIntoWindowsOfAboutEqualHeightAtTheWhiteBetweenLines) {
    const struct {
        int rows;
        std::vector<int> white;  // rows without ink
        std::vector<std::pair<int, int>> windows;
    } cases[] = {
        {300, {}, {{0, 300}}},
        {480, {}, {{0, 480}}},
        // 900 rows: two windows, cut at the white row nearest their even place.
        {900, {430, 460}, {{460, 900}, {0, 460}}},
        // 1200 rows: three windows, cuts near 800 and 400.
        {1200, {390, 820}, {{820, 1200}, {390, 820}, {0, 390}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        std::vector<int> ink(static_cast<size_t>(c.rows), 50);
        for (int y : c.white) ink[y] = 0;
        const auto windows = windowRows(ink, 480);
        EXPECT_EQ(windows, c.windows);
        for (const auto& [top, bottom] : windows) EXPECT_LE(bottom - top, 480);
    }
    EXPECT_TRUE(windowRows({}, 480).empty());
}

TEST(WritingSize, MeasuresTheSmallLettersAndTheStrokes) {
    for (const auto& [xHeight, stroke] : {std::pair{12, 2}, std::pair{24, 4}, std::pair{40, 6}}) {
        SCOPED_TRACE(xHeight);
        const Raster page = testing::makePage(largePage(xHeight, stroke));
        const WritingSize size = measureWritingSize(page, {150, 200, 1300, 1800});
        EXPECT_NEAR(size.xHeightPx, xHeight, 0.35 * xHeight);
        EXPECT_NEAR(size.strokeWidthPx, stroke, 1.0);
    }
    EXPECT_EQ(measureWritingSize(Raster::blank(100, 100), {0, 0, 100, 100}).xHeightPx, 0);
}

TEST(WritingPage, ALargePageComesInWindowsTheMatrixHolds) {
    const PreparedPage page = prepareWritingPage(greyPage(testing::makePage(largePage(30, 4))));
    const PagePreparation& p = page.preparation;
    EXPECT_FALSE(p.inverted);
    EXPECT_GT(p.scale, 0);
    EXPECT_LT(p.scale, 1);
    EXPECT_NEAR(page.raster.width(), 1600 * p.scale, 1);
    EXPECT_LE(p.writing.width, kWindowWidthPx);
    ASSERT_GE(p.windows.size(), 2u);
    // From the bottom up, each below the next, together the whole writing block.
    EXPECT_EQ(p.windows.front().y + p.windows.front().height, p.writing.y + p.writing.height);
    EXPECT_EQ(p.windows.back().y, p.writing.y);
    for (size_t i = 0; i < p.windows.size(); ++i) {
        const PixelBox& w = p.windows[i];
        EXPECT_LE(w.width, kWindowWidthPx);
        EXPECT_LE(w.height, kWindowHeightPx);
        EXPECT_EQ(w.x, p.writing.x);
        EXPECT_EQ(w.width, p.writing.width);
        if (i > 0) {
            EXPECT_EQ(p.windows[i - 1].y, w.y + w.height);
        }
    }
}

// The other readings are the page made again a few per cent smaller, each cut into windows of
// whole lines as the page is.
TEST(WritingPage, ThePageIsReadAgainAtSmallerScales) {
    const PreparedPage page = prepareWritingPage(greyPage(testing::makePage(largePage(30, 4))));
    const PagePreparation& p = page.preparation;
    ASSERT_EQ(p.otherReadings.size(), std::size(kOtherReadingScales));
    for (size_t i = 0; i < p.otherReadings.size(); ++i) {
        SCOPED_TRACE(i);
        const PageReading& reading = p.otherReadings[i];
        EXPECT_NEAR(reading.scale, p.scale * kOtherReadingScales[i], 1e-9);
        EXPECT_LT(reading.scale, p.scale);
        // A reduction keeps the proportions: one side may come out a pixel or two short.
        EXPECT_NEAR(reading.raster.width(), 1600 * reading.scale, 2);
        EXPECT_NEAR(reading.raster.height(), 2200 * reading.scale, 2);
        ASSERT_FALSE(reading.windows.empty());
        EXPECT_EQ(reading.windows.front().y + reading.windows.front().height,
                  reading.writing.y + reading.writing.height);
        EXPECT_EQ(reading.windows.back().y, reading.writing.y);
        for (const PixelBox& w : reading.windows) {
            EXPECT_LE(w.width, kWindowWidthPx);
            EXPECT_LE(w.height, kWindowHeightPx);
            EXPECT_LE(w.x + w.width, reading.raster.width());
            EXPECT_LE(w.y + w.height, reading.raster.height());
        }
    }
}

// Each other reading is the sheet brought to its scale from a pixel grid that starts its shift
// right of and below the sheet's corner: the sheet without those first columns and rows,
// reduced and thresholded (the synthetic page has nothing to leave out).
TEST(WritingPage, EachReadingFallsOnAShiftedGrid) {
    const GreyPicture sheet = greyPage(testing::makePage(largePage(30, 4)));
    const PreparedPage page = prepareWritingPage(sheet);
    const PagePreparation& p = page.preparation;
    ASSERT_EQ(p.otherReadings.size(), std::size(kOtherReadingShifts));
    for (size_t i = 0; i < p.otherReadings.size(); ++i) {
        SCOPED_TRACE(i);
        const PageReading& reading = p.otherReadings[i];
        // Px of the sheet: a reading pixel is more than 2 px of the sheet here.
        EXPECT_EQ(reading.shiftRightPx, std::lround(kOtherReadingShifts[i].right / reading.scale));
        EXPECT_EQ(reading.shiftDownPx, std::lround(kOtherReadingShifts[i].down / reading.scale));
        EXPECT_GT(reading.shiftRightPx + reading.shiftDownPx, 0);
        GreyPicture moved;
        moved.width = sheet.width - reading.shiftRightPx;
        moved.height = sheet.height - reading.shiftDownPx;
        for (int y = reading.shiftDownPx; y < sheet.height; ++y)
            moved.luminance.insert(
                moved.luminance.end(),
                sheet.luminance.begin() + static_cast<std::ptrdiff_t>(y) * sheet.width +
                    reading.shiftRightPx,
                sheet.luminance.begin() + static_cast<std::ptrdiff_t>(y + 1) * sheet.width);
        const Raster expected = sauvolaRaster(
            reduceToFit(moved, static_cast<int>(std::lround(moved.width * reading.scale)),
                        static_cast<int>(std::lround(moved.height * reading.scale))));
        EXPECT_EQ(reading.raster.width(), expected.width());
        EXPECT_EQ(reading.raster.height(), expected.height());
        EXPECT_TRUE(reading.raster.bits == expected.bits);
    }
}

// A bar down the left edge and one along the top edge are no writing: left out of the page and
// of every other reading, a column or row short of their edges (the threshold sees the bars'
// grey edges at each scale), and the writing stays.
TEST(WritingPage, WhatIsLeftOutStaysOutOfEveryReading) {
    Raster scan = testing::makePage(largePage(30, 4));
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < 24; ++x) scan.setInk(x, y, true);
    for (int y = 0; y < 16; ++y)
        for (int x = 400; x < 1200; ++x) scan.setInk(x, y, true);
    const PreparedPage page = prepareWritingPage(greyPage(scan));
    const PagePreparation& p = page.preparation;
    ASSERT_EQ(p.otherReadings.size(), std::size(kOtherReadingScales));
    // Ink of `raster` at `scale` whose sheet px, its grid shifted by (right, down), fall in
    // the bars by more than a px of the raster.
    const auto inkInBars = [](const Raster& raster, double scale, int right, int down) {
        int ink = 0;
        for (int y = 0; y < raster.height(); ++y)
            for (int x = 0; x < raster.width(); ++x) {
                const double sheetX = x / scale + right, sheetY = y / scale + down;
                const double px = 1 / scale;
                const bool left = sheetX + px < 24;
                const bool top = sheetY + px < 16 && sheetX > 400 + px && sheetX + px < 1200;
                ink += (left || top) && raster.ink(x, y);
            }
        return ink;
    };
    EXPECT_EQ(inkInBars(page.raster, p.scale, 0, 0), 0);
    EXPECT_GT(mostInkRunsPerRow(page.raster, p.writing), 0);
    for (size_t i = 0; i < p.otherReadings.size(); ++i) {
        SCOPED_TRACE(i);
        const PageReading& reading = p.otherReadings[i];
        EXPECT_EQ(
            inkInBars(reading.raster, reading.scale, reading.shiftRightPx, reading.shiftDownPx), 0);
        EXPECT_GT(mostInkRunsPerRow(reading.raster, reading.writing), 0);
    }
}

// A page of many lines is read fewer times: the readings hold at most kMostOtherReadingPixels.
TEST(WritingPage, ATallPageIsReadFewerTimes) {
    testing::PageLayout tall = largePage(30, 4);
    tall.height = 12000;
    tall.lines = std::vector<testing::PageLine>(static_cast<size_t>((12000 - 400) / tall.spacing),
                                                testing::PageLine{150, 1450});
    const PreparedPage page = prepareWritingPage(greyPage(testing::makePage(tall)));
    const PagePreparation& p = page.preparation;
    ASSERT_LT(p.otherReadings.size(), std::size(kOtherReadingScales));
    double pixels = 0;
    for (size_t i = 0; i < p.otherReadings.size(); ++i) {
        EXPECT_NEAR(p.otherReadings[i].scale, p.scale * kOtherReadingScales[i], 1e-9);
        pixels += static_cast<double>(p.otherReadings[i].raster.width()) *
                  p.otherReadings[i].raster.height();
    }
    EXPECT_LE(pixels, kMostOtherReadingPixels * 1.01);
}

TEST(WritingPage, LightWritingOnADarkGroundIsTurned) {
    const Raster written = testing::makePage(largePage(24, 3));
    const PreparedPage dark = prepareWritingPage(greyPage(written, true));
    const PreparedPage light = prepareWritingPage(greyPage(written));
    EXPECT_TRUE(dark.preparation.inverted);
    EXPECT_FALSE(light.preparation.inverted);
    EXPECT_EQ(dark.preparation.windows, light.preparation.windows);
    EXPECT_EQ(dark.raster.bits, light.raster.bits);
}

// A narrow block of dense strokes asks for a large scale; the page stays within sixteen
// windows and one and a half times its size, however tall (a 1 KB file made it 13 megapixels).
TEST(WritingPage, ThePreparedPageIsBounded) {
    GreyPicture tall;
    tall.width = 640;
    tall.height = 3328;
    tall.luminance.assign(static_cast<size_t>(tall.width) * tall.height, 255);
    for (int y = 100; y < 3300; ++y)
        for (int x = 300; x < 306; x += 2) tall.luminance[static_cast<size_t>(y) * 640 + x] = 0;
    const PreparedPage page = prepareWritingPage(tall);
    EXPECT_LE(page.preparation.scale, 1.5);
    EXPECT_LE(static_cast<double>(page.raster.width()) * page.raster.height(),
              16.0 * 640 * 480 * 1.01);
}

TEST(WritingPage, APageOfOneLevelGivesABlankPage) {
    GreyPicture blank;
    blank.width = 900;
    blank.height = 1200;
    blank.luminance.assign(900 * 1200, 200);
    const PreparedPage page = prepareWritingPage(blank);
    EXPECT_GT(page.raster.width(), 0);
    ASSERT_FALSE(page.preparation.windows.empty());
    for (const PixelBox& w : page.preparation.windows) {
        EXPECT_LE(w.width, kWindowWidthPx);
        EXPECT_LE(w.height, kWindowHeightPx);
    }
}

}  // namespace
}  // namespace scriptal
