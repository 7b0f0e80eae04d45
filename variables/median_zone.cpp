#include "variables/median_zone.h"

#include <cmath>

namespace scriptal {

void P_PGTB(const AnalysisState& s, VariableState& v) {
    int widest = 0;
    int gap = 0;
    bool seen = false;
    int x = s.W_PREM_COL;
    do {
        // The centre line's row at x, and the column moved across the line from the upper
        // front's point of column x.
        const double front = x * s.D_AA + s.D_DD;
        const int64_t y = truncateReal(front + v.W_DZM);
        const int64_t xs = x + truncateReal((front - static_cast<double>(y)) * s.D_AA);
        if (y >= s.W_PREM_LIG && y <= s.W_DER_LIG && xs >= s.W_PREM_COL && xs <= s.W_DER_COL &&
            s.B_MAT(static_cast<int>(xs), static_cast<int>(y))) {
            seen = true;
            if (gap > widest) widest = gap;
            gap = 0;
        } else if (seen) {
            ++gap;
        }
        ++x;
    } while (x <= s.W_DER_COL - 1);
    v.W_PGTB = widest;
}

void P_INTERLIGNE(const AnalysisState& s, VariableState& v) {
    const int64_t spacing =
        truncateReal((s.D_OLD_DD - s.D_BB) * 100 * std::cos(std::atan(s.D_AA)) / v.W_HZM);
    v.table.addClass(15, fallingThresholds(spacing, {300, 200, 110, 90, 60, 30}));
}

void P_HAUTEUR_ZONE_MEDIANE(const AnalysisState&, VariableState& v, const Manuscript& m) {
    // W_HZM * 100 as an integer first, then cm and px in the order written: tenths of a mm.
    const int32_t rows100 = v.W_HZM * 100;
    const int64_t height = truncateReal(rows100 * m.D_H_R / m.raster.height());
    v.table.addClass(11, risingThresholds(height, {5, 13, 22, 30, 42, 51}));
}

void P_DEBUT_ZONE_MEDIANE(const AnalysisState& s, VariableState& v) {
    v.table.addClass(12, ascendingBands14Real(v.W_DZM, s.D_BB - s.D_DD + 1));
}

}  // namespace scriptal
