// The state the stages of one analysis run share: the pixel matrix and ink bounds, the current
// text line, the mean line direction and the word segmentation's working values. Matrix
// columns and lines count from 1; lines grow downward.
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

struct AnalysisState {
    // Pixel matrix and ink bounds (1-based picture coordinates; may lie beyond the matrix).
    BitMatrix page;
    int firstInkRow = 0;
    int lastInkRow = 0;
    int firstInkColumn = 0;
    int lastInkColumn = 0;
    double inkDensity = 0;          // ink pixels / area of the ink's bounding box
    int pageMostInkRunsPerRow = 0;  // most ink runs in one picture row, from the digitization
    int lineMostInkRuns = 0;        // most ink runs in one probe of the current line's band
    int meanWhiteRunRows = 0;       // lines: mean vertical white stretch

    // Current text line: slope (lines per column, positive descending to the right) and
    // intercepts of the base line and of the upper front at column 0.
    double slopeRowsPerColumn = 0;
    double baseLineAtColumn0 = 0;
    double upperFrontAtColumn0 = 0;
    double previousUpperFrontAtColumn0 = 0;
    std::vector<int> lineProfileRows;  // line values of the sampled columns, entries 1..k

    double meanDirectionDegrees = 0;  // degrees, positive when the lines rise to the right

    // Word segmentation.
    int segmentLeftColumn = 0;   // column
    int segmentRightColumn = 0;  // column
    bool lineEndReached = false;
    bool inWhiteGap = false;
    int whiteGapColumns = 0;  // columns
    bool wordEnded = false;
    int wordLetterCount = 0;
    int wordLetterLengthColumns = 0;  // columns
    int groupForcedBreaks = 0;
    int wordGroupCount = 0;
    std::array<uint8_t, 21> breaksPerGroup{};
    int wordWhiteGapCount = 0;
    std::array<int, 3> crossSectionInk{};
    int64_t wordMeanLetterLengthSum = 0;
    int measuredWordCount = 0;
    int pageMeanLetterLengthColumns = 0;  // columns
    int slantSampleCount = 0;
    std::array<int, 201> slantSamplesDegrees{};  // whole degrees, entries 1..slantSampleCount

    // Reset points.
    void resetForDigitization();  // matrix, bounds, density, run count
    void resetBeforeLineLoop();   // line geometry, direction sum, profile, page sums
    void resetForLine();          // segmentation values of one text line
};

}  // namespace scriptal
