// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/margins.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/random_matrix.h"

namespace scriptal {
namespace {

struct NoteCase {
    const char* what;
    double slope;
    int lastInkRow;
    std::vector<int> inkColumns;  // on the centre line
    int mg, md;
};

// Ink bounds columns 10..50; the median-zone centre line runs through row
// trunc(x * slope + 15) (upper front at 10.75, taken as row 10; centre 5 rows below it).
TEST(RecordLineMargins, FirstAndLastInkedColumnsOfTheCentreLine) {
    const NoteCase cases[] = {
        {"two letters", 0, 100, {20, 40}, 21, 39},
        {"ink at both bounds", 0, 100, {10, 50}, 11, 49},
        // The left walk stops before the last column, the right one before the first.
        {"ink at the last column only", 0, 100, {50}, 50, 49},
        {"ink at the first column only", 0, 100, {10}, 11, 10},
        {"no ink", 0, 100, {}, 50, 10},
        // Slope 0.25: column 21 lies on row 20 (20.25), column 45 on row 26 (26.25).
        {"slanted", 0.25, 100, {21, 45}, 22, 44},
        // 26.25 lies below the last ink line 26, so column 45 is not inked.
        {"slanted, below the bounds", 0.25, 26, {21, 45}, 22, 20},
    };
    for (const auto& c : cases) {
        auto s = std::make_unique<AnalysisState>();
        s->firstInkColumn = 10;
        s->lastInkColumn = 50;
        s->firstInkRow = 1;
        s->lastInkRow = c.lastInkRow;
        s->slopeRowsPerColumn = c.slope;
        s->upperFrontAtColumn0 = 10.75;
        for (int x : c.inkColumns) s->page.set(x, static_cast<int>(x * c.slope + 15));
        VariableState v;
        v.medianZoneOffsetRows = 5;
        recordLineMargins(*s, v, 20);
        EXPECT_EQ(v.leftMarginColumns[20], c.mg) << c.what;
        EXPECT_EQ(v.rightMarginColumns[20], c.md) << c.what;
        EXPECT_EQ(v.leftMarginColumns[19], 0) << c.what;
    }
}

// The margins as the plain walks find them, a cell at a time from each side.
std::pair<int, int> plainMargins(const AnalysisState& s, int offsetRows) {
    const double a = s.slopeRowsPerColumn;
    const int c = static_cast<int>(s.upperFrontAtColumn0) + offsetRows;
    const auto inked = [&](int x) {
        const double r = x * a + c;
        return s.firstInkRow <= r && r <= s.lastInkRow && s.page(x, static_cast<int>(r));
    };
    int left = s.firstInkColumn;
    while (!inked(left++) && left < s.lastInkColumn) {
    }
    int right = s.lastInkColumn;
    while (!inked(right--) && right > s.firstInkColumn) {
    }
    return {left, right};
}

// The margins read a word at a time match the plain walks over random sparse ink: ink bounds at
// the words' edges (columns 0, 63, 64, 639, 640) and beyond the matrix, centre lines level,
// sloped and leaving the ink's rows, bounds of one or two columns.
TEST(RecordLineMargins, MatchTheWalksCellByCell) {
    std::mt19937 random(13);
    const BitMatrix page = testing::randomMatrix(random, 90);
    const std::pair<int, int> columns[] = {{1, 640},   {0, 640},   {63, 64},   {64, 639},
                                           {100, 100}, {300, 301}, {600, 700}, {0, 63}};
    for (const auto& [first, last] : columns)
        for (const double slope : {0.0, 0.05, -0.3, 1.2})
            for (const double front : {3.5, 240.25, 470.0})
                for (const int lastRow : {480, 250, 600}) {
                    SCOPED_TRACE(::testing::Message()
                                 << first << ".." << last << " slope " << slope << " front "
                                 << front << " rows .." << lastRow);
                    auto s = std::make_unique<AnalysisState>();
                    s->page = page;
                    s->firstInkColumn = first;
                    s->lastInkColumn = last;
                    s->firstInkRow = 2;
                    s->lastInkRow = lastRow;
                    s->slopeRowsPerColumn = slope;
                    s->upperFrontAtColumn0 = front;
                    VariableState v;
                    v.medianZoneOffsetRows = 4;
                    recordLineMargins(*s, v, 3);
                    const auto [left, right] = plainMargins(*s, 4);
                    EXPECT_EQ(v.leftMarginColumns[3], left);
                    EXPECT_EQ(v.rightMarginColumns[3], right);
                }
}

struct MarginCase {
    const char* what;
    std::vector<int> columns;  // lines 1.. from the bottom of the page
    int cmg;
    bool regular;
};

TEST(JudgeMargins, ShapeOfTheLeftMarginAndRegularityOfTheRight) {
    std::vector<int> page(20, 40);  // 14 lines at 40 and 6 at 100: exactly 70 % within
    for (int i = 14; i < 20; ++i) page[i] = 100;
    std::vector<int> under(page);  // 13 lines within: 65 %
    under[13] = 100;
    const MarginCase cases[] = {
        {"steady", {40, 40, 41, 40, 40}, 0, true},
        {"small spread", {40, 41, 40, 42, 41}, 1, false},
        {"rising from the bottom", {10, 20, 30, 40, 50}, 3, false},
        {"falling from the bottom", {50, 40, 30, 20, 10}, 2, false},
        {"zigzag", {10, 30, 10, 30, 50}, 1, false},
        {"rising with a flat step", {10, 10, 30, 40, 50}, 3, false},
        {"70 % within", page, 0, true},
        {"65 % within", under, 3, false},
        {"a skipped line", {40, 40, 0, 40, 40}, 0, true},
        {"two skipped lines", {40, 0, 40, 0, 40}, 1, false},
        // Mean 85, sd 45: both lie on the limits, which count as within.
        {"two lines", {40, 130}, 0, true},
    };
    for (const auto& c : cases) {
        VariableState v;
        for (size_t i = 0; i < c.columns.size(); ++i) {
            v.leftMarginColumns[i + 1] = c.columns[i];
            v.rightMarginColumns[i + 1] = 600 - c.columns[i];
        }
        judgeMargins(v, static_cast<int>(c.columns.size()));
        EXPECT_EQ(v.leftMarginShape, c.cmg) << c.what;
        EXPECT_EQ(v.rightMarginRegular, c.regular) << c.what;
    }
}

TEST(JudgeMargins, OnlyTheTwentyLowestLinesCount) {
    // Irregular and narrowing down the page over the 20 lowest lines.
    VariableState v;
    for (int i = 1; i <= 20; ++i) {
        v.leftMarginColumns[i] = 10 * i;
        v.rightMarginColumns[i] = 600 - 10 * i;
    }
    judgeMargins(v, 25);
    EXPECT_EQ(v.leftMarginShape, 3);
    EXPECT_FALSE(v.rightMarginRegular);
}

}  // namespace
}  // namespace scriptal
