// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/median_zone.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace scriptal {

namespace {

// The centre line's sample of column x: the cell (column moved across the line from the upper
// front's point of column x, centre row at x).
struct CentreSample {
    int64_t column;
    int64_t row;
};
SCRIPTAL_INSIDE_COPIES
CentreSample centreSample(const AnalysisState& state, const VariableState& vars, int64_t x) {
    const double front =
        static_cast<double>(x) * state.slopeRowsPerColumn + state.upperFrontAtColumn0;
    const int64_t y = truncateReal(front + vars.medianZoneOffsetRows);
    return {x + truncateReal((front - static_cast<double>(y)) * state.slopeRowsPerColumn), y};
}

SCRIPTAL_INSIDE_COPIES
bool centreInk(const AnalysisState& state, const CentreSample& c) {
    return c.row >= state.firstInkRow && c.row <= state.lastInkRow &&
           c.column >= state.firstInkColumn && c.column <= state.lastInkColumn &&
           state.page(static_cast<int>(c.column), static_cast<int>(c.row));
}

// The samples of columns first .. first + count - 1 as the bits of `ink`, a stretch of one row
// and one shift across the line at a time (both move monotonically with x); false, with
// nothing read, where the values could leave the exact integers.
SCRIPTAL_INSIDE_COPIES
bool centreSamples(const AnalysisState& state, const VariableState& vars, int first, int count,
                   BitMatrix::Row& ink) {
    ink = {};
    const double slope = state.slopeRowsPerColumn;
    // Then the shift across the line stays within some 1e8 columns.
    if (first < 0 || count <= 0 || count > BitMatrix::kColumns || !(std::fabs(slope) < 64) ||
        std::abs(vars.medianZoneOffsetRows) > 1000000)
        return false;
    for (const int x : {first, first + count - 1})
        if (!(std::fabs(x * slope + state.upperFrontAtColumn0) < 1e9)) return false;
    const auto rowAt = [&](int i) { return centreSample(state, vars, first + i).row; };
    const auto shiftAt = [&](int i) {
        const CentreSample c = centreSample(state, vars, first + i);
        return c.column - (first + i);
    };
    for (int i = 0; i < count;) {
        const int64_t y = rowAt(i);
        const int rowLast = lastOfStretch(i, count - 1, rowAt);
        for (int j = i; j <= rowLast;) {
            const int64_t shift = shiftAt(j);
            const int last = lastOfStretch(j, rowLast, shiftAt);
            if (y >= state.firstInkRow && y <= state.lastInkRow && y >= 0 &&
                y <= BitMatrix::kRows) {
                // Samples k whose cell first + k + shift lies in the ink columns and the matrix.
                const int64_t lo =
                    std::max<int64_t>({j, state.firstInkColumn - first - shift, -first - shift});
                const int64_t hi = std::min<int64_t>({last, state.lastInkColumn - first - shift,
                                                      BitMatrix::kColumns - first - shift});
                if (lo <= hi)
                    state.page.addStretch(static_cast<int>(first + shift), static_cast<int>(lo),
                                          static_cast<int>(hi), static_cast<int>(y), ink);
            }
            j = last + 1;
        }
        i = rowLast + 1;
    }
    return true;
}

}  // namespace

SCRIPTAL_PER_PROCESSOR
void findWidestCentreLineGap(const AnalysisState& state, VariableState& vars) {
    int widest = 0;
    // Columns firstInkColumn .. lastInkColumn - 1, the first one always.
    const int first = state.firstInkColumn;
    const int count = std::max(state.lastInkColumn - first, 1);
    BitMatrix::Row ink;
    if (centreSamples(state, vars, first, count, ink)) {
        // The widest gap between two ink samples.
        int previous = -1;
        for (int w = 0; w < BitMatrix::kWords; ++w)
            for (uint64_t bits = ink[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1) {
                const int at = (w << 6) + std::countr_zero(bits);
                if (previous >= 0 && at - previous - 1 > widest) widest = at - previous - 1;
                previous = at;
            }
        vars.widestCentreLineGapColumns = widest;
        return;
    }
    int gap = 0;
    bool seen = false;
    int x = first;
    do {
        if (centreInk(state, centreSample(state, vars, x))) {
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
