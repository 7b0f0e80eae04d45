// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/underside_and_segments.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <cmath>

namespace scriptal {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The walker of classifyUndersideRiseAndAngle: its cell, the steps of the current stretch and
// trace, and the direction of its last vertical step. Rows grow downward; up is row - 1.
class UndersideWalk {
  public:
    UndersideWalk(const AnalysisState& s, VariableState& v, AnalysisFeedback& feedback)
        : state_(s), vars_(v), feedback_(feedback), drawing_(feedback.drawsPoints()) {}

    SCRIPTAL_PER_PROCESSOR
    void run() {
        feedback_.selectColour(kUndersideWalkColour);
        firstStart();
        do {
            step();
        } while (x_ < state_.lastInkColumn);
        feedback_.selectColour(kRestingColour);
    }

  private:
    bool ink(int64_t x, int64_t y) const {
        return static_cast<uint64_t>(x) <= BitMatrix::kColumns &&
               static_cast<uint64_t>(y) <= BitMatrix::kRows &&
               ((state_.page.rowWord(static_cast<int>(y), static_cast<int>(x >> 6)) >> (x & 63)) &
                1) != 0;
    }
    // The median-zone centre row at column x (a real).
    double centre(int64_t x) const {
        return x * state_.slopeRowsPerColumn + state_.upperFrontAtColumn0 +
               vars_.medianZoneOffsetRows;
    }

    // Looks right of firstInkColumn for ink on the centre row y0 = trunc(upperFrontAtColumn0) +
    // medianZoneOffsetRows.
    void firstStart() {
        const int64_t y0 = truncateReal(state_.upperFrontAtColumn0) + vars_.medianZoneOffsetRows;
        x_ = state_.firstInkColumn;
        bool found = false;
        do {
            ++x_;
            if (x_ >= state_.lastInkColumn) break;
            const double row = x_ * state_.slopeRowsPerColumn + static_cast<double>(y0);
            found =
                row >= state_.firstInkRow && row <= state_.lastInkRow && ink(x_, truncateReal(row));
        } while (!found);
        y_ = truncateReal(x_ * state_.slopeRowsPerColumn + static_cast<double>(y0));
        goingUp_ = false;
    }

    void step() {
        const int64_t below = y_ + 1;
        const double front = x_ * state_.slopeRowsPerColumn + state_.upperFrontAtColumn0;
        const double base = x_ * state_.slopeRowsPerColumn + state_.baseLineAtColumn0;
        const bool belowInBand = x_ <= state_.lastInkColumn && below >= state_.firstInkRow &&
                                 below <= state_.lastInkRow &&
                                 front <= static_cast<double>(below) &&
                                 static_cast<double>(below) <= base;
        if (!belowInBand) {
            // Climb out of the band's bottom: the stretch is dropped unevaluated.
            ++x_;
            ++traceRight_;
            --y_;
            ++traceUp_;
            vertical_ = 0;
            horizontal_ = 0;
            goingUp_ = true;
            return;
        }
        if (ink(x_, below)) {
            ++y_;
            ++vertical_;
            if (horizontal_ > 2 && goingUp_) evaluateStretch();
            goingUp_ = false;
        } else if (x_ + 1 <= state_.lastInkColumn) {
            const bool inkRight = ink(x_ + 1, y_);
            ++x_;
            ++traceRight_;
            ++horizontal_;
            if (!inkRight && y_ > state_.firstInkRow && static_cast<double>(y_) > centre(x_)) {
                --y_;
                ++vertical_;
                ++traceUp_;
                if (!goingUp_ && horizontal_ > 2) evaluateStretch();
                goingUp_ = true;
                if (!ink(x_, y_)) endTrace();
            }
        }
        if (drawing_) feedback_.point(static_cast<int>(x_ - 1), static_cast<int>(y_ - 1));
    }

    void evaluateStretch() {
        classifyUndersideAngle(vars_, static_cast<double>(vertical_) / horizontal_);
        vertical_ = 0;
        horizontal_ = 0;
    }

    // The stroke left the walker: classify the trace, then look for the next stroke on the
    // centre row.
    void endTrace() {
        if (horizontal_ > 2) evaluateStretch();
        if (traceRight_ > 2 && traceUp_ > 1) {
            vars_.table.count(kUndersideRise, ascendingBands14(traceUp_, traceRight_));
            vars_.table.keep(kUndersideRise, 100.0 * traceUp_ / traceRight_);
        }
        traceRight_ = 0;
        traceUp_ = 0;
        goingUp_ = false;
        bool found = false;
        do {
            if (x_ >= state_.lastInkColumn) break;
            ++x_;
            found = ink(x_, truncateReal(centre(x_)));
        } while (!found && x_ < state_.lastInkColumn);
        y_ = truncateReal(centre(x_));
    }

    const AnalysisState& state_;
    VariableState& vars_;
    AnalysisFeedback& feedback_;
    const bool drawing_;  // each step's cell drawn
    int64_t x_ = 0;
    int64_t y_ = 0;
    int vertical_ = 0;    // vertical steps of the stretch
    int horizontal_ = 0;  // horizontal steps of the stretch
    int traceRight_ = 0;  // horizontal steps of the trace
    int traceUp_ = 0;     // upward steps of the trace
    bool goingUp_ = false;
};

}  // namespace

SCRIPTAL_PER_PROCESSOR
void classifyUndersideRiseAndAngle(const AnalysisState& state, VariableState& vars,
                                   AnalysisFeedback& feedback) {
    UndersideWalk(state, vars, feedback).run();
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
