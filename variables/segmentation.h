// Word segmentation: cuts the current text line, left to right, into ink segments and white
// gaps, and classifies variables 10 (forced breaks per connected group), 16 (letter length)
// and 20 (word gap) and the letter-slant samples of the line.
#pragma once

#include "analysis/analysis_state.h"
#include "variables/variable_table.h"

namespace scriptal {

// Examines one segment starting at column g: r receives its last column, e becomes true when
// the scan reaches the right end of the ink area (lastInkColumn). wordEnded tells the caller that a
// word ended in the segment. r and e may be s.segmentRightColumn and s.lineEndReached.
void examineSegment(AnalysisState& s, VariableState& v, int g, int& r, bool& e);

}  // namespace scriptal
