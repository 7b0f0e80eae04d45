// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analysis_state.h"

namespace scriptal {

void DigitizedPage::resetForDigitization() {
    page.clear();
    firstInkRow = 0;
    lastInkRow = 0;
    // The scan only lowers this value, so ink starting beyond column 640 leaves it at 640.
    firstInkColumn = BitMatrix::kColumns;
    lastInkColumn = 0;
    pageMostInkRunsPerRow = 0;
    inkDensity = 0;
}

void AnalysisState::resetBeforeLineLoop() {
    slopeRowsPerColumn = 0;
    meanDirectionDegrees = 0;
    // The line loop climbs the page, so its first pass starts from the last ink row, which the
    // scan must already have set.
    upperFrontAtColumn0 = lastInkRow;
    lineProfileRows.assign(lineProfileRows.size(), 0);
    wordMeanLetterLengthSum = 0;
    measuredWordCount = 0;
    pageMeanLetterLengthColumns = 0;
}

void SegmentationState::resetForLine(int firstInkColumn) {
    // A segment starts two columns past this edge: first ink at 10 puts the first segment at 12.
    segmentRightColumn = firstInkColumn;
    lineEndReached = false;
    inWhiteGap = false;
    wordEnded = false;
    whiteGapColumns = 0;
    wordLetterCount = 0;
    wordLetterLengthColumns = 0;
    groupForcedBreaks = 0;
    wordGroupCount = 0;
    wordWhiteGapCount = 0;
}

}  // namespace scriptal
