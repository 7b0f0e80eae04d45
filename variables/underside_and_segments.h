// SPDX-License-Identifier: GPL-3.0-or-later
// The walk along the underside of the strokes at median-zone height (variables 3 and 5), the
// width of a segment (variable 8) and the white gaps of a word (variable 9).
#pragma once

#include "analysis/analysis_feedback.h"
#include "analysis/analysis_state.h"
#include "variables/segmentation.h"
#include "variables/variable_table.h"

namespace scriptal {

// Walks the current text line left to right along the underside of its strokes, starting at
// the median-zone centre row; counts variable 3 per finished trace and variable 5 per stretch
// between two changes of vertical direction. Plots its path in red over the picture.
void classifyUndersideRiseAndAngle(const AnalysisState& state, VariableState& vars,
                                   AnalysisFeedback& feedback);

// Variable 5 of one stretch: ratio = vertical steps / horizontal steps (>= 0).
void classifyUndersideAngle(VariableState& vars, double ratio);

// Variable 8 of the current segment of the line tilted by `tilt`: its width along the line in
// percent of medianZoneHeightRows (not 0).
void classifySegmentWidth(const AnalysisState& state, VariableState& vars, const LineTilt& tilt);

// Variable 9 of the word just ended: wordWhiteGapCount white gaps for wordLetterCount letter
// segments (not 0).
void classifyInWordGaps(const SegmentationState& segmentation, VariableState& vars);

}  // namespace scriptal
