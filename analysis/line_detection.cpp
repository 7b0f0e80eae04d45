#include "analysis/line_detection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace scriptal {
namespace {

// Lines: how far an upward search may go, 1.6 mean white runs.
double searchLimit(const DigitizedPage& s) {
    return 1.6 * s.meanWhiteRunRows;
}

// Ink runs crossed by the line (a, p) over the ink area's columns. Columns where the line lies
// outside the ink area's lines are skipped and leave the previous cell as it was.
int inkRunsCrossed(const DigitizedPage& s, double a, double p) {
    // When both ends of the probe lie inside the ink area, every column does (the probe is
    // straight): its cells are taken a word at a time and its runs are the ink bits whose
    // left neighbour is white.
    const int n = s.lastInkColumn - s.firstInkColumn + 1;
    const double v1 = s.firstInkColumn * a + p, v2 = s.lastInkColumn * a + p;
    if (s.firstInkColumn >= 0 && n > 0 && n <= BitMatrix::kColumns && s.firstInkRow >= 0 &&
        s.firstInkRow <= v1 && v1 <= s.lastInkRow && s.firstInkRow <= v2 && v2 <= s.lastInkRow) {
        BitMatrix::Row bits;
        s.page.sampleRow(s.firstInkColumn, n, a, p, bits);
        int runs = 0;
        uint64_t carry = 0;  // the last bit of the word before
        for (const uint64_t w : bits) {
            runs += std::popcount(w & ~((w << 1) | carry));
            carry = w >> 63;
        }
        return runs;
    }
    int runs = 0;
    bool previousInk = false;
    for (int c = s.firstInkColumn; c <= s.lastInkColumn; ++c) {
        const double v = c * a + p;
        if (!(s.firstInkRow <= v && v <= s.lastInkRow)) continue;
        const bool ink = s.page(c, static_cast<int>(v));
        if (ink && !previousInk) ++runs;
        previousInk = ink;
    }
    return runs;
}

}  // namespace

std::optional<StraightLine> fitBaseLine(AnalysisState& s, const StraightLine& reference) {
    const double a = reference.slopeRowsPerColumn;
    const double d = reference.rowAtColumn0;
    const double limit = searchLimit(s);

    int k = 0;
    int64_t sum = 0;
    int lowestY = 0;
    int lowestColumn = 0;
    for (int c = s.firstInkColumn; c <= s.lastInkColumn; c += 5) {
        const double start = std::trunc(c * a + d);
        if (start < s.firstInkRow || start > s.lastInkRow) continue;
        const int y0 = static_cast<int>(start);
        // Up from the line above the reference to the first ink cell, firstInkRow or the limit.
        int y = y0 - 1;
        while (!s.page(c, y) && y > s.firstInkRow && !(y0 - y > limit)) --y;
        ++k;
        if (static_cast<int>(s.lineProfileRows.size()) <= k) s.lineProfileRows.resize(k + 1, 0);
        s.lineProfileRows[k] = y;
        sum += y;
        if (y > lowestY) {  // the lowest point; on a tie the first column keeps it
            lowestY = y;
            lowestColumn = c;
        }
    }
    if (k == 0) return std::nullopt;
    const int64_t mean = sum / k;

    // Least squares of y on c through the points below the mean; the walks that ran up through
    // a gap between letters lie above it and are left out.
    int64_t n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    int i = 0;
    for (int c = s.firstInkColumn; c <= s.lastInkColumn; c += 5) {
        const double start = std::trunc(c * a + d);
        if (start < s.firstInkRow || start > s.lastInkRow) continue;
        const int64_t y = s.lineProfileRows[++i];
        if (y <= mean) continue;
        ++n;
        sx += c;
        sy += y;
        sxx += int64_t{c} * c;
        sxy += c * y;
    }
    const int64_t den = n * sxx - sx * sx;
    const int64_t num = n * sxy - sy * sx;
    if (den == 0) return std::nullopt;
    const double slope = static_cast<double>(num) / static_cast<double>(den);
    return StraightLine{slope, lowestY - lowestColumn * slope};
}

UpperFront findUpperFront(AnalysisState& s, const StraightLine& baseLine) {
    const double a = baseLine.slopeRowsPerColumn;
    const double b = baseLine.rowAtColumn0;
    const double limit = searchLimit(s);
    const int top = s.firstInkRow;

    // Phase 1: up from the base line while the two probes of a step cross about as many
    // strokes; ends where the upper probe crosses over 35 % fewer (the top of the median zone).
    double p = b;
    double start = b;
    int c1 = 0;
    int c2 = 0;
    s.lineMostInkRuns = 0;
    for (;;) {
        c1 = inkRunsCrossed(s, a, p);
        p -= 3;
        c2 = inkRunsCrossed(s, a, p);
        p -= 3;
        s.lineMostInkRuns = std::max({s.lineMostInkRuns, c1, c2});
        if (c1 == 0 || c2 == 0 || p <= top || start - p > limit) break;
        if (c1 > 0 && static_cast<double>(c1 - c2) / c1 > 0.35) break;
    }
    const double p1 = p;

    // Phase 2: on through the ascenders until the strokes stop, or the upper probe crosses
    // over 30 % more (the text line above).
    double p2 = p1;
    if (c1 != 0 && c2 != 0 && p > top) {
        start = p1;
        for (;;) {
            c1 = inkRunsCrossed(s, a, p);
            p -= 3;
            c2 = inkRunsCrossed(s, a, p);
            p -= 3;
            if (c1 == 0 || c2 == 0 || p <= top || start - p > limit) break;
            if (c2 > 0 && static_cast<double>(c2 - c1) / c2 > 0.3) break;
        }
        p2 = p;
    }

    return {(p1 + p2) * 0.5, p1 <= top || p2 <= top};
}

}  // namespace scriptal
