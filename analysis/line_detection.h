// SPDX-License-Identifier: GPL-3.0-or-later
// Text line detection: the base line of the next text line up and its upper front, each a
// StraightLine of the page. Upward means toward smaller row values.
#pragma once

#include <optional>

#include "analysis/analysis_state.h"

namespace scriptal {

// Finds the base line of the next text line above `reference`. In every fifth column from
// firstInkColumn whose reference cell lies within the ink area's rows, walks up to the first
// ink cell (at most 1.6 * meanWhiteRunRows rows, never past firstInkRow) and stores the row
// reached in state.lineProfileRows(1..k). Fits the slope through the points below their mean
// and passes the line through the lowest point. Nothing when no line can be fitted.
std::optional<StraightLine> fitBaseLine(AnalysisState& state, const StraightLine& reference);

// The upper front of a text line: its row at column 0, and whether its search reached the
// top of the ink area (no text line is left above).
struct UpperFront {
    double rowAtColumn0 = 0;
    bool pageTopReached = false;
};

// Finds the upper front of the text line whose base line is `baseLine` by probing upward in
// steps of 3 rows and counting the ink runs each probe crosses: up to where the strokes thin
// out, then up to where they stop or thicken again; the front is the middle of the two.
// Resets state.lineMostInkRuns and leaves in it the most runs of one probe of the first search.
UpperFront findUpperFront(AnalysisState& state, const StraightLine& baseLine);

}  // namespace scriptal
