// SPDX-License-Identifier: GPL-3.0-or-later
// The margins: where the writing of each of the 20 lowest text lines begins and ends along
// its median-zone centre line, and the verdicts on the left and right margin of the page.
#pragma once

#include "analysis/analysis_state.h"
#include "variables/variable_table.h"

namespace scriptal {

// Records leftMarginColumns(line) and rightMarginColumns(line) for text line 1..20 (counted from
// the bottom of the page): the first inked column of the centre line plus 1 (lastInkColumn when
// none) and the last inked column minus 1 (firstInkColumn when none).
void recordLineMargins(const AnalysisState& state, VariableState& vars, int line);

// Judges the margins of the lowest min(count, 20) text lines: leftMarginShape 0 regular, 1
// irregular, 2 widening down the page, 3 narrowing down the page; rightMarginRegular true when the
// right margin is regular. A margin is regular when at least 70 % of its columns lie within one
// standard deviation of their mean.
void judgeMargins(VariableState& vars, int count);

}  // namespace scriptal
