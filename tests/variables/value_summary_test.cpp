// SPDX-License-Identifier: GPL-3.0-or-later
// What the values a variable kept come to, in the unit written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "variables/value_summary.h"

namespace scriptal {
namespace {

// The summary of a variable's values in its unit: the mean, the median (of an even count, the
// mean of the two middle values), the population deviation; values that are not finite left out.
TEST(ValueSummary, MeanMedianAndDeviationInTheWrittenUnit) {
    const MeasuredUnit hundredthsMm{"mm", "", 0.01, {}, LimitsRule::AtMost};
    const MeasuredUnit percent{"%", "", 1, {}, LimitsRule::AtMost};
    struct Case {
        std::vector<double> values;
        const MeasuredUnit& unit;
        size_t count;
        double mean, median, sd;
    };
    const double infinite = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {{}, percent, 0, 0, 0, 0},
        {{7}, percent, 1, 7, 7, 0},
        {{250}, hundredthsMm, 1, 2.5, 2.5, 0},
        {{30, 10, 20}, hundredthsMm, 3, 0.2, 0.2, 0.081650},
        {{500, 100, 300}, hundredthsMm, 3, 3, 3, 1.632993},
        {{4, 1, 3, 2}, percent, 4, 2.5, 2.5, 1.118034},
        {{100, 400, 200, 300}, hundredthsMm, 4, 2.5, 2.5, 1.118034},
        {{1, 2, 100, 2}, percent, 4, 26.25, 2, 42.581539},
        {{10, 10, 10, 70}, hundredthsMm, 4, 0.25, 0.1, 0.259808},
        {{5, infinite, std::nan(""), 7}, percent, 2, 6, 6, 1},
        {{100, infinite, 300, std::nan("")}, hundredthsMm, 2, 2, 2, 1},
        {{-infinite, 3, 1}, percent, 2, 2, 2, 1},
        // Finite values whose sum is not: all kept.
        {{1e308, 1e308, -1e308}, percent, 3, infinite, infinite, infinite},
    };
    for (const Case& c : cases) {
        const ValueSummary s = summaryOf(c.values, c.unit);
        EXPECT_EQ(s.count, c.count) << c.values.size();
        EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.values.size();
        EXPECT_DOUBLE_EQ(s.median, c.median) << c.values.size();
        EXPECT_DOUBLE_EQ(s.sd, c.sd) << c.values.size();
    }
}

// Many whole values that repeat, as most kept values are, and values like them that are not
// all whole, or too spread, or whose middle is 0, and fractional values few and many: the
// median is the middle of the sorted values (of an even count, the mean of the two middle
// ones) whichever way it is found; a middle of 0 keeps the sign std::nth_element gives it.
TEST(ValueSummary, TheMedianOfManyValuesIsTheMiddleOfTheSortedValues) {
    const auto made = [](size_t n, auto value) {
        std::vector<double> values;
        for (size_t i = 0; i < n; ++i) values.push_back(value(static_cast<double>(i)));
        return values;
    };
    std::vector<double> lateFraction = made(200, [](double i) { return std::fmod(i * 7, 31); });
    lateFraction.back() = 12.5;
    std::vector<double> signedZeros = made(128, [](double i) { return std::fmod(i, 3) - 1; });
    signedZeros[5] = -0.0;
    // -10 to 10 by halves in no order, the one 0, 0.5 and -0.5 made 0 or -0.
    std::vector<double> zeroMiddle =
        made(41, [](double i) { return (std::fmod(i * 13, 41) - 20) / 2; });
    for (double& v : zeroMiddle)
        if (std::abs(v) <= 0.5) v = v < 0 ? 0.0 : -0.0;
    std::vector<double> evenZeroMiddle = zeroMiddle;
    evenZeroMiddle.push_back(-0.0);
    const std::vector<double> cases[] = {
        made(101, [](double i) { return std::fmod(i * 37, 7); }),
        made(100, [](double i) { return std::fmod(i * 37, 50) - 20; }),
        made(64, [](double) { return 5.0; }),
        made(65, [](double i) { return i * 3; }),
        made(300, [](double i) { return std::fmod(i * 13, 90) + 10; }),
        made(300, [](double i) { return std::fmod(i * 13, 90) / 4; }),
        made(129, [](double i) { return std::fmod(i, 5) - 2; }),
        lateFraction,
        signedZeros,
        // Not all whole, few and many, repeated and not, with a middle of 0 or -0.
        {0.5},
        {2.5, -1.5},
        {2.5, -1.5, 0.25},
        made(7, [](double i) { return 10 - i / 4; }),
        made(16, [](double i) { return std::fmod(i * 11, 17) / 3; }),
        made(17, [](double i) { return std::fmod(i * 11, 17) / 3; }),
        made(650, [](double i) { return std::fmod(i * 0.37, 2.5); }),
        made(651, [](double i) { return std::fmod(i, 3) / 2; }),
        made(300, [](double) { return 1.25; }),
        made(301, [](double i) { return i < 150 ? -0.75 : 0.5; }),
        made(200, [](double i) { return -i / 8; }),
        zeroMiddle,
        evenZeroMiddle,
    };
    const MeasuredUnit percent{"%", "", 1, {}, LimitsRule::AtMost};
    for (const std::vector<double>& values : cases) {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t half = sorted.size() / 2;
        const double middle =
            sorted.size() % 2 ? sorted[half] : (sorted[half] + sorted[half - 1]) / 2;
        std::vector<double> selected = values;
        std::nth_element(selected.begin(), selected.begin() + half, selected.end());
        double nth = selected[half];
        if (selected.size() % 2 == 0)
            nth = (nth + *std::max_element(selected.begin(), selected.begin() + half)) / 2;
        const ValueSummary s = summaryOf(values, percent);
        EXPECT_EQ(s.count, values.size());
        EXPECT_EQ(s.median, inUnit(middle, percent)) << values.size() << " " << values[0];
        EXPECT_EQ(std::signbit(s.median), std::signbit(inUnit(nth, percent))) << values.size();
    }
}

TEST(ValueSummary, RoundsToSixDecimals) {
    const MeasuredUnit tenths{"mm", "", 0.1, {}, LimitsRule::AtMost};
    EXPECT_DOUBLE_EQ(inUnit(13, tenths), 1.3);
    EXPECT_DOUBLE_EQ(inUnit(1.0 / 3, {"%", "", 1, {}, LimitsRule::AtMost}), 0.333333);
}

}  // namespace
}  // namespace scriptal
