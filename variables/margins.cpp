// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/margins.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scriptal {
namespace {

// Lines 1..n of the margin columns whose value lies within one standard deviation of the
// mean, as a share of n.
double shareWithinDeviation(const std::array<int, 21>& columns, int count) {
    const auto [mean, sd] = spreadOf(columns.data(), count);
    int k = 0;
    for (int i = 1; i <= count; ++i)
        if (mean - sd <= columns[i] && columns[i] <= mean + sd) ++k;
    return static_cast<double>(k) / count;
}

}  // namespace

void recordLineMargins(const AnalysisState& state, VariableState& vars, int line) {
    if (line < 1 || line >= static_cast<int>(vars.leftMarginColumns.size())) return;
    const double a = state.slopeRowsPerColumn;
    const int c = static_cast<int>(state.upperFrontAtColumn0) +
                  vars.medianZoneOffsetRows;  // median-zone centre row at column 0
    const auto inked = [&](int x) {
        const double r = x * a + c;
        return state.firstInkRow <= r && r <= state.lastInkRow &&
               state.page(x, static_cast<int>(r));
    };

    int x = state.firstInkColumn;
    bool ink;
    do {
        ink = inked(x);
        ++x;
    } while (!(x >= state.lastInkColumn || ink));
    vars.leftMarginColumns[line] = x;

    x = state.lastInkColumn;
    do {
        ink = inked(x);
        --x;
    } while (!(x <= state.firstInkColumn || ink));
    vars.rightMarginColumns[line] = x;
}

void judgeMargins(VariableState& vars, int count) {
    const int n = std::min(count, 20);
    if (n < 1) return;

    if (shareWithinDeviation(vars.leftMarginColumns, n) >= 0.7) {
        vars.leftMarginShape = 0;
    } else {
        // Margin columns from the lowest line up: rising columns mean the margin narrows
        // down the page, falling columns that it widens.
        bool rising = true;
        bool falling = true;
        for (int i = 1; i <= n - 1; ++i) {
            if (vars.leftMarginColumns[i + 1] < vars.leftMarginColumns[i]) rising = false;
            if (vars.leftMarginColumns[i + 1] > vars.leftMarginColumns[i]) falling = false;
        }
        vars.leftMarginShape = rising ? 3 : falling ? 2 : 1;
    }

    vars.rightMarginRegular = shareWithinDeviation(vars.rightMarginColumns, n) >= 0.7;
}

}  // namespace scriptal
