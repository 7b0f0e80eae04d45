// SPDX-License-Identifier: GPL-3.0-or-later
// What the values a variable kept come to, in the unit written.
#include <gtest/gtest.h>

#include "variables/value_summary.h"

namespace scriptal {
namespace {

TEST(ValueSummary, GivesMeanMedianAndSpreadInTheUnitWritten) {
    const MeasuredUnit hundredthsOfMm{"mm", "", 0.01, {}, LimitsRule::AtMost};
    const struct {
        std::vector<double> kept;
        size_t count;
        double mean, median, sd;
    } cases[] = {
        {{}, 0, 0, 0, 0},
        {{250}, 1, 2.5, 2.5, 0},
        // An even count: the median is the mean of the two middle values.
        {{100, 400, 200, 300}, 4, 2.5, 2.5, 1.118034},
        {{10, 10, 10, 70}, 4, 0.25, 0.1, 0.259808},
        {{500, 100, 300}, 3, 3, 3, 1.632993},
    };
    for (const auto& c : cases) {
        const ValueSummary s = summaryOf(c.kept, hundredthsOfMm);
        EXPECT_EQ(s.count, c.count);
        EXPECT_DOUBLE_EQ(s.mean, c.mean);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.sd, c.sd);
    }
}

TEST(ValueSummary, RoundsToSixDecimals) {
    const MeasuredUnit tenths{"mm", "", 0.1, {}, LimitsRule::AtMost};
    EXPECT_DOUBLE_EQ(inUnit(13, tenths), 1.3);
    EXPECT_DOUBLE_EQ(inUnit(1.0 / 3, {"%", "", 1, {}, LimitsRule::AtMost}), 0.333333);
}

}  // namespace
}  // namespace scriptal
