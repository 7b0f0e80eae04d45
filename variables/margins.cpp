// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/margins.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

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

    // The left margin: the column after the first inked one of firstInkColumn .. lastInkColumn -
    // 1, else lastInkColumn; the right: the column before the last inked one of firstInkColumn
    // + 1 .. lastInkColumn, else firstInkColumn. Both from one read of the line's cells, a word
    // at a time.
    const int first = state.firstInkColumn, last = state.lastInkColumn;
    BitMatrix::Row bits;
    if (const auto taken = first < last
                               ? state.page.sampleLineWithinRows(
                                     first, last, a, c, state.firstInkRow, state.lastInkRow, bits)
                               : std::nullopt) {
        const auto [start, count] = *taken;  // bit i: column start + i
        int left = last, right = first;
        for (int w = 0; w * 64 < count; ++w)
            if (const uint64_t cells = bits[static_cast<size_t>(w)]; cells != 0) {
                left = std::min(last, start + 64 * w + std::countr_zero(cells) + 1);
                break;
            }
        for (int w = (count - 1) >> 6; w >= 0 && count > 0; --w)
            if (const uint64_t cells = bits[static_cast<size_t>(w)]; cells != 0) {
                right = std::max(first, start + 64 * w + 63 - std::countl_zero(cells) - 1);
                break;
            }
        vars.leftMarginColumns[line] = left;
        vars.rightMarginColumns[line] = right;
        return;
    }
    int x = first;
    bool ink;
    do {
        ink = inked(x);
        ++x;
    } while (!(x >= last || ink));
    vars.leftMarginColumns[line] = x;

    x = last;
    do {
        ink = inked(x);
        --x;
    } while (!(x <= first || ink));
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
