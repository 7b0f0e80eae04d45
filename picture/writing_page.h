// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing a real page to the analysis: light writing on a dark ground turned, the sheet cut
// from the table, the writing measured and resampled to the size at which the analysis' pixel
// rules hold, thresholded after the resampling, and cut into windows of whole text lines that
// the page matrix holds.
#pragma once

#include <iterator>
#include <utility>
#include <vector>

#include "picture/page_preparation.h"
#include "picture/picture_decoder.h"
#include "picture/raster.h"
#include "picture/writing_block.h"

namespace scriptal {

// The median-zone (x-height) the writing is brought to, px of the prepared page: the analysis
// then reads its median zone at about 9 to 16 rows. Chosen on the pages of several writers
// for the nearest page of the same writer and the same result on a page scanned again.
inline constexpr double kTargetXHeightPx = 11.0;

// The largest window the page matrix holds, px.
inline constexpr int kWindowWidthPx = 640;
inline constexpr int kWindowHeightPx = 480;

// The page made again at a nearby scale, read beside it: the measurements of the readings are
// counted together, so that the shares depend less on where the pixel grid falls.
struct PageReading {
    double scale = 1;  // px of this reading per px of the decoded picture
    // Px of the sheet cut off its left and top before the reduction: this reading's pixel grid
    // starts that far right of and below the page's.
    int shiftRightPx = 0;
    int shiftDownPx = 0;
    Raster raster;                  // the 1-bit sheet at that scale, from the shifted grid
    PixelBox writing;               // its writing block, px of this reading
    std::vector<PixelBox> windows;  // as the page's, px of this reading
};

// The scales of the other readings, as parts of the page's own scale, nearest first: smaller
// only, since most pages are as wide as a window holds. The page and six readings 2 % apart
// halved the rescan spread of the shares on the pages of several writers (L1 per variable 30
// to 14.6; five gave 15.3) and left their nearest page as it was; a 1-bit page that fits is
// read once.
inline constexpr double kOtherReadingScales[] = {0.98, 0.96, 0.94, 0.92, 0.90, 0.88};
// Where each other reading's pixel grid falls against the page's, in parts of the reading's
// pixel (right, down), spread over the pixel: a stroke's edge that one grid splits between two
// pixels falls inside one in another. Against the scales alone, the shifted grids brought the
// same writer's page nearest more often on the pages of several writers (14 to 17 of 43) and
// the rescan spread down (L1 per variable 14.3 to 13.9). The shift is rounded to whole px of
// the sheet, which is a part of a reading's pixel where the reading reduces the sheet.
struct GridShift {
    double right = 0;
    double down = 0;
};
inline constexpr GridShift kOtherReadingShifts[] = {{0.5, 0.5},   {0.5, 0},     {0, 0.5},
                                                    {0.25, 0.75}, {0.75, 0.25}, {0.25, 0.25}};
static_assert(std::size(kOtherReadingShifts) == std::size(kOtherReadingScales));
// The pixels all other readings of a page hold at most: six of a page of some 25 lines. A
// taller page, whose many lines already steady its shares, is read fewer times, so that no
// page costs more than about twice that.
inline constexpr double kMostOtherReadingPixels = 6 * 1.1e6;

// What the preparation did to a page, for the account of a run.
struct PagePreparation {
    bool inverted = false;      // light writing on a dark ground, turned before anything else
    PixelBox sheet;             // the sheet cut from the picture, px of the decoded picture
    double xHeightPx = 0;       // the writing's median zone measured, px of the decoded picture
    double strokeWidthPx = 0;   // its strokes' width measured, px of the decoded picture
    double scale = 1;           // px of the prepared page per px of the decoded picture
    int thresholdWindowPx = 0;  // the side of Sauvola's window the page was thresholded in
    PixelBox writing;           // the writing block, px of the prepared page
    // What was erased as not the writing, px of the prepared page.
    std::vector<LeftOutPart> leftOut;
    // The windows the page is analysed in, px of the prepared page, from the bottom up: each
    // holds whole text lines, at most kWindowWidthPx x kWindowHeightPx.
    std::vector<PixelBox> windows;
    // The page at the first scales of kOtherReadingScales, as many as kMostOtherReadingPixels
    // allows; none when the page is no real page.
    std::vector<PageReading> otherReadings;
};

// A page as the analysis takes it: the 1-bit sheet at the prepared scale, and how it was made.
struct PreparedPage {
    Raster raster;
    PagePreparation preparation;
};

// Prepares a grey or colour picture (or a two-colour one larger than the page matrix), at
// `scale` px of the page per px of the sheet when given (> 0), else at the scale its measured
// x-height asks for; never wider than a window holds. A picture that holds no ink at all
// still gives a page, a blank one, for the analysis to refuse with its own words.
PreparedPage prepareWritingPage(const GreyPicture& picture, double scale = 0);

// The writing's median-zone height and stroke width in a 1-bit raster, px: from the row
// profile of narrow vertical strips (so that a tilted line stays narrow in each), the rows
// around each line's peak that hold at least half its ink; the strokes from the horizontal
// ink runs. Zero when no line is found.
struct WritingSize {
    double xHeightPx = 0;
    double strokeWidthPx = 0;
};
WritingSize measureWritingSize(const Raster& raster, const PixelBox& block);

// The most ink runs that a row of the block crosses (the strokes of its busiest row).
int mostInkRunsPerRow(const Raster& raster, const PixelBox& block);

// The windows of at most `maxHeight` rows, of about equal height, that a block is cut into,
// from the bottom up as [first row, end row), each cut at the row of least ink near its even
// place (the white between two text lines). `inkPerRow` has one entry a row of the block.
std::vector<std::pair<int, int>> windowRows(const std::vector<int>& inkPerRow, int maxHeight);

}  // namespace scriptal
