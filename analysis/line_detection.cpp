// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/line_detection.h"

#include "analysis/processor_copies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace scriptal {
namespace {

// How far an upward search may go, rows: 1.6 mean white runs.
double searchLimit(const DigitizedPage& page) {
    return 1.6 * page.meanWhiteRunRows;
}

// The runs of ink bits of a sampled row: the ink bits whose bit before is white.
SCRIPTAL_INSIDE_COPIES
int inkRunsOf(const BitMatrix::Row& bits) {
    int runs = 0;
    uint64_t carry = 0;  // the last bit of the word before
    for (const uint64_t w : bits) {
        runs += std::popcount(w & ~((w << 1) | carry));
        carry = w >> 63;
    }
    return runs;
}

// Ink runs crossed by the probe line (slope, probeAtColumn0) over the ink area's columns.
// Columns where the line lies outside the ink area's rows are skipped and leave the previous
// cell as it was. `probes` is the pattern of the probes of one slope, made by the first.
SCRIPTAL_INSIDE_COPIES
int inkRunsCrossed(const DigitizedPage& page, double slope, double probeAtColumn0,
                   std::optional<SlantedRowPattern>& probes) {
    // When both ends of the probe lie inside the ink area, every column does (the probe is
    // straight): its cells are taken a word at a time and its runs are the ink bits whose
    // left neighbour is white.
    const int n = page.lastInkColumn - page.firstInkColumn + 1;
    const double v1 = page.firstInkColumn * slope + probeAtColumn0,
                 v2 = page.lastInkColumn * slope + probeAtColumn0;
    if (page.firstInkColumn >= 0 && n > 0 && n <= BitMatrix::kColumns && page.firstInkRow >= 0 &&
        page.firstInkRow <= v1 && v1 <= page.lastInkRow && page.firstInkRow <= v2 &&
        v2 <= page.lastInkRow) {
        BitMatrix::Row bits;
        if (!probes) probes.emplace(page.firstInkColumn, n, slope, probeAtColumn0);
        probes->sample(page.page, probeAtColumn0, bits);
        return inkRunsOf(bits);
    }
    // Otherwise the columns inside are one stretch (the probe never turns back): the skipped
    // ones lie before it, where no cell was taken yet, or after it.
    BitMatrix::Row bits;
    if (const auto taken =
            page.page.sampleLineWithinRows(page.firstInkColumn, page.lastInkColumn, slope,
                                           probeAtColumn0, page.firstInkRow, page.lastInkRow, bits))
        return inkRunsOf(bits);
    int runs = 0;
    bool previousInk = false;
    for (int c = page.firstInkColumn; c <= page.lastInkColumn; ++c) {
        const double v = c * slope + probeAtColumn0;
        if (!(page.firstInkRow <= v && v <= page.lastInkRow)) continue;
        const bool ink = page.page(c, static_cast<int>(v));
        if (ink && !previousInk) ++runs;
        previousInk = ink;
    }
    return runs;
}

}  // namespace

