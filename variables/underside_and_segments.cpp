// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/underside_and_segments.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <cmath>

namespace scriptal {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The walker's state: its cell (rows grow downward; up is row - 1), the steps of the current
// stretch and trace, and the direction of its last vertical step.
struct WalkerCell {
    int64_t x = 0, y = 0;
    int vertical = 0;    // vertical steps of the stretch
    int horizontal = 0;  // horizontal steps of the stretch
    int traceRight = 0;  // horizontal steps of the trace
    int traceUp = 0;     // upward steps of the trace
    bool goingUp = false;
};

}  // namespace

// The walk's values live in locals, which the compiler keeps in registers through its
// thousands of steps a page.
SCRIPTAL_PER_PROCESSOR
void classifyUndersideRiseAndAngle(const AnalysisState& state, VariableState& vars,
                                   AnalysisFeedback& feedback) {
    const BitMatrix& page = state.page;
    const double slope = state.slopeRowsPerColumn;
    const double frontAtColumn0 = state.upperFrontAtColumn0;
    const double baseAtColumn0 = state.baseLineAtColumn0;
    const int firstInkRow = state.firstInkRow, lastInkRow = state.lastInkRow;
    const int64_t lastInkColumn = state.lastInkColumn;
    const int offsetRows = vars.medianZoneOffsetRows;
    const bool drawing = feedback.drawsPoints();
    const auto ink = [&page](int64_t x, int64_t y) {
        return static_cast<uint64_t>(x) <= BitMatrix::kColumns &&
               static_cast<uint64_t>(y) <= BitMatrix::kRows &&
               ((page.rowWord(static_cast<int>(y), static_cast<int>(x >> 6)) >> (x & 63)) & 1) != 0;
    };
    // The median-zone centre row at column x (a real).
    const auto centre = [&](int64_t x) { return x * slope + frontAtColumn0 + offsetRows; };
    WalkerCell w;
    const auto evaluateStretch = [&] {
        classifyUndersideAngle(vars, static_cast<double>(w.vertical) / w.horizontal);
        w.vertical = 0;
        w.horizontal = 0;
    };
    // The stroke left the walker: classify the trace, then look for the next stroke on the
    // centre row.
    const auto endTrace = [&] {
        if (w.horizontal > 2) evaluateStretch();
        if (w.traceRight > 2 && w.traceUp > 1) {
            vars.table.count(kUndersideRise, ascendingBands14(w.traceUp, w.traceRight));
            vars.table.keep(kUndersideRise, 100.0 * w.traceUp / w.traceRight);
        }
        w.traceRight = 0;
        w.traceUp = 0;
        w.goingUp = false;
        bool found = false;
        do {
            if (w.x >= lastInkColumn) break;
            ++w.x;
            found = ink(w.x, truncateReal(centre(w.x)));
        } while (!found && w.x < lastInkColumn);
        w.y = truncateReal(centre(w.x));
    };

    feedback.selectColour(kUndersideWalkColour);
    // The first start: right of firstInkColumn, ink on the centre row y0 =
    // trunc(upperFrontAtColumn0) + medianZoneOffsetRows.
    const int64_t y0 = truncateReal(frontAtColumn0) + offsetRows;
    w.x = state.firstInkColumn;
    bool found = false;
    do {
        ++w.x;
        if (w.x >= lastInkColumn) break;
        const double row = w.x * slope + static_cast<double>(y0);
        found = row >= firstInkRow && row <= lastInkRow && ink(w.x, truncateReal(row));
    } while (!found);
    w.y = truncateReal(w.x * slope + static_cast<double>(y0));
    w.goingUp = false;

    do {
        const int64_t below = w.y + 1;
        const double front = w.x * slope + frontAtColumn0;
        const double base = w.x * slope + baseAtColumn0;
        const bool belowInBand = w.x <= lastInkColumn && below >= firstInkRow &&
                                 below <= lastInkRow && front <= static_cast<double>(below) &&
                                 static_cast<double>(below) <= base;
        if (!belowInBand) {
            // Climb out of the band's bottom: the stretch is dropped unevaluated.
            ++w.x;
            ++w.traceRight;
            --w.y;
            ++w.traceUp;
            w.vertical = 0;
            w.horizontal = 0;
            w.goingUp = true;
            continue;
        }
        if (ink(w.x, below)) {
            ++w.y;
            ++w.vertical;
            if (w.horizontal > 2 && w.goingUp) evaluateStretch();
            w.goingUp = false;
        } else if (w.x + 1 <= lastInkColumn) {
            const bool inkRight = ink(w.x + 1, w.y);
            ++w.x;
            ++w.traceRight;
            ++w.horizontal;
            if (!inkRight && w.y > firstInkRow && static_cast<double>(w.y) > centre(w.x)) {
                --w.y;
                ++w.vertical;
                ++w.traceUp;
                if (!w.goingUp && w.horizontal > 2) evaluateStretch();
                w.goingUp = true;
                if (!ink(w.x, w.y)) endTrace();
            }
        }
        if (drawing) feedback.point(static_cast<int>(w.x - 1), static_cast<int>(w.y - 1));
    } while (w.x < lastInkColumn);
    feedback.selectColour(kRestingColour);
}

void classifyUndersideAngle(VariableState& vars, double ratio) {
    const int64_t angle = truncateReal(std::atan(ratio) * kDegreesPerRadian);
    vars.table.count(kUndersideAngle, angleBands12(static_cast<int>(angle)));
    vars.table.keep(kUndersideAngle, static_cast<double>(angle));
}

void classifySegmentWidth(const AnalysisState& state, VariableState& vars, const LineTilt& tilt) {
    const double along = tilt.cosine;
    if (along == 0) return;
    const int32_t width100 = 100 * (state.segmentRightColumn - state.segmentLeftColumn + 1);
    const int64_t w = truncateReal(width100 / (vars.medianZoneHeightRows * along));
    vars.table.count(kSegmentWidth, classOfLengthRatio(w));
    vars.table.keep(kSegmentWidth, static_cast<double>(w));
}

void classifyInWordGaps(const SegmentationState& segmentation, VariableState& vars) {
    vars.table.count(
        9, descendingBands14(segmentation.wordWhiteGapCount, segmentation.wordLetterCount));
    vars.table.keep(kWordGaps,
                    100.0 * segmentation.wordWhiteGapCount / segmentation.wordLetterCount);
}

}  // namespace scriptal
