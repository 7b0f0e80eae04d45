// SPDX-License-Identifier: GPL-3.0-or-later
// The variable table: for each of the 20 graphological variables, the measurements counted
// in each of its 7 classes (percentages after the run), and the results that only the
// classifiers write (median zone, widest inner gap, margins).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace scriptal {

constexpr int kVariables = 20;
constexpr int kClasses = 7;

struct VariableTable {
    // Measurements by variable 1..20 and class 1..7; index 0 unused in both.
    std::array<std::array<int32_t, kClasses + 1>, kVariables + 1> byClass{};
    // Measurements taken of each variable 1..20 in the run.
    std::array<int32_t, kVariables + 1> measurementCount{};
    // The value each measurement's class rule read, by variable 1..20, in the unit of its class
    // limits (measuredUnits in variables/variable_names.h). Variables 10 and 14 keep none: their
    // rules read a pattern of breaks and a pair of values.
    std::array<std::vector<double>, kVariables + 1> values;
    bool keepsValues = false;  // set by the run from AnalysisOptions::keepMeasuredValues
    // Kept with the values: the lengths the rules of variables 16 and 20 divide, px: each letter
    // segment's length along the line and the white gap, columns, that ends each word.
    std::vector<double> letterLengthsPx, wordGapsPx;

    void clear() { *this = VariableTable{}; }
    // Counts one measurement of variable v in class c: measurementCount(v) + 1 and byClass(v, c)
    // + 1.
    void count(int v, int c) {
        ++measurementCount[v];
        ++byClass[v][c];
    }
    // Adds to the class only (the run has already counted the measurement).
    void addClass(int v, int c) { ++byClass[v][c]; }
    // Keeps the value a class rule read for one measurement of variable v.
    void keep(int v, double value) {
        if (keepsValues) values[static_cast<size_t>(v)].push_back(value);
    }
    // Room for `more` values of variable v at once: a scan that keeps many grows its list
    // once, to at least twice its room, rather than value by value.
    void reserveValues(int v, size_t more) {
        if (!keepsValues) return;
        std::vector<double>& kept = values[static_cast<size_t>(v)];
        if (kept.size() + more > kept.capacity())
            kept.reserve(std::max(kept.size() + more, 2 * kept.capacity()));
    }
    void keepLength(std::vector<double>& lengths, double px) {
        if (keepsValues) lengths.push_back(px);
    }
    // The closing conversion: each class count becomes floor(100 * count / measurementCount(v)).
    void toPercentages();
};

// The classifiers' share of the run: the variable table, the current line's median zone, and
// the margins of the lowest 20 text lines.
struct VariableState {
    VariableTable table;
    int medianZoneHeightRows = 0;  // rows: median-zone height of the current text line
    int medianZoneOffsetRows = 0;  // rows: median-zone centre offset below the upper front
    // columns: widest white gap along the median-zone centre line
    int widestCentreLineGapColumns = 0;
    int medianZoneScanColumn = 0;  // column counter of the median-zone scan
    // The run lengths of the current pair, entries 1 and 2, 1/100 mm.
    std::array<double, 3> runPairLengthsHundredthsMm{};
    // The left and right margin columns of text lines 1..20, from the bottom.
    std::array<int, 21> leftMarginColumns{}, rightMarginColumns{};
    uint8_t leftMarginShape = 0;     // left margin: 0 regular .. 3 narrowing
    bool rightMarginRegular = true;  // right margin regular

    // Start of a run: table and margins cleared.
    void resetForRun();
};

// Mean and standard deviation of values[1..n], in reals (the population deviation).
struct Spread {
    double mean = 0;
    double sd = 0;
};
Spread spreadOf(const int* values, int n);

// ---- Class rules ----

// Raises a class below 1 to 1 and lowers one above 7 to 7.
constexpr int clampClass(int64_t c) {
    return c < 1 ? 1 : c > 7 ? 7 : static_cast<int>(c);
}

// Descending bands of 14 %: truncate(7 - floor(100 a / (14 b))), clamped (variables 4, 9).
int descendingBands14(int64_t a, int64_t b);
// Ascending bands of 14 %: truncate(floor(100 a / (14 b)) + 1), clamped (variables 3, 12).
int ascendingBands14(int64_t a, int64_t b);
// The same with a real denominator b: floor(100 a / (b * 14)) + 1, clamped (variable 12, whose
// b is the height of the text line in rows, baseLineAtColumn0 - upperFrontAtColumn0 + 1).
int ascendingBands14Real(int64_t a, double b);

// A real made an integer by truncation toward zero. Values beyond +-2^62 saturate and NaN
// gives 0, so that a measurement from a degenerate line is still a defined integer.
inline int64_t truncateReal(double x) {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (std::fabs(x) < kLimit) [[likely]]
        return static_cast<int64_t>(x);
    if (x != x) return 0;
    return x > 0 ? int64_t{1} << 62 : -(int64_t{1} << 62);
}
// Angle bands of 12 degrees: truncate(7 - floor(angle / 12)), clamped (variable 5).
int angleBands12(int angle);
// A count: 8 - min(count, 7) (variable 6).
constexpr int countClass(int count) {
    return 8 - (count < 7 ? count : 7);
}

// A threshold table: class k for values up to bounds[k-1] (k = 1..6), class 7 above,
// for tables that rise with the class (bounds in rising order, as every table here is). The
// class is 1 + the bounds below the value, counted without a branch: a branch per bound would
// be mispredicted for about every other stroke.
constexpr int risingThresholds(int64_t v, const std::array<int, 6>& upTo) {
    int c = 1;
    for (const int bound : upTo) c += v > bound;
    return c;
}
// Class 1 for values from bounds[0] up, class 2 from bounds[1] ... class 7 below bounds[5],
// for tables that fall with the class (bounds in falling order).
constexpr int fallingThresholds(int64_t v, const std::array<int, 6>& from) {
    int c = 1;
    for (const int bound : from) c += v < bound;
    return c;
}

// The class tables of the variables that share them.
int classOfLengthRatio(int64_t v);   // 10 / 49 / 74 / 100 / 125 / 150 (variables 8, 17)
int classOfLetterLength(int64_t v);  // 25 / 50 / 75 / 100 / 125 / 150
int classOfWordSpacing(int64_t v);   // 500 / 400 / 300 / 200 / 150 / 130, falling

}  // namespace scriptal
