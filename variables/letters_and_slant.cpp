// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/letters_and_slant.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace scriptal {
namespace {

// One probe: counts the ink runs it crosses and the white samples between its first and
// second run (or after its only run, up to the end of the probe).
struct Probe {
    bool inInk = false;
    bool seenInk = false;
    bool gapOpen = false;
    bool gapClosed = false;
    int crossings = 0;
    int gap = 0;

    void sample(bool ink) {
        if (ink) {
            if (gapOpen) gapClosed = true;
            seenInk = true;
            if (!inInk) ++crossings;
            inInk = true;
        } else {
            inInk = false;
            if (!gapClosed && seenInk) {
                gapOpen = true;
                ++gap;
            }
        }
    }
};

int classOfSlant(int degrees) {
    return fallingThresholds(degrees, {121, 106, 96, 85, 60, 30});
}

int classOfSlantCluster(int percent) {
    return fallingThresholds(percent, {76, 66, 56, 44, 30, 16});
}

// The first of bits from .. count - 1 that is `ink`; count when none is. Bits from count on
// are 0.
SCRIPTAL_INSIDE_COPIES int firstBitFrom(const BitMatrix::Row& bits, int count, int from, bool ink) {
    for (int w = from >> 6; w * 64 < count; ++w) {
        uint64_t word = ink ? bits[static_cast<size_t>(w)] : ~bits[static_cast<size_t>(w)];
        if (w == from >> 6) word &= ~uint64_t{0} << (from & 63);
        if (word != 0) return std::min(count, w * 64 + std::countr_zero(word));
    }
    return count;
}

// A new probe after the samples bits 0 .. count - 1 (bits from count on are 0), as `sample`
// leaves it for its counts: the runs are the ink bits whose bit before is white, the gap the
// white bits from the end of the first run to the start of the second.
// The same of samples 0 .. count - 1 in one word (count at most 64).
SCRIPTAL_INSIDE_COPIES Probe probeOfWord(uint64_t ink, int count) {
    Probe probe;
    if (ink == 0) return probe;
    probe.crossings = std::popcount(ink & ~(ink << 1));
    const uint64_t inside = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    const uint64_t white = ~ink & inside & (~uint64_t{0} << std::countr_zero(ink));
    if (white == 0) return probe;
    const int gapStart = std::countr_zero(white);
    const uint64_t after = ink & (~uint64_t{0} << gapStart);
    probe.gap = (after != 0 ? std::countr_zero(after) : count) - gapStart;
    return probe;
}

SCRIPTAL_INSIDE_COPIES Probe probeOf(const BitMatrix::Row& bits, int count) {
    if (count <= 64) return probeOfWord(bits[0], count);  // most probes
    Probe probe;
    uint64_t carry = 0;  // the last bit of the word before
    for (int w = 0; w * 64 < count; ++w) {
        const uint64_t word = bits[static_cast<size_t>(w)];
        probe.crossings += std::popcount(word & ~((word << 1) | carry));
        carry = word >> 63;
    }
    const int gapStart = firstBitFrom(bits, count, firstBitFrom(bits, count, 0, true), false);
    probe.gap = firstBitFrom(bits, count, gapStart, true) - gapStart;
    return probe;
}

// Along the line, on the median-zone centre line (row x * slope + centreRowAtColumn0): the
// columns whose row lies outside the ink's rows are left out.
SCRIPTAL_INSIDE_COPIES Probe alongProbe(const AnalysisState& state, int centreRowAtColumn0) {
    const double slope = state.slopeRowsPerColumn;
    BitMatrix::Row bits;
    if (const auto taken = state.page.sampleLineWithinRows(
            state.segmentLeftColumn, state.segmentRightColumn, slope, centreRowAtColumn0,
            state.firstInkRow, state.lastInkRow, bits))
        return probeOf(bits, taken->second);
    Probe along;
    for (int x = state.segmentLeftColumn; x <= state.segmentRightColumn; ++x) {
        const double r = x * slope + centreRowAtColumn0;
        if (r < state.firstInkRow || r > state.lastInkRow) continue;
        along.sample(state.page(x, static_cast<int>(r)));
    }
    return along;
}

// Across the line at the middle column, rows yFirst .. yLast, leaning with the line's slope:
// the cells outside the ink's bounds are left out.
SCRIPTAL_INSIDE_COPIES Probe acrossProbe(const AnalysisState& state, int middleColumn, int yFirst,
                                         int yLast) {
    const double slope = state.slopeRowsPerColumn;
    const double lean = slope * slope + 1;
    const auto columnAt = [&](int y) {
        return middleColumn + static_cast<int>((state.upperFrontAtColumn0 - y) * slope / lean);
    };
    // The cells inside are one stretch of rows: the column never turns back as the row grows
    // (it falls for a slope above 0). They are read a column's stretch at a time.
    const int yStart = std::max(yFirst, state.firstInkRow);
    const int yEnd = std::min(yLast, state.lastInkRow);
    if (std::isfinite(slope) && std::isfinite(state.upperFrontAtColumn0) && yStart >= 0 &&
        yEnd - yStart < BitMatrix::kRows) {
        // Plain names, not a structured binding: the lambda below captures `from`.
        int from = 0, to = 0;
        std::tie(from, to) = stretchWithin(yStart, yEnd, state.firstInkColumn, state.lastInkColumn,
                                           slope < 0, columnAt);
        const int count = std::max(0, to - from + 1);
        if (count == 0) return {};
        if (count <= 64 && columnAt(from) == columnAt(to)) {  // most probes: one column's word
            uint64_t cells = 0;
            state.page.columnBits(columnAt(from), from, to, &cells);
            return probeOfWord(cells, count);
        }
        BitMatrix::Row bits{};
        for (int i = 0; i < count;) {
            const auto columnOf = [&](int k) { return columnAt(from + k); };
            // Mostly one column: the line's slope is small.
            const int last = columnOf(count - 1) == columnOf(i)
                                 ? count - 1
                                 : lastOfStretch(i, count - 1, columnOf);
            uint64_t cells[BitMatrix::kColumnWords];
            const int words = state.page.columnBits(columnOf(i), from + i, from + last, cells);
            for (int k = 0; k < words; ++k) {
                const int at = i + 64 * k;
                const auto w = static_cast<size_t>(at >> 6);
                bits[w] |= cells[k] << (at & 63);
                if ((at & 63) != 0 && w + 1 < bits.size())
                    bits[w + 1] |= cells[k] >> (64 - (at & 63));
            }
            i = last + 1;
        }
        return probeOf(bits, count);
    }
    Probe across;
    for (int y = yFirst; y <= yLast; ++y) {
        const int x = columnAt(y);
        if (x < state.firstInkColumn || x > state.lastInkColumn || y < state.firstInkRow ||
            y > state.lastInkRow)
            continue;
        across.sample(state.page(x, y));
    }
    return across;
}

}  // namespace

