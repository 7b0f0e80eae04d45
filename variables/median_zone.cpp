#include "variables/median_zone.h"

#include <cmath>

namespace scriptal {

void findWidestCentreLineGap(const AnalysisState& s, VariableState& v) {
    int widest = 0;
    int gap = 0;
    bool seen = false;
    int x = s.firstInkColumn;
    do {
        // The centre line's row at x, and the column moved across the line from the upper
        // front's point of column x.
        const double front = x * s.slopeRowsPerColumn + s.upperFrontAtColumn0;
        const int64_t y = truncateReal(front + v.medianZoneOffsetRows);
        const int64_t xs =
            x + truncateReal((front - static_cast<double>(y)) * s.slopeRowsPerColumn);
        if (y >= s.firstInkRow && y <= s.lastInkRow && xs >= s.firstInkColumn &&
            xs <= s.lastInkColumn && s.page(static_cast<int>(xs), static_cast<int>(y))) {
            seen = true;
            if (gap > widest) widest = gap;
            gap = 0;
        } else if (seen) {
            ++gap;
        }
        ++x;
    } while (x <= s.lastInkColumn - 1);
    v.widestCentreLineGapColumns = widest;
}

void classifyInterline(const TextLine& s, VariableState& v) {
    const int64_t spacing =
        truncateReal((s.previousUpperFrontAtColumn0 - s.baseLineAtColumn0) * 100 *
                     std::cos(std::atan(s.slopeRowsPerColumn)) / v.medianZoneHeightRows);
    v.table.addClass(15, fallingThresholds(spacing, {300, 200, 110, 90, 60, 30}));
}

void classifyMedianZoneHeight(VariableState& v, const PictureScale& scale) {
    // medianZoneHeightRows * 100 as an integer first, then cm and px in the order written: tenths
    // of a mm.
    const int32_t rows100 = v.medianZoneHeightRows * 100;
    const int64_t height = truncateReal(rows100 * scale.realHeightCm / scale.heightPx);
    v.table.addClass(11, risingThresholds(height, {5, 13, 22, 30, 42, 51}));
}

void classifyMedianZonePosition(const TextLine& s, VariableState& v) {
    v.table.addClass(12, ascendingBands14Real(v.medianZoneOffsetRows,
                                              s.baseLineAtColumn0 - s.upperFrontAtColumn0 + 1));
}

}  // namespace scriptal
