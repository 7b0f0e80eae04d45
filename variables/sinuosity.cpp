// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/sinuosity.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scriptal {
namespace {

// Rows of amplitudes 26..30, 31..40, ..., 231..240 and 241 um or more: the largest
// half-period (1/10 mm) of class 7, 6, 5, 4, 3 and 2; class 1 above the last.
constexpr std::array<std::array<int, 6>, 23> kHalfPeriodBounds{{
    {16, 19, 22, 25, 27, 30},       {21, 25, 29, 33, 36, 40},       {27, 32, 36, 41, 45, 50},
    {32, 38, 43, 50, 54, 60},       {38, 45, 51, 58, 63, 70},       {43, 51, 58, 66, 72, 80},
    {49, 58, 65, 75, 81, 90},       {54, 64, 72, 83, 90, 100},      {60, 70, 80, 91, 100, 110},
    {65, 77, 87, 100, 109, 120},    {71, 83, 95, 108, 118, 130},    {76, 90, 102, 116, 127, 140},
    {81, 96, 109, 125, 136, 150},   {87, 103, 116, 133, 145, 160},  {93, 109, 124, 141, 154, 170},
    {98, 116, 131, 150, 163, 180},  {104, 122, 138, 158, 172, 190}, {109, 128, 146, 167, 182, 200},
    {114, 135, 153, 175, 191, 210}, {120, 141, 160, 183, 200, 220}, {125, 148, 168, 191, 209, 230},
    {131, 154, 175, 200, 218, 240}, {136, 161, 182, 208, 227, 250},
}};

// A length truncated toward zero and brought into the 16-bit range.
int truncateTo16(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 32767) return 32767;
    if (value <= -32768) return -32768;
    return static_cast<int>(value);
}

}  // namespace

void classifySinuositySwing(VariableState& vars, int amplitude, int halfPeriod) {
    int cls;
    if (amplitude <= 25) {
        cls = halfPeriod <= 20 ? 4 : halfPeriod <= 22 ? 3 : halfPeriod <= 25 ? 2 : 1;
    } else {
        const int row = amplitude <= 30 ? 0 : std::min((amplitude - 31) / 10 + 1, 22);
        cls = 8 - risingThresholds(halfPeriod, kHalfPeriodBounds[row]);
    }
    vars.table.count(kLowerEdgeSinuosity, cls);
}

SCRIPTAL_PER_PROCESSOR
void measureLowerEdgeSinuosity(AnalysisState& state, VariableState& vars,
                               const PictureScale& scale) {
    std::fill(state.lineProfileRows.begin(), state.lineProfileRows.end(), 0);
    const int step = vars.medianZoneHeightRows;  // columns
    if (step <= 0) return;

    const double slope = state.slopeRowsPerColumn;
    const double height = scale.heightPx;  // px
    const double cosine = std::cos(std::atan(slope));
    const int stepLength = vars.medianZoneHeightRows * 100;  // px x 100

    int sampleCount = 0;
    int steps = 0;  // sampling steps since the last turning point
    // Heights of the base line's sample below the ink: the last turning points and the previous.
    int lastMinimumRows = 0;
    int lastMaximumRows = 0;
    bool seekingMaximum = false;
    int previousHeightRows = 0;

    const auto report = [&]() {
        const int64_t swing = static_cast<int64_t>(lastMaximumRows - lastMinimumRows) * 10000;
        const int amplitude =
            truncateTo16(static_cast<double>(swing) * scale.realHeightCm / height);
        if (cosine != 0) {
            const int halfPeriod =
                truncateTo16(stepLength * (steps / cosine) * scale.realHeightCm / height);
            classifySinuositySwing(vars, amplitude, halfPeriod);
        }
        steps = 0;
    };

    for (int x = state.firstInkColumn; x <= state.lastInkColumn; x += step) {
        ++steps;
        const double base = x * slope + state.baseLineAtColumn0;  // base line's row value at x
        const int y = static_cast<int>(base);
        const int sampleColumn = x + static_cast<int>((base - y) * slope);
        if (y < state.firstInkRow || y > state.lastInkRow || sampleColumn < state.firstInkColumn ||
            sampleColumn > state.lastInkColumn)
            continue;

        // Rows from the base line up to the first ink, the top line of the ink or the lower
        // edge of the median zone. The walk takes at least one step; the rows where it stops
        // without ink are found by arithmetic, the ink above them by one column read.
        const double zoneBottom = x * slope + state.upperFrontAtColumn0 +
                                  vars.medianZoneOffsetRows + 0.5 * vars.medianZoneHeightRows;
        int stop = y - 1;
        if (stop > state.firstInkRow && !(stop <= zoneBottom)) {
            // The row where it stops without ink: the first at most firstInkRow or zoneBottom
            // (here below `stop`, so its floor is an int).
            int limit = state.firstInkRow;
            if (zoneBottom > limit) limit = static_cast<int>(std::floor(zoneBottom));
            const int inkRow = state.page.lowestInkRow(sampleColumn, limit + 1, stop);
            stop = inkRow >= 0 ? inkRow : limit;
        }
        const int heightRows = y - stop;

        ++sampleCount;
        if (sampleCount < static_cast<int>(state.lineProfileRows.size()))
            state.lineProfileRows[sampleCount] = heightRows;
        if (sampleCount == 1) {
            lastMinimumRows = heightRows;
            lastMaximumRows = heightRows;
        } else {
            if (previousHeightRows <= heightRows && !seekingMaximum) {
                lastMinimumRows = previousHeightRows;
                report();
                seekingMaximum = true;
            }
            if (previousHeightRows >= heightRows && seekingMaximum) {
                lastMaximumRows = previousHeightRows;
                report();
                seekingMaximum = false;
            }
        }
        previousHeightRows = heightRows;
    }
}

}  // namespace scriptal
