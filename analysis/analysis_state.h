// SPDX-License-Identifier: GPL-3.0-or-later
// The state the stages of one analysis run share, split by the stage that writes it: the
// digitized page (pixel matrix and ink bounds), the current text line, and the word
// segmentation's working values. Matrix columns and rows count from 1; rows grow downward.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/bit_matrix.h"

namespace scriptal {

// A straight line of the page: its cell in column c is row trunc(c * slope + rowAtColumn0).
struct StraightLine {
    double slopeRowsPerColumn = 0;  // positive descending to the right
    double rowAtColumn0 = 0;
};

// What turns rows into real lengths: the picture's real height and its height in px.
struct PictureScale {
    double realHeightCm = 0;
    int heightPx = 0;
};

// The ink's bounds and density, as the digitization finds them (1-based picture
// coordinates; they may lie beyond the matrix).
struct PageBounds {
    int firstInkRow = 0;
    int lastInkRow = 0;
    int firstInkColumn = 0;
    int lastInkColumn = 0;
    double inkDensity = 0;          // ink pixels / area of the ink's bounding box
    int pageMostInkRunsPerRow = 0;  // most ink runs in one picture row
};

// The digitized page: the pixel matrix, its bounds, and the scale of its white runs.
struct DigitizedPage : PageBounds {
    BitMatrix page;
    int meanWhiteRunRows = 0;  // rows: mean vertical white stretch, set after the digitization

    void resetForDigitization();  // matrix, bounds, density, run count
};

// The current text line, as the line detection finds it: the slope (rows per column,
// positive descending to the right) and the rows of the base line and the upper front at
// column 0.
struct TextLine {
    double slopeRowsPerColumn = 0;
    double baseLineAtColumn0 = 0;
    double upperFrontAtColumn0 = 0;
    double previousUpperFrontAtColumn0 = 0;  // of the text line below
    std::vector<int> lineProfileRows;        // rows of the sampled columns, entries 1..k
    int lineMostInkRuns = 0;                 // most ink runs in one probe of the line's band
};

// The word segmentation's working values for the current text line and the page's sums.
struct SegmentationState {
    int segmentLeftColumn = 0;
    int segmentRightColumn = 0;
    bool lineEndReached = false;
    bool inWhiteGap = false;
    int whiteGapColumns = 0;
    bool wordEnded = false;
    int wordLetterCount = 0;
    int wordLetterLengthColumns = 0;
    int groupForcedBreaks = 0;
    int wordGroupCount = 0;
    std::array<uint8_t, 21> breaksPerGroup{};  // entries 1..20
    int wordWhiteGapCount = 0;
    std::array<int, 3> crossSectionInk{};  // entries 1 and 2: the two columns of a step
    int64_t wordMeanLetterLengthSum = 0;
    int measuredWordCount = 0;
    int pageMeanLetterLengthColumns = 0;
    int slantSampleCount = 0;
    std::array<int, 201> slantSamplesDegrees{};  // whole degrees, entries 1..slantSampleCount

    void resetForLine(int firstInkColumn);  // the values of one text line
};

struct AnalysisState : DigitizedPage, TextLine, SegmentationState {
    double meanDirectionDegrees = 0;  // degrees, positive when the lines rise to the right

    void resetBeforeLineLoop();  // line geometry, direction sum, profile, page sums
    void resetForLine() { SegmentationState::resetForLine(firstInkColumn); }
};

}  // namespace scriptal