SCRIPTAL_PER_PROCESSOR
std::optional<StraightLine> fitBaseLine(AnalysisState& state, const StraightLine& reference) {
    const double referenceSlope = reference.slopeRowsPerColumn;
    const double referenceAtColumn0 = reference.rowAtColumn0;
    const double limit = searchLimit(state);

    int walkCount = 0;
    int64_t walkRowSum = 0;
    int lowestRow = 0;
    int lowestColumn = 0;
    bool columnSkipped = false;  // a column whose reference row lies outside the ink's rows
    // The rows past `limit` above a start begin this many rows up from it.
    const int beyond = limit < 0 ? 1 : limit < 1e9 ? static_cast<int>(std::floor(limit)) + 1 : 0;
    for (int c = state.firstInkColumn; c <= state.lastInkColumn; c += 5) {
        const double start = std::trunc(c * referenceSlope + referenceAtColumn0);
        if (start < state.firstInkRow || start > state.lastInkRow) {
            columnSkipped = true;
            continue;
        }
        const int startRow = static_cast<int>(start);
        // Up from the row above the reference to the first ink cell, firstInkRow or the limit.
        // The walk stops at the first of: an ink cell, firstInkRow, a row beyond the limit;
        // the last two are found by arithmetic, then the ink between by a column read.
        int stop = std::min(startRow - 1, state.firstInkRow);
        if (limit < 1e9) stop = std::max(stop, startRow - beyond);
        const int inkRow = state.page.lowestInkRow(c, stop + 1, startRow - 1);
        const int y = inkRow >= 0 ? inkRow : stop;
        ++walkCount;
        if (static_cast<int>(state.lineProfileRows.size()) <= walkCount)
            state.lineProfileRows.resize(walkCount + 1, 0);
        state.lineProfileRows[walkCount] = y;
        walkRowSum += y;
        if (y > lowestRow) {  // the lowest point; on a tie the first column keeps it
            lowestRow = y;
            lowestColumn = c;
        }
    }
    if (walkCount == 0) return std::nullopt;
    const int64_t mean = walkRowSum / walkCount;

    // Least squares of y on c through the points below the mean; the walks that ran up through
    // a gap between letters lie above it and are left out.
    int64_t n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    const auto addPoint = [&](int c, int64_t y) {
        if (y <= mean) return;
        ++n;
        sx += c;
        sy += y;
        sxx += int64_t{c} * c;
        sxy += c * y;
    };
    if (!columnSkipped) {  // walk i was at column firstInkColumn + 5 (i - 1)
        for (int i = 1; i <= walkCount; ++i)
            addPoint(state.firstInkColumn + 5 * (i - 1), state.lineProfileRows[i]);
    } else {
        int i = 0;
        for (int c = state.firstInkColumn; c <= state.lastInkColumn; c += 5) {
            const double start = std::trunc(c * referenceSlope + referenceAtColumn0);
            if (start < state.firstInkRow || start > state.lastInkRow) continue;
            addPoint(c, state.lineProfileRows[++i]);
        }
    }
    const int64_t den = n * sxx - sx * sx;
    const int64_t num = n * sxy - sy * sx;
    if (den == 0) return std::nullopt;
    const double slope = static_cast<double>(num) / static_cast<double>(den);
    return StraightLine{slope, lowestRow - lowestColumn * slope};
}

SCRIPTAL_PER_PROCESSOR
UpperFront findUpperFront(AnalysisState& state, const StraightLine& baseLine) {
    const double slope = baseLine.slopeRowsPerColumn;
    const double base = baseLine.rowAtColumn0;
    const double limit = searchLimit(state);
    const int top = state.firstInkRow;

    // Phase 1: up from the base line while the two probes of a step cross about as many
    // strokes; ends where the upper probe crosses over 35 % fewer (the top of the median zone).
    double probeRow = base;
    double phaseStartRow = base;
    int lowerProbeRuns = 0;
    int upperProbeRuns = 0;
    // One step: two probes 3 rows apart, then 3 rows up. True when the strokes stop, the
    // ink's top is reached or the phase has gone past the search limit.
    // The probes lie a whole number of rows apart: they share one pattern.
    std::optional<SlantedRowPattern> probes;
    // Built into this function's copies: a lambda of its own would take the baseline's
    // instructions (a bit count by a library call).
    const auto stepEnds = [&]() __attribute__((always_inline)) {
        lowerProbeRuns = inkRunsCrossed(state, slope, probeRow, probes);
        probeRow -= 3;
        upperProbeRuns = inkRunsCrossed(state, slope, probeRow, probes);
        probeRow -= 3;
        return lowerProbeRuns == 0 || upperProbeRuns == 0 || probeRow <= top ||
               phaseStartRow - probeRow > limit;
    };
    state.lineMostInkRuns = 0;
    for (;;) {
        const bool ends = stepEnds();
        state.lineMostInkRuns = std::max({state.lineMostInkRuns, lowerProbeRuns, upperProbeRuns});
        if (ends) break;
        if (lowerProbeRuns > 0 &&
            static_cast<double>(lowerProbeRuns - upperProbeRuns) / lowerProbeRuns > 0.35)
            break;
    }
    const double medianZoneTopRow = probeRow;

    // Phase 2: on through the ascenders until the strokes stop, or the upper probe crosses
    // over 30 % more (the text line above).
    double ascenderTopRow = medianZoneTopRow;
    if (lowerProbeRuns != 0 && upperProbeRuns != 0 && probeRow > top) {
        phaseStartRow = medianZoneTopRow;
        for (;;) {
            if (stepEnds()) break;
            if (upperProbeRuns > 0 &&
                static_cast<double>(upperProbeRuns - lowerProbeRuns) / upperProbeRuns > 0.3)
                break;
        }
        ascenderTopRow = probeRow;
    }

    return {(medianZoneTopRow + ascenderTopRow) * 0.5,
            medianZoneTopRow <= top || ascenderTopRow <= top};
}

}  // namespace scriptal
