// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/white_runs.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace scriptal {
namespace {

using Cell = std::pair<int, int>;  // (column, line)

struct Area {
    int firstInkColumn, lastInkColumn, firstInkRow, lastInkRow;
};

AnalysisState matrix(Area a, const std::vector<Cell>& ink) {
    AnalysisState s;
    s.firstInkColumn = a.firstInkColumn;
    s.lastInkColumn = a.lastInkColumn;
    s.firstInkRow = a.firstInkRow;
    s.lastInkRow = a.lastInkRow;
    for (const auto& [c, l] : ink) s.page.set(c, l);
    return s;
}

TEST(MeanVerticalWhiteRun, MeanWhiteRunOverEveryFifthColumnInsideTheInkArea) {
    struct Case {
        const char* name;
        Area area;
        std::vector<Cell> ink;
        int expected;
    };
    const std::vector<Case> cases = {
        // Column 2, lines 2..10: 3 white cells above the ink, 5 under it opening one run.
        {"one ink cell in a column", {1, 3, 1, 11}, {{2, 5}}, 8},
        // Columns 11, 16 and 21 on lines 2..11. Column 11: 9 white, 1 run; column 16: 8 white,
        // 2 runs; column 21: ink on the unsampled first and last lines and on line 11, 9 white
        // and no run; column 12 is not sampled. 26 / 3 truncates to 8.
        {"several columns, integer mean",
         {10, 22, 1, 12},
         {{11, 4}, {16, 3}, {16, 8}, {21, 1}, {21, 12}, {21, 11}, {12, 6}},
         8},
        {"two columns wide", {1, 2, 1, 11}, {{1, 5}, {2, 5}}, 0},
        {"two lines high", {1, 20, 1, 2}, {{2, 1}, {2, 2}, {7, 1}}, 0},
        {"no white stretch under ink", {1, 3, 1, 11}, {{2, 10}}, 0},
        {"no ink", {640, 0, 0, 0}, {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const AnalysisState s = matrix(k.area, k.ink);
        EXPECT_EQ(meanVerticalWhiteRunRows(s), k.expected);
    }
}

TEST(BandHoldsInk, FindsInkOnlyBetweenTheFrontAndTheBaseLineInsideTheInkArea) {
    struct Case {
        const char* name;
        Cell ink;
        double a, b, d;
        bool expected;
    };
    // Ink area: columns 5..15, lines 3..20.
    const std::vector<Case> cases = {
        {"inside a level band", {10, 12}, 0, 14, 10, true},
        {"on the top line", {10, 10}, 0, 14, 10, true},
        {"on the bottom line", {10, 14}, 0, 14, 10, true},
        {"one line above", {10, 9}, 0, 14, 10, false},
        {"one line below", {10, 15}, 0, 14, 10, false},
        {"top truncated to line 9", {10, 9}, 0, 14.9, 9.9, true},
        {"bottom truncated to line 14", {10, 15}, 0, 14.9, 9.9, false},
        {"above the first ink line", {10, 2}, 0, 10, 0, false},
        {"on the first ink line", {10, 3}, 0, 10, 0, true},
        {"below the last ink line", {10, 21}, 0, 30, 15, false},
        {"top below the base line", {10, 12}, 0, 10, 14, false},
        {"left of the ink area", {4, 12}, 0, 14, 10, false},
        {"right of the ink area", {16, 12}, 0, 14, 10, false},
        // At column 14 the band covers lines 12..14, at column 6 lines 8..10.
        {"sloped band, right end", {14, 13}, 0.5, 7, 5, true},
        {"sloped band, under its left end", {6, 11}, 0.5, 7, 5, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const AnalysisState s = matrix({5, 15, 3, 20}, {k.ink});
        EXPECT_EQ(bandHoldsInk(s, k.a, k.b, k.d), k.expected);
    }
}

}  // namespace
}  // namespace scriptal
