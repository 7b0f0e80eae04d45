// SPDX-License-Identifier: GPL-3.0-or-later
// Word segmentation: cuts the current text line, left to right, into ink segments and white
// gaps, and classifies variables 10 (forced breaks per connected group), 16 (letter length)
// and 20 (word gap) and the letter-slant samples of the line.
#pragma once

#include "analysis/analysis_state.h"
#include "variables/variable_table.h"

namespace scriptal {

// Where a segment ends: its last column, and whether the scan reached the right end of the
// ink area (lastInkColumn).
struct SegmentEnd {
    int lastColumn = 0;
    bool lineEndReached = false;
};

// The text line's tilt as every segment of it uses it, worked out once per line.
struct LineTilt {
    explicit LineTilt(double slopeRowsPerColumn);
    double cosine;   // of the line's angle to the horizontal
    double degrees;  // the size of that angle, degrees
};

// Examines one segment starting at column `firstColumn` of the line tilted by `tilt`.
// state.wordEnded tells the caller that a word ended in the segment.
SegmentEnd examineSegment(AnalysisState& state, VariableState& vars, int firstColumn,
                          const LineTilt& tilt);

}  // namespace scriptal
