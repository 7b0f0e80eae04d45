// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/variable_table.h"

#include <gtest/gtest.h>

#include <numeric>

namespace scriptal {
namespace {

// Checks the counting table, the reset between runs and the class rules against results worked out
// by hand. Counts go in by variable and class, and the tests then read the raw tallies or, after
// toPercentages, the shares. Slot 0 of a variable's row is unused, so the helper adds from class 1
// up. The class rules are plain functions of a number, tried on both sides of their limits.
int sum(const VariableTable& t, int v) {
    return std::accumulate(t.byClass[v].begin() + 1, t.byClass[v].end(), 0);
}

TEST(VariableTable, CountingKeepsTheCountEqualToTheClassSum) {
    VariableTable t;
    t.count(3, 1);
    t.count(3, 7);
    t.count(3, 7);
    EXPECT_EQ(t.measurementCount[3], 3);
    EXPECT_EQ(sum(t, 3), t.measurementCount[3]);
    t.addClass(11, 2);  // the run counted the measurement itself
    EXPECT_EQ(t.measurementCount[11], 0);
    EXPECT_EQ(t.byClass[11][2], 1);
}

// Each share is cut to a whole number by itself: 2 of 3 gives 66 and 1 of 3 gives 33, so a row may
// total 99 instead of 100.
TEST(VariableTable, PercentagesRoundDown) {
    VariableTable t;
    t.count(1, 1);
    t.count(1, 1);
    t.count(1, 2);
    t.count(2, 5);
    t.toPercentages();
    EXPECT_EQ(t.byClass[1][1], 66);
    EXPECT_EQ(t.byClass[1][2], 33);
    EXPECT_EQ(sum(t, 1), 99);
    EXPECT_EQ(t.byClass[2][5], 100);
    EXPECT_EQ(sum(t, 2), 100);
    for (int v : {7, 13})
        for (int c = 1; c <= 7; ++c) EXPECT_EQ(t.byClass[v][c], 0);
}

// addClass leaves the measurement count at 0, so there is no total to divide by and the tally of 1
// must come through unchanged.
TEST(VariableTable, AVariableWithoutMeasurementKeepsItsClassCounts) {
    VariableTable t;
    t.addClass(12, 4);
    t.toPercentages();
    EXPECT_EQ(t.byClass[12][4], 1);
}

TEST(VariableState, ResetForRunClearsTablesAndMargins) {
    VariableState v;
    v.table.count(5, 5);
    v.leftMarginColumns[3] = 40;
    v.leftMarginShape = 2;
    // The resting value is true, so the test sets false to make the reset visible.
    v.rightMarginRegular = false;
    v.resetForRun();
    EXPECT_EQ(v.table.measurementCount[5], 0);
    EXPECT_EQ(v.table.byClass[5][5], 0);
    EXPECT_EQ(v.leftMarginColumns[3], 0);
    EXPECT_EQ(v.leftMarginShape, 0);
    EXPECT_TRUE(v.rightMarginRegular);
}

struct BandCase {
    int64_t a, b;
    int descending, ascending;
};

// The band is the percentage divided by 14, rounded down and held at 6; descending gives 7 minus
// the band, ascending 1 plus it.
TEST(ClassRules, BandsOf14Percent) {
    const BandCase cases[] = {
        {0, 5, 7, 1},     // 0 %
        {13, 100, 7, 1},  // 13 %
        {14, 100, 6, 2},  // 14 %
        {2, 3, 3, 5},     // 66.7 %: floor 4
        {84, 100, 1, 7},  // 84 % and above reach the ends
        {5, 5, 1, 7},     // 100 %, clamped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(descendingBands14(c.a, c.b), c.descending) << c.a << "/" << c.b;
        EXPECT_EQ(ascendingBands14(c.a, c.b), c.ascending) << c.a << "/" << c.b;
    }
}

TEST(ClassRules, AngleBandsAndCounts) {
    // Bands are 12 degrees wide: 45 / 12 gives 3, hence class 7 - 3 = 4, while 89 would give band
    // 7 and is held at class 1.
    const std::pair<int, int> angles[] = {{0, 7},  {11, 7}, {12, 6}, {45, 4},
                                          {71, 2}, {72, 1}, {89, 1}};
    for (auto [angle, cls] : angles) EXPECT_EQ(angleBands12(angle), cls) << angle;
    EXPECT_EQ(countClass(1), 7);
    EXPECT_EQ(countClass(2), 6);
    EXPECT_EQ(countClass(7), 1);
    EXPECT_EQ(countClass(40), 1);
}

TEST(ClassRules, ThresholdTablesAtTheirBounds) {
    // Limits differ in which side they fall on: 10, 100, 125 and 150 still belong to the lower
    // class, but 50 and 75 already open the next.
    const std::pair<int64_t, int> ratio[] = {{-5, 1},  {10, 1},  {11, 2},  {49, 2},   {50, 3},
                                             {74, 3},  {75, 4},  {100, 4}, {101, 5},  {125, 5},
                                             {126, 6}, {150, 6}, {151, 7}, {40000, 7}};
    for (auto [v, c] : ratio) EXPECT_EQ(classOfLengthRatio(v), c) << v;
    const std::pair<int64_t, int> v16[] = {{25, 1}, {26, 2}, {50, 2}, {51, 3}, {151, 7}};
    for (auto [v, c] : v16) EXPECT_EQ(classOfLetterLength(v), c) << v;
    // Here the class falls as the value grows, and a limit belongs to the wider spacing's class:
    // 500 is class 1, 499 class 2. Negative values land in class 7.
    const std::pair<int64_t, int> v20[] = {{900, 1}, {500, 1}, {499, 2}, {400, 2}, {300, 3},
                                           {299, 4}, {200, 4}, {199, 5}, {150, 5}, {149, 6},
                                           {130, 6}, {129, 7}, {-3, 7}};
    for (auto [v, c] : v20) EXPECT_EQ(classOfWordSpacing(v), c) << v;
}

}  // namespace
}  // namespace scriptal
