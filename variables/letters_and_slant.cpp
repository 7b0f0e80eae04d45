// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/letters_and_slant.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

SCRIPTAL_PER_PROCESSOR
void classifyLetterIntricacyAndEyeShape(const AnalysisState& state, VariableState& vars) {
    const double a = state.slopeRowsPerColumn;
    const int xm = (state.segmentLeftColumn + state.segmentRightColumn) / 2;
    const int c = static_cast<int>(state.upperFrontAtColumn0) +
                  vars.medianZoneOffsetRows;  // median-zone centre row at column 0
    const int half = vars.medianZoneHeightRows / 2;
    const int top = c - half;
    const int bottom = c + half;

    // Along the line, on the median-zone centre line.
    Probe along;
    for (int x = state.segmentLeftColumn; x <= state.segmentRightColumn; ++x) {
        const double r = x * a + c;
        if (r < state.firstInkRow || r > state.lastInkRow) continue;
        along.sample(state.page(x, static_cast<int>(r)));
    }

    // Across the line at the middle column, from the top of the median zone down to the row
    // above its bottom, leaning with the line's slope.
    Probe across;
    const int yFirst = static_cast<int>(xm * a + top);
    const int yLast = static_cast<int>(xm * a + bottom) - 1;
    const double lean = a * a + 1;
    for (int y = yFirst; y <= yLast; ++y) {
        const int x = xm + static_cast<int>((state.upperFrontAtColumn0 - y) * a / lean);
        if (x < state.firstInkColumn || x > state.lastInkColumn || y < state.firstInkRow ||
            y > state.lastInkRow)
            continue;
        across.sample(state.page(x, y));
    }

    const int runs = along.crossings + across.crossings;
    if (runs != 0) {
        vars.table.count(kLetterIntricacy, countClass(runs));
        vars.table.keep(kLetterIntricacy, runs);
    }

    if (across.crossings == 2 && across.gap != 0) {
        const int q = (100 * along.gap) / across.gap;
        vars.table.count(kLetterEyeShape, classOfLengthRatio(q));
        vars.table.keep(kLetterEyeShape, q);
    }
}

void classifySlantAndSlantRegularity(SegmentationState& segmentation, VariableState& vars) {
    int* const angle = segmentation.slantSamplesDegrees.data();  // entries 1..n
    const int n = std::clamp(segmentation.slantSampleCount, 0,
                             static_cast<int>(segmentation.slantSamplesDegrees.size()) - 1);

    // Mean and standard deviation of the samples, degrees.
    const auto [mean, sd] = spreadOf(angle, n);

    // Keep the samples within one deviation of the mean, in their order.
    int m = 0;
    for (int i = 1; i <= n; ++i)
        if (!(angle[i] < mean - sd || angle[i] > mean + sd)) angle[++m] = angle[i];
    segmentation.slantSampleCount = m;

    if (m >= 2) {
        std::sort(angle + 1, angle + m + 1);

        // Largest cluster: from each angle, the angles up to and including the first one more
        // than 7 degrees above it, or up to the last.
        int best = 0;
        for (int i = 1; i <= m - 1; ++i) {
            int k = 1;
            int j = i;
            do {
                ++j;
                ++k;
            } while (!(angle[j] - angle[i] > 7 || j == m));
            best = std::max(best, k);
        }
        vars.table.count(kSlantRegularity, classOfSlantCluster((100 * best) / m));
        vars.table.keep(kSlantRegularity, (100 * best) / m);

        for (int i = 1; i <= m; ++i) {
            vars.table.count(kSlant, classOfSlant(angle[i]));
            vars.table.keep(kSlant, angle[i]);
        }
    }

    segmentation.slantSamplesDegrees.fill(0);
}

}  // namespace scriptal
