#include "variables/margins.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scriptal {
namespace {

// Lines 1..n of the margin columns whose value lies within one standard deviation of the
// mean, as a share of n.
double shareWithinDeviation(const std::array<int, 21>& col, int n) {
    const auto [mean, sd] = spreadOf(col.data(), n);
    int k = 0;
    for (int i = 1; i <= n; ++i)
        if (mean - sd <= col[i] && col[i] <= mean + sd) ++k;
    return static_cast<double>(k) / n;
}

}  // namespace

void recordLineMargins(const AnalysisState& s, VariableState& v, int line) {
    if (line < 1 || line >= static_cast<int>(v.leftMarginColumns.size())) return;
    const double a = s.slopeRowsPerColumn;
    const int c = static_cast<int>(s.upperFrontAtColumn0) +
                  v.medianZoneOffsetRows;  // median-zone centre row at column 0
    const auto inked = [&](int x) {
        const double r = x * a + c;
        return s.firstInkRow <= r && r <= s.lastInkRow && s.page(x, static_cast<int>(r));
    };

    int x = s.firstInkColumn;
    bool ink;
    do {
        ink = inked(x);
        ++x;
    } while (!(x >= s.lastInkColumn || ink));
    v.leftMarginColumns[line] = x;

    x = s.lastInkColumn;
    do {
        ink = inked(x);
        --x;
    } while (!(x <= s.firstInkColumn || ink));
    v.rightMarginColumns[line] = x;
}

void judgeMargins(VariableState& v, int count) {
    const int n = std::min(count, 20);
    if (n < 1) return;

    if (shareWithinDeviation(v.leftMarginColumns, n) >= 0.7) {
        v.leftMarginShape = 0;
    } else {
        // Margin columns from the lowest line up: rising columns mean the margin narrows
        // down the page, falling columns that it widens.
        bool rising = true;
        bool falling = true;
        for (int i = 1; i <= n - 1; ++i) {
            if (v.leftMarginColumns[i + 1] < v.leftMarginColumns[i]) rising = false;
            if (v.leftMarginColumns[i + 1] > v.leftMarginColumns[i]) falling = false;
        }
        v.leftMarginShape = rising ? 3 : falling ? 2 : 1;
    }

    v.rightMarginRegular = shareWithinDeviation(v.rightMarginColumns, n) >= 0.7;
}

}  // namespace scriptal