SCRIPTAL_PER_PROCESSOR
void classifyLetterIntricacyAndEyeShape(const AnalysisState& state, VariableState& vars) {
    const double slope = state.slopeRowsPerColumn;
    const int middleColumn = (state.segmentLeftColumn + state.segmentRightColumn) / 2;
    const int centreRowAtColumn0 =
        static_cast<int>(state.upperFrontAtColumn0) + vars.medianZoneOffsetRows;
    const int half = vars.medianZoneHeightRows / 2;
    const int top = centreRowAtColumn0 - half;
    const int bottom = centreRowAtColumn0 + half;

    const Probe along = alongProbe(state, centreRowAtColumn0);
    // From the top of the median zone down to the row above its bottom.
    const Probe across =
        acrossProbe(state, middleColumn, static_cast<int>(middleColumn * slope + top),
                    static_cast<int>(middleColumn * slope + bottom) - 1);

    const int runs = along.crossings + across.crossings;
    if (runs != 0) {
        vars.table.count(kLetterIntricacy, countClass(runs));
        vars.table.keep(kLetterIntricacy, runs);
    }

    if (across.crossings == 2 && across.gap != 0) {
        const int eyeShapePercent = (100 * along.gap) / across.gap;
        vars.table.count(kLetterEyeShape, classOfLengthRatio(eyeShapePercent));
        vars.table.keep(kLetterEyeShape, eyeShapePercent);
    }
}

void classifySlantAndSlantRegularity(SegmentationState& segmentation, VariableState& vars) {
    int* const angle = segmentation.slantSamplesDegrees.data();  // entries 1..n
    const int n = std::clamp(segmentation.slantSampleCount, 0,
                             static_cast<int>(segmentation.slantSamplesDegrees.size()) - 1);

    // Mean and standard deviation of the samples, degrees.
    const auto [mean, sd] = spreadOf(angle, n);

    // Keep the samples within one deviation of the mean, in their order.
    int keptCount = 0;
    for (int i = 1; i <= n; ++i)
        if (!(angle[i] < mean - sd || angle[i] > mean + sd)) angle[++keptCount] = angle[i];
    segmentation.slantSampleCount = keptCount;

    if (keptCount >= 2) {
        std::sort(angle + 1, angle + keptCount + 1);

        // Largest cluster: from each angle, the angles up to and including the first one more
        // than 7 degrees above it, or up to the last.
        int largestCluster = 0;
        for (int i = 1; i <= keptCount - 1; ++i) {
            int clusterSize = 1;
            int j = i;
            do {
                ++j;
                ++clusterSize;
            } while (!(angle[j] - angle[i] > 7 || j == keptCount));
            largestCluster = std::max(largestCluster, clusterSize);
        }
        vars.table.count(kSlantRegularity, classOfSlantCluster((100 * largestCluster) / keptCount));
        vars.table.keep(kSlantRegularity, (100 * largestCluster) / keptCount);

        for (int i = 1; i <= keptCount; ++i) {
            vars.table.count(kSlant, classOfSlant(angle[i]));
            vars.table.keep(kSlant, angle[i]);
        }
    }

    segmentation.slantSamplesDegrees.fill(0);
}

}  // namespace scriptal
