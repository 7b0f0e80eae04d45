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
    const double slope = state.slopeRowsPerColumn;
    const int middleColumn = (state.segmentLeftColumn + state.segmentRightColumn) / 2;
    const int centreRowAtColumn0 =
        static_cast<int>(state.upperFrontAtColumn0) + vars.medianZoneOffsetRows;
    const int half = vars.medianZoneHeightRows / 2;
    const int top = centreRowAtColumn0 - half;
    const int bottom = centreRowAtColumn0 + half;

    // Along the line, on the median-zone centre line.
    Probe along;
    for (int x = state.segmentLeftColumn; x <= state.segmentRightColumn; ++x) {
        const double r = x * slope + centreRowAtColumn0;
        if (r < state.firstInkRow || r > state.lastInkRow) continue;
        along.sample(state.page(x, static_cast<int>(r)));
    }

    // Across the line at the middle column, from the top of the median zone down to the row
    // above its bottom, leaning with the line's slope.
    Probe across;
    const int yFirst = static_cast<int>(middleColumn * slope + top);
    const int yLast = static_cast<int>(middleColumn * slope + bottom) - 1;
    const double lean = slope * slope + 1;
    for (int y = yFirst; y <= yLast; ++y) {
        const int x =
            middleColumn + static_cast<int>((state.upperFrontAtColumn0 - y) * slope / lean);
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
