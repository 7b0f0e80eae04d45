// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/line_detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/random_matrix.h"

namespace scriptal {
namespace {

using Cell = std::pair<int, int>;  // (column, line)

struct Area {
    int firstInkColumn, lastInkColumn, firstInkRow, lastInkRow;
};

AnalysisState matrix(Area a, int meanWhiteRunRows, const std::vector<Cell>& ink) {
    AnalysisState s;
    s.firstInkColumn = a.firstInkColumn;
    s.lastInkColumn = a.lastInkColumn;
    s.firstInkRow = a.firstInkRow;
    s.lastInkRow = a.lastInkRow;
    s.meanWhiteRunRows = meanWhiteRunRows;
    for (const auto& [c, l] : ink) s.page.set(c, l);
    return s;
}

std::vector<int> profile(const AnalysisState& s, int k) {
    return std::vector<int>(s.lineProfileRows.begin() + 1, s.lineProfileRows.begin() + 1 + k);
}

// ---- Base line ----------------------------------------------------------------------------

struct AngleCase {
    const char* name;
    Area area;
    std::vector<Cell> ink;
    double a, d;
    std::vector<int> walks;  // lineProfileRows(1..k)
    bool fits;
    double slope, rowAtColumn0;
    int meanWhiteRunRows = 7;
};

TEST(FitBaseLine, FitsTheBaseLineThroughTheWalksBelowTheirMean) {
    // meanWhiteRunRows = 7 unless said: walks go at most 11.2 rows up, so a walk from row 30 that
    // meets no ink ends on row 18.
    const Area page = {1, 41, 1, 30};
    const std::vector<AngleCase> cases = {
        // First line: slope 0 from the last ink line; the walk starts above line 30, so the ink
        // at (6, 30) is not met, and the gap at column 21 ends above the mean.
        {"level line",
         page,
         {{1, 25},
          {6, 25},
          {6, 30},
          {11, 25},
          {16, 25},
          {21, 10},
          {26, 25},
          {31, 25},
          {36, 25},
          {41, 25}},
         0,
         30,
         {25, 25, 25, 25, 18, 25, 25, 25, 25},
         true,
         0,
         25},
        // Lines 20..28, one line lower every 5 columns; mean 24, fit through lines 25..28.
        {"sloped line",
         page,
         {{1, 20}, {6, 21}, {11, 22}, {16, 23}, {21, 24}, {26, 25}, {31, 26}, {36, 27}, {41, 28}},
         0,
         30,
         {20, 21, 22, 23, 24, 25, 26, 27, 28},
         true,
         0.2,
         28 - 41 * 0.2},
        // Lowest line 26 in columns 1 and 16: the first keeps it.
        {"tie for the lowest point",
         {1, 21, 1, 30},
         {{1, 26}, {6, 24}, {11, 25}, {16, 26}},
         0,
         30,
         {26, 24, 25, 26, 18},
         true,
         0.02,
         26 - 0.02},
        {"two points in distinct columns",
         {1, 11, 1, 30},
         {{1, 25}, {6, 26}},
         0,
         30,
         {25, 26, 18},
         true,
         0.2,
         26 - 6 * 0.2},
        // Reference line 0.5 * c + 20: column 1 starts at line 20, columns 26.. lie below
        // line 30 and take no part (the ink at (26, 29) is never met).
        {"sloped reference",
         page,
         {{1, 17}, {6, 20}, {11, 22}, {16, 25}, {21, 27}, {26, 29}},
         0.5,
         20,
         {17, 20, 22, 25, 27},
         true,
         0.4,
         27 - 21 * 0.4},
        // 1.6 * 5 = 8 lines exactly: the walk in the gap ends 9 lines up.
        {"whole number of lines as limit",
         {1, 11, 1, 30},
         {{1, 25}, {6, 26}},
         0,
         30,
         {25, 26, 21},
         true,
         0.2,
         26 - 6 * 0.2,
         5},
        {"one point below the mean", {1, 11, 1, 30}, {{1, 25}}, 0, 30, {25, 18, 18}, false, 0, 0},
        {"every walk ends on the same line", {1, 11, 1, 30}, {}, 0, 30, {18, 18, 18}, false, 0, 0},
        {"no column takes part", page, {{1, 25}}, 0, 31, {}, false, 0, 0},
    };
    for (const AngleCase& k : cases) {
        SCOPED_TRACE(k.name);
        AnalysisState s = matrix(k.area, k.meanWhiteRunRows, k.ink);
        const std::optional<StraightLine> line = fitBaseLine(s, {k.a, k.d});
        EXPECT_EQ(profile(s, static_cast<int>(k.walks.size())), k.walks);
        EXPECT_EQ(line.has_value(), k.fits);
        if (line) {
            EXPECT_DOUBLE_EQ(line->slopeRowsPerColumn, k.slope);
            EXPECT_DOUBLE_EQ(line->rowAtColumn0, k.rowAtColumn0);
        }
    }
}

// The base line fitted as first written: each walk up its column cell by cell, the fit's
// points found again column by column.
std::optional<StraightLine> plainBaseLine(AnalysisState& s, const StraightLine& reference) {
    const double limit = 1.6 * s.meanWhiteRunRows;
    std::vector<std::pair<int, int>> walks;  // column, row
    int lowestRow = 0, lowestColumn = 0;
    int64_t rowSum = 0;
    for (int c = s.firstInkColumn; c <= s.lastInkColumn; c += 5) {
        const double start = std::trunc(c * reference.slopeRowsPerColumn + reference.rowAtColumn0);
        if (start < s.firstInkRow || start > s.lastInkRow) continue;
        const int startRow = static_cast<int>(start);
        int stop = std::min(startRow - 1, s.firstInkRow);
        if (limit < 1e9)
            stop = std::max(stop,
                            startRow - (limit < 0 ? 1 : static_cast<int>(std::floor(limit)) + 1));
        int y = stop;
        for (int r = startRow - 1; r > stop; --r)
            if (s.page(c, r)) {
                y = r;
                break;
            }
        walks.emplace_back(c, y);
        rowSum += y;
        if (y > lowestRow) {
            lowestRow = y;
            lowestColumn = c;
        }
    }
    if (walks.empty()) return std::nullopt;
    const int64_t mean = rowSum / static_cast<int64_t>(walks.size());
    int64_t n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [c, y] : walks) {
        if (y <= mean) continue;
        ++n;
        sx += c;
        sy += y;
        sxx += int64_t{c} * c;
        sxy += int64_t{c} * y;
    }
    const int64_t den = n * sxx - sx * sx;
    if (den == 0) return std::nullopt;
    const double slope = static_cast<double>(n * sxy - sy * sx) / static_cast<double>(den);
    return StraightLine{slope, lowestRow - lowestColumn * slope};
}

// The fit gives the plain fit's line and walks over random ink, for references inside the ink's
// rows and leaving them at one end or both (their columns skipped), ink areas at the matrix's
// edges and beyond them.
TEST(FitBaseLine, MatchesThePlainFit) {
    std::mt19937 random(9);
    const BitMatrix page = testing::randomMatrix(random, 6);
    const Area areas[] = {
        {1, 640, 1, 480}, {60, 70, 100, 300}, {0, 700, 0, 520}, {300, 639, 5, 470}};
    const StraightLine references[] = {
        {0, 240.5}, {0.3, 20}, {-0.4, 400}, {0.02, 479.5}, {1.5, -100}};
    for (const Area& a : areas)
        for (const StraightLine& r : references)
            for (const int whiteRun : {0, 7, 40}) {
                SCOPED_TRACE(::testing::Message() << a.firstInkColumn << ".." << a.lastInkColumn
                                                  << " reference " << r.slopeRowsPerColumn << " "
                                                  << r.rowAtColumn0 << " run " << whiteRun);
                AnalysisState s = matrix(a, whiteRun, {});
                s.page = page;
                AnalysisState plainState = s;
                const std::optional<StraightLine> fit = fitBaseLine(s, r);
                const std::optional<StraightLine> plain = plainBaseLine(plainState, r);
                ASSERT_EQ(fit.has_value(), plain.has_value());
                if (fit) {
                    EXPECT_EQ(fit->slopeRowsPerColumn, plain->slopeRowsPerColumn);
                    EXPECT_EQ(fit->rowAtColumn0, plain->rowAtColumn0);
                }
            }
}

TEST(FitBaseLine, WalksStopAtTheFirstInkLineAndTheProfileGrowsWithTheInkWidth) {
    // 200 sampled columns, most of them beyond the matrix (white); the walks stop on row 22,
    // the first ink row, before their limit.
    AnalysisState s = matrix({1, 1000, 22, 30}, 7, {{1, 25}, {6, 25}, {11, 21}});
    const std::optional<StraightLine> line = fitBaseLine(s, {0, 30});
    ASSERT_GE(s.lineProfileRows.size(), 201u);
    std::vector<int> expected(200, 22);
    expected[0] = expected[1] = 25;
    EXPECT_EQ(profile(s, 200), expected);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->slopeRowsPerColumn, 0);
    EXPECT_EQ(line->rowAtColumn0, 25);
}

