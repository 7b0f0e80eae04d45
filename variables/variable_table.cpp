// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/variable_table.h"

#include <cmath>

namespace scriptal {

void VariableTable::toPercentages() {
    for (int v = 1; v <= kVariables; ++v) {
        // A variable without measurements is skipped, which avoids dividing by zero and leaves its
        // class counts as they are.
        if (measurementCount[v] == 0) continue;
        for (int c = 1; c <= kClasses; ++c) {
            const int32_t product = byClass[v][c] * 100;
            // Rounding down means a row can total less than 100: three classes with one
            // measurement each become 33, 33 and 33.
            byClass[v][c] = static_cast<int32_t>(
                std::floor(static_cast<double>(product) / measurementCount[v]));
        }
    }
}

Spread spreadOf(const int* values, int n) {
    double sum = 0;
    double sumSquares = 0;
    for (int i = 1; i <= n; ++i) {
        sum += values[i];
        sumSquares += static_cast<double>(values[i]) * values[i];
    }
    Spread s;
    s.mean = sum / n;
    // Mean of the squares less the square of the mean: 2 and 4 give 10 - 9, so sd is 1.
    s.sd = std::sqrt(sumSquares / n - s.mean * s.mean);
    return s;
}

void VariableState::resetForRun() {
    // This also turns keepsValues off, so a run must set it after this reset.
    table.clear();
    leftMarginColumns = {};
    rightMarginColumns = {};
    leftMarginShape = 0;
    rightMarginRegular = true;
}

// b must not be 0. For 50 of 100, q is 3.57, giving class 4.
int descendingBands14(int64_t a, int64_t b) {
    const double q = static_cast<double>(100 * a) / static_cast<double>(14 * b);
    return clampClass(static_cast<int64_t>(7 - std::floor(q)));
}

int ascendingBands14(int64_t a, int64_t b) {
    const double q = static_cast<double>(100 * a) / static_cast<double>(14 * b);
    return clampClass(static_cast<int64_t>(std::floor(q) + 1));
}

int ascendingBands14Real(int64_t a, double b) {
    const double q = static_cast<double>(100 * a) / (b * 14);
    // truncateReal keeps a zero b defined: a positive a ends in class 7, 0 / 0 in class 1.
    return clampClass(truncateReal(std::floor(q) + 1));
}

int angleBands12(int angle) {
    return clampClass(static_cast<int64_t>(7 - std::floor(angle / 12.0)));
}

int classOfLengthRatio(int64_t v) {
    return risingThresholds(v, {10, 49, 74, 100, 125, 150});
}
int classOfLetterLength(int64_t v) {
    return risingThresholds(v, {25, 50, 75, 100, 125, 150});
}
// A value on a bound takes the lower class: 200 gives 4, 199 gives 5.
int classOfWordSpacing(int64_t v) {
    return fallingThresholds(v, {500, 400, 300, 200, 150, 130});
}

}  // namespace scriptal
