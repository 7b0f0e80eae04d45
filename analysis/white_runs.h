// The page's white-run scale and the test whether a text line's band holds ink.
#pragma once

#include "analysis/analysis_state.h"

namespace scriptal {

// Mean height in lines of the vertical white stretches inside the ink area, sampled in every
// fifth column from firstInkColumn + 1, on the lines strictly inside the ink area. Counts the white
// cells and the white stretches that begin under an ink cell; w = white div stretches, or 0
// when no stretch begins under ink.
void meanVerticalWhiteRunRows(const AnalysisState& s, int& w);

// Sets f true when some column of the ink area holds an ink cell, within the ink area's lines,
// between the upper front (slope a, intercept d) and the base line (slope a, intercept b).
void bandHoldsInk(const AnalysisState& s, double a, double b, double d, bool& f);

}  // namespace scriptal
