// The walk along the underside of the strokes at median-zone height (variables 3 and 5), the
// width of a segment (variable 8) and the white gaps of a word (variable 9).
#pragma once

#include "analysis/analysis_state.h"
#include "platform/desktop.h"
#include "variables/variable_table.h"

namespace scriptal {

// Walks the current text line left to right along the underside of its strokes, starting at
// the median-zone centre row; counts variable 3 per finished trace and variable 5 per stretch
// between two changes of vertical direction. Plots its path in red on `d`.
void P_VAR3_5(const AnalysisState& s, VariableState& v, Drawing& d);

// Variable 5 of one stretch: ratio = vertical steps / horizontal steps (>= 0).
void P_VAR5(VariableState& v, double ratio);

// Variable 8 of the current segment: its width along the line in percent of W_HZM (not 0).
void P_VAR_8(const AnalysisState& s, VariableState& v);

// Variable 9 of the word just ended: W_BPM white gaps for W_NLM letter segments (not 0).
void P_VAR9(const AnalysisState& s, VariableState& v);

}  // namespace scriptal
