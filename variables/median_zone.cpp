// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/median_zone.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <cmath>

namespace scriptal {

SCRIPTAL_PER_PROCESSOR
void findWidestCentreLineGap(const AnalysisState& state, VariableState& vars) {
    int widest = 0;
    int gap = 0;
    bool seen = false;
    int x = state.firstInkColumn;
    do {
        // The centre line's row at x, and the column moved across the line from the upper
        // front's point of column x.
        const double front = x * state.slopeRowsPerColumn + state.upperFrontAtColumn0;
        const int64_t y = truncateReal(front + vars.medianZoneOffsetRows);
        const int64_t xs =
            x + truncateReal((front - static_cast<double>(y)) * state.slopeRowsPerColumn);
        if (y >= state.firstInkRow && y <= state.lastInkRow && xs >= state.firstInkColumn &&
            xs <= state.lastInkColumn && state.page(static_cast<int>(xs), static_cast<int>(y))) {
            seen = true;
            if (gap > widest) widest = gap;
            gap = 0;
        } else if (seen) {
            ++gap;
        }
        ++x;
    } while (x <= state.lastInkColumn - 1);
    vars.widestCentreLineGapColumns = widest;
}

void classifyInterline(const TextLine& textLine, VariableState& vars) {
    const int64_t spacing =
        truncateReal((textLine.previousUpperFrontAtColumn0 - textLine.baseLineAtColumn0) * 100 *
                     std::cos(std::atan(textLine.slopeRowsPerColumn)) / vars.medianZoneHeightRows);
    vars.table.addClass(kLineSpacing, fallingThresholds(spacing, {300, 200, 110, 90, 60, 30}));
    vars.table.keep(kLineSpacing, static_cast<double>(spacing));
}

void classifyMedianZoneHeight(VariableState& vars, const PictureScale& scale) {
    // medianZoneHeightRows * 100 as an integer first, then cm and px in the order written: tenths
    // of a mm.
    const int32_t rows100 = vars.medianZoneHeightRows * 100;
    const int64_t height = truncateReal(rows100 * scale.realHeightCm / scale.heightPx);
    vars.table.addClass(kMedianZoneHeight, risingThresholds(height, {5, 13, 22, 30, 42, 51}));
    vars.table.keep(kMedianZoneHeight, static_cast<double>(height));
}

void classifyMedianZonePosition(const TextLine& textLine, VariableState& vars) {
    const double lineRows = textLine.baseLineAtColumn0 - textLine.upperFrontAtColumn0 + 1;
    vars.table.addClass(kMedianZonePosition,
                        ascendingBands14Real(vars.medianZoneOffsetRows, lineRows));
    vars.table.keep(kMedianZonePosition, 100.0 * vars.medianZoneOffsetRows / lineRows);
}

}  // namespace scriptal