// ---- Upper front --------------------------------------------------------------------------

// A text line on base line 50: ten strokes of the median zone (lines 42..50) in the even
// columns 2..20 and two ascenders (lines 30..50) in columns 22 and 24.
std::vector<Cell> textLine() {
    std::vector<Cell> ink;
    for (int c = 2; c <= 20; c += 2)
        for (int l = 42; l <= 50; ++l) ink.emplace_back(c, l);
    for (int c : {22, 24})
        for (int l = 30; l <= 50; ++l) ink.emplace_back(c, l);
    return ink;
}

// Fourteen descenders of the text line above, lines 30..36, in columns 31..57.
std::vector<Cell> withDescendersAbove() {
    std::vector<Cell> ink = textLine();
    for (int c = 31; c <= 57; c += 2)
        for (int l = 30; l <= 36; ++l) ink.emplace_back(c, l);
    return ink;
}

TEST(FindUpperFront, ProbesUpThroughTheMedianZoneAndTheAscenders) {
    struct Case {
        const char* name;
        std::vector<Cell> ink;
        int firstInkRow;
        int meanWhiteRunRows;
        double b;
        double front;
        bool end;
        int runsMax;
    };
    const std::vector<Case> cases = {
        // Probes 50, 47 cross 12; 44 crosses 12, 41 only 2: phase 1 ends at 38. Phase 2: 38, 35
        // cross 2; 32 crosses 2, 29 none: ends at 26.
        {"median zone then ascenders", textLine(), 10, 20, 50, 32, false, 12},
        // Phase 2: 38 crosses 2, 35 crosses 16 (the line above): ends at 32. Its probes do not
        // enter the run count.
        {"strokes of the line above", withDescendersAbove(), 10, 20, 50, 35, false, 12},
        // 1.6 * 3 = 4.8 lines: each phase ends after one step, at 44 and at 38.
        {"search limit", textLine(), 10, 3, 50, 41, false, 12},
        // 1.6 * 10 = 16 lines, counted in phase 2 from its own start at 38.
        {"search limit of each phase", textLine(), 10, 10, 50, 32, false, 12},
        // Line 52 holds no ink: phase 1 ends at once, 6 lines up, and phase 2 is skipped.
        {"first probe crosses nothing", textLine(), 10, 20, 52, 46, false, 12},
        {"phase 1 reaches the first ink line", textLine(), 46, 20, 50, 44, true, 12},
        {"phase 2 reaches the first ink line", textLine(), 28, 20, 50, 32, true, 12},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnalysisState s = matrix({1, 60, k.firstInkRow, 60}, k.meanWhiteRunRows, k.ink);
        s.lineMostInkRuns = 99;
        const UpperFront front = findUpperFront(s, {0, k.b});
        EXPECT_DOUBLE_EQ(front.rowAtColumn0, k.front);
        EXPECT_EQ(front.pageTopReached, k.end);
        EXPECT_EQ(s.lineMostInkRuns, k.runsMax);
    }
}

