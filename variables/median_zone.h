// The measurements drawn from the median zone of a text line: its real height (variable 11),
// its position in the line (variable 12), the line spacing (variable 15) and the widest white
// gap along its centre line (W_PGTB, the segmentation's scale for word gaps).
#pragma once

#include "analysis/analysis_state.h"
#include "analysis/manuscript.h"
#include "variables/variable_table.h"

namespace scriptal {

// W_PGTB = the longest run of non-ink samples, in columns, between two ink samples along the
// median-zone centre line (c * D_AA + D_DD + W_DZM), columns W_PREM_COL .. W_DER_COL - 1.
void P_PGTB(const AnalysisState& s, VariableState& v);

// Variable 15: white space from the base line down to the upper front of the line below,
// across the lines, in percent of W_HZM. Adds to W_VAR(15, c) only; W_HZM > 0.
void P_INTERLIGNE(const AnalysisState& s, VariableState& v);

// Variable 11: median-zone height in tenths of a millimetre. Adds to W_VAR(11, c) only.
void P_HAUTEUR_ZONE_MEDIANE(const AnalysisState& s, VariableState& v, const Manuscript& m);

// Variable 12: W_DZM as a share of the line height D_BB - D_DD + 1 (not 0). Adds to
// W_VAR(12, c) only.
void P_DEBUT_ZONE_MEDIANE(const AnalysisState& s, VariableState& v);

}  // namespace scriptal
