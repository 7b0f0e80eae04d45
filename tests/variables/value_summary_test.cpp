// SPDX-License-Identifier: GPL-3.0-or-later
// What the values a variable kept come to, in the unit written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    };
    for (const Case& c : cases) {
        const ValueSummary s = summaryOf(c.values, c.unit);
        EXPECT_EQ(s.count, c.count) << c.values.size();
        EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.values.size();
        EXPECT_DOUBLE_EQ(s.median, c.median) << c.values.size();
        EXPECT_DOUBLE_EQ(s.sd, c.sd) << c.values.size();
    }
}

TEST(ValueSummary, RoundsToSixDecimals) {
    const MeasuredUnit tenths{"mm", "", 0.1, {}, LimitsRule::AtMost};
    EXPECT_DOUBLE_EQ(inUnit(13, tenths), 1.3);
    EXPECT_DOUBLE_EQ(inUnit(1.0 / 3, {"%", "", 1, {}, LimitsRule::AtMost}), 0.333333);
}

}  // namespace
}  // namespace scriptal