TEST(FindUpperFront, AProbeCountsInkRunsOnlyWhereItLiesInsideTheInkArea) {
    // Each probe line b crosses the cells below; the probe 3 lines up crosses nothing, so the
    // search stops at once and lineMostInkRuns holds the runs of the first probe.
    struct Case {
        const char* name;
        std::vector<Cell> ink;
        double a, b;
        int runs;
    };
    // Ink area: columns 1..10, lines 5..22.
    const std::vector<Case> cases = {
        {"adjacent cells make one run", {{1, 20}, {2, 20}, {5, 20}, {10, 20}}, 0, 20, 3},
        // Line c + 15 passes line 22 after column 7: (8, 23) and (10, 25) are not looked at.
        {"cells beyond the last ink line", {{3, 18}, {8, 23}, {10, 25}}, 1, 15, 1},
        // 22.5 lies below line 22 although its cell is line 22.
        {"bounds compared as reals", {{4, 22}}, 0, 22.5, 0},
        // Cells trunc(0.5 * c + 10): line 10 at column 1, 11 at columns 2 and 3, 13 at column 6.
        {"sloped probe", {{1, 10}, {3, 11}, {6, 13}, {4, 13}}, 0.5, 10, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnalysisState s = matrix({1, 10, 5, 22}, 20, k.ink);
        const UpperFront front = findUpperFront(s, {k.a, k.b});
        EXPECT_EQ(s.lineMostInkRuns, k.runs);
        EXPECT_DOUBLE_EQ(front.rowAtColumn0, k.b - 6);
    }
}

}  // namespace
}  // namespace scriptal
