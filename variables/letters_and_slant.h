// SPDX-License-Identifier: GPL-3.0-or-later
// Variables 6 and 17 (intricacy of the letter forms and shape of the letter's eye, from two
// probes through each segment's median zone) and 18 and 19 (the slant of the strokes of a
// text line and its regularity).
#pragma once

#include "analysis/analysis_state.h"
#include "variables/variable_table.h"

namespace scriptal {

// Probes the segment segmentLeftColumn..segmentRightColumn along the median-zone centre line and
// across it at the segment's middle column; counts variable 6 from the ink runs crossed and
// variable 17 from the first inner white gaps when the cross probe meets exactly two runs.
void classifyLetterIntricacyAndEyeShape(const AnalysisState& state, VariableState& vars);

// Drops the slant samples slantSamplesDegrees(1..slantSampleCount) farther than one standard
// deviation from their mean, counts each kept angle in variable 18 and the largest cluster in
// variable 19 (when at least two are kept), leaves slantSampleCount at the number kept and clears
// slantSamplesDegrees.
void classifySlantAndSlantRegularity(SegmentationState& segmentation, VariableState& vars);

}  // namespace scriptal
