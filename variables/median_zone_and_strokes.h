// SPDX-License-Identifier: GPL-3.0-or-later
// The median-zone scan of a text line: variables 1, 2 (pairs of ink runs) and 4 (ink runs after
// short white gaps), and the median zone medianZoneHeightRows / medianZoneOffsetRows used by every
// later measurement.
#pragma once

#include "analysis/analysis_feedback.h"
#include "analysis/analysis_state.h"
#include "variables/variable_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace scriptal {

// Room the scan reuses from one text line to the next, made once for a run: what it holds
// between lines means nothing.
struct MedianZoneRoom {
    // Samples, of one phase's ink runs: room for runLengthCapacity, grown without clearing.
    std::unique_ptr<int[]> runLengths;
    size_t runLengthCapacity = 0;
    std::vector<int64_t> walkShifts, walkLastRows;  // columns and rows, of the column walks
};

// Scans the band of the current text line along its slanted rows, then down every second
// column; sets medianZoneHeightRows, medianZoneOffsetRows, medianZoneScanColumn and
// runPairLengthsHundredthsMm, counts variables 1, 2 and 4, and draws the median-zone centre line in
// light grey over the picture.
void scanMedianZoneAndStrokes(const AnalysisState& state, VariableState& vars,
                              const PictureScale& scale, AnalysisFeedback& feedback,
                              MedianZoneRoom& room);

// The ink runs one walk of the scan meets, in order, as the scan takes them.
struct WalkRuns {
    std::vector<int> lengths;  // samples
    int shortGaps = 0;         // runs after a gap of 2 or 3 white samples
};
// Slanted row r of the row phase: its cell in ink column c is row trunc(c * slope + r).
WalkRuns slantedRowRuns(const AnalysisState& state, int64_t r);
// The column phase's walk that starts in `column`, down from the upper front to the base line.
WalkRuns columnWalkRuns(const AnalysisState& state, int column);

}  // namespace scriptal
