// The median-zone scan of a text line: variables 1, 2 (pairs of ink runs) and 4 (ink runs after
// short white gaps), and the median zone W_HZM / W_DZM used by every later measurement.
#pragma once

#include "analysis/analysis_state.h"
#include "analysis/manuscript.h"
#include "platform/desktop.h"
#include "variables/variable_table.h"

namespace scriptal {

// Scans the band of the current text line along its slanted rows, then down every second
// column; sets W_HZM, W_DZM, W_I and D_M, counts variables 1, 2 and 4, and draws the
// median-zone centre line in light grey on `d` (the manuscript's image window).
void P_VARIABLE1_2_4(const AnalysisState& s, VariableState& v, const Manuscript& m, Drawing& d);

}  // namespace scriptal
