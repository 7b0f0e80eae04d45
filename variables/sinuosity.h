// SPDX-License-Identifier: GPL-3.0-or-later
// Variable 14: the waviness of the lower edge of the writing of a text line.
#pragma once

#include "analysis/analysis_state.h"
#include "variables/variable_table.h"

namespace scriptal {

// Samples, every medianZoneHeightRows columns along the text line, the rows from the base line up
// to the first ink (or to the lower edge of the median zone), and at every turning point of that
// profile hands the swing's amplitude (um) and the distance along the line since the previous
// turning point (1/10 mm) to classifySinuositySwing. Clears lineProfileRows (keeping its size) and
// keeps there the samples that fit from index 1. Samples nothing when medianZoneHeightRows is 0.
void measureLowerEdgeSinuosity(AnalysisState& state, VariableState& vars,
                               const PictureScale& scale);

// Counts one measurement of variable 14 from a swing's amplitude (um) and half-period
// (1/10 mm): a short half-period for the amplitude gives a high class.
void classifySinuositySwing(VariableState& vars, int amplitude, int halfPeriod);

}  // namespace scriptal
