// SPDX-License-Identifier: GPL-3.0-or-later
// The measurements drawn from the median zone of a text line: its real height (variable 11),
// its position in the line (variable 12), the line spacing (variable 15) and the widest white
// gap along its centre line (widestCentreLineGapColumns, the segmentation's scale for word gaps).
#pragma once

#include "analysis/analysis_state.h"
#include "variables/variable_table.h"

namespace scriptal {

// widestCentreLineGapColumns = the longest run of non-ink samples, in columns, between two ink
// samples along the median-zone centre line (c * slopeRowsPerColumn + upperFrontAtColumn0 +
// medianZoneOffsetRows), columns firstInkColumn .. lastInkColumn - 1.
void findWidestCentreLineGap(const AnalysisState& state, VariableState& vars);

// Variable 15: white space from the base line down to the upper front of the line below,
// across the lines, in percent of medianZoneHeightRows. Adds to byClass(15, c) only;
// medianZoneHeightRows > 0.
void classifyInterline(const TextLine& textLine, VariableState& vars);

// Variable 11: median-zone height in tenths of a millimetre. Adds to byClass(11, c) only.
void classifyMedianZoneHeight(VariableState& vars, const PictureScale& scale);

// Variable 12: medianZoneOffsetRows as a share of the line height baseLineAtColumn0 -
// upperFrontAtColumn0 + 1 (not 0). Adds to byClass(12, c) only.
void classifyMedianZonePosition(const TextLine& textLine, VariableState& vars);

}  // namespace scriptal
