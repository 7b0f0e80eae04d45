// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/median_zone_and_strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "platform/headless_desktop.h"
#include "shell/analysis_command.h"
#include "tests/support/line_state.h"

namespace scriptal {
namespace {

struct Span {
    int from, to;  // columns, both included
};

struct MedianZoneScan : ::testing::Test {
    AnalysisState s;
    VariableState v;
    MedianZoneRoom room;
    PictureScale pictureScale;
    HeadlessDesktop desktop;
    DesktopFeedback feedback{desktop, 0, false, false};

    MedianZoneScan() {
        s.firstInkColumn = 1;
        s.lastInkColumn = 60;
        s.firstInkRow = 1;
        s.lastInkRow = 40;
        s.lineMostInkRuns = 100;
        scale(10, 1000);             // 0.1 mm per px: a run of n px is 10 n hundredths of a mm
        v.medianZoneHeightRows = 7;  // left by a previous line
        v.medianZoneOffsetRows = 9;
        desktop.recordDrawing = true;
    }
    void scale(double cm, int px) { pictureScale = {cm, px}; }
    // A level band of the single row `row`: the column phase then has no row to go down.
    void singleRow(int row) {
        s.upperFrontAtColumn0 = row;
        s.baseLineAtColumn0 = row;
    }
    void ink(int row, std::initializer_list<Span> spans) {
        for (const Span& sp : spans)
            for (int c = sp.from; c <= sp.to; ++c) s.page.set(c, row);
    }
    // Runs of the given lengths (px) on `row`, from column 5, five white columns apart.
    void runsOfLength(int row, const std::vector<int>& lengths) {
        int c = 5;
        for (int n : lengths) {
            ink(row, {{c, c + n - 1}});
            c += n + 5;
        }
    }
    void scan() { scanMedianZoneAndStrokes(s, v, pictureScale, feedback, room); }

    int count(int var, int cls) const { return v.table.byClass[var][cls]; }
    int measured(int var) const { return v.table.measurementCount[var]; }
    int classSum(int var) const {
        return std::accumulate(v.table.byClass[var].begin() + 1, v.table.byClass[var].end(), 0);
    }
    void expectTablesConsistent() const {
        EXPECT_EQ(measured(2), measured(1));
        for (int var : {1, 2, 4}) EXPECT_EQ(classSum(var), measured(var)) << "variable " << var;
    }
};

TEST_F(MedianZoneScan, Variable4FromTheShortGapsOfARow) {
    struct Case {
        std::vector<Span> spans;
        int cls;  // 0: no measurement
    };
    const Case cases[] = {
        {{{10, 12}}, 1},                      // single run
        {{{3, 4}}, 1},                        // white before the first run is no gap
        {{{10, 12}, {15, 16}, {30, 31}}, 3},  // gaps 2 and 13: T 3, S 1
        {{{10, 11}, {15, 16}}, 4},            // gap 3
        {{{10, 10}, {13, 13}}, 4},            // gap 2
        {{{10, 10}, {15, 15}}, 1},            // gap 4
        {{{10, 10}, {12, 12}}, 1},            // gap 1
        {{{10, 10}, {13, 13}, {16, 16}, {19, 19}, {22, 22}}, 6},
        {{{10, 10}, {13, 13}, {16, 16}, {19, 19}, {22, 22}, {25, 25}, {28, 28}, {31, 31}}, 7},
        {{}, 0},  // no ink: no measurement
    };
    int i = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(i++);
        s.page.clear();
        v = VariableState{};
        singleRow(10);
        for (const Span& sp : k.spans) ink(10, {sp});
        scan();
        EXPECT_EQ(measured(4), k.cls == 0 ? 0 : 1);
        if (k.cls != 0) {
            EXPECT_EQ(count(4, k.cls), 1);
        }
        expectTablesConsistent();
    }
}

TEST_F(MedianZoneScan, DenseRowsCrossSixTenthsOfTheMostRuns) {
    struct Case {
        int runs;
        int mostRuns;  // lineMostInkRuns
        bool dense;
    };
    const Case cases[] = {{6, 10, true}, {5, 10, false}, {0, 0, false}, {1, 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.runs);
        s.page.clear();
        v.medianZoneHeightRows = 7;
        v.medianZoneOffsetRows = 9;
        singleRow(10);
        s.lineMostInkRuns = k.mostRuns;
        for (int r = 0; r < k.runs; ++r) ink(10, {{10 + 5 * r, 10 + 5 * r}});
        scan();
        EXPECT_EQ(v.medianZoneHeightRows, k.dense ? 1 : 0);
        EXPECT_EQ(v.medianZoneOffsetRows, k.dense ? 1 : 0);
    }
}

TEST_F(MedianZoneScan, MedianZoneIsTheMeanOffsetOfTheDenseRows) {
    s.upperFrontAtColumn0 = 20;
    s.baseLineAtColumn0 = 30;
    s.lineMostInkRuns = 2;
    for (int row = 20; row <= 30; ++row) ink(row, {{10, 10}});
    for (int row = 23; row <= 26; ++row) ink(row, {{20, 20}});  // offsets 4 to 7
    scan();
    EXPECT_EQ(v.medianZoneHeightRows, 4);
    EXPECT_EQ(v.medianZoneOffsetRows, 5);  // 22 / 4
    EXPECT_EQ(measured(4), 11);            // rows 20 to 30, the base line's row included

    // The centre line, light grey, one pixel up and left of its matrix cells; then black.
    desktop.drawing().point(0, 0);
    ASSERT_EQ(desktop.drawOps.size(), 2u);
    const auto& line = desktop.drawOps[0];
    EXPECT_EQ(line.kind, HeadlessDesktop::DrawOp::Line);
    EXPECT_EQ(line.colour, (Rgb{192, 192, 192}));
    EXPECT_EQ(line.x1, 0);
    EXPECT_EQ(line.y1, 24);
    EXPECT_EQ(line.x2, 59);
    EXPECT_EQ(line.y2, 24);
    EXPECT_EQ(desktop.drawOps[1].colour, (Rgb{0, 0, 0}));
}

TEST_F(MedianZoneScan, RowsFollowTheSlopeOfTheLine) {
    // Slope 0.1: row 10 runs through cells (5, 10), (15, 11) and (25, 12).
    s.slopeRowsPerColumn = 0.1;
    s.lastInkColumn = 55;
    singleRow(10);
    s.lineMostInkRuns = 3;
    s.page.set(5, 10);
    s.page.set(15, 11);
    s.page.set(25, 12);
    scan();
    EXPECT_EQ(v.medianZoneHeightRows, 1);  // three runs: dense
    EXPECT_EQ(v.medianZoneOffsetRows, 1);
    ASSERT_EQ(desktop.drawOps.size(), 1u);
    EXPECT_EQ(desktop.drawOps[0].y1, 10);  // trunc(0.1 + 10 + 1) - 1
    EXPECT_EQ(desktop.drawOps[0].y2, 15);  // trunc(5.5 + 10 + 1) - 1
}

TEST_F(MedianZoneScan, PairsOfTheSecondAndThirdRuns) {
    struct Case {
        std::vector<int> lengths;  // px
        double cm;
        int px;
        int v1, v2;  // classes; 0: no pair counted
    };
    const Case cases[] = {
        {{5, 2, 1, 9}, 10, 1000, 3, 4},          // 20 and 10: mean 15, ratio 50
        {{5, 2, 1}, 10, 1000, 0, 0},             // three runs: no pair
        {{1, 15, 10, 1}, 10, 1000, 0, 0},        // 150 and 100: mean 125, dropped
        {{1, 9, 9, 1}, 10, 1000, 7, 7},          // mean 90: kept
        {{1, 10, 9, 1}, 10, 1000, 0, 0},         // mean 95: dropped
        {{1, 7, 2, 1}, 10, 1000, 6, 1},          // ratio 28.57
        {{1, 10, 3, 1}, 10, 1000, 6, 2},         // ratio 30
        {{1, 2, 2, 1}, 6.3, 600, 4, 7},          // (2 * 1000) * 6.3 / 600 = 21 exactly
        {{5, 2, 1, 9}, 1e7, 1000000000, 3, 4},   // the first case on a scale out of the common
        {{1, 10, 9, 1}, 1e7, 1000000000, 0, 0},  // range: the same classes
    };
    int i = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(i++);
        s.page.clear();
        v = VariableState{};
        scale(k.cm, k.px);
        singleRow(10);
        runsOfLength(10, k.lengths);
        scan();
        EXPECT_EQ(measured(1), k.v1 == 0 ? 0 : 1);
        if (k.v1 != 0) {
            EXPECT_EQ(count(1, k.v1), 1);
            EXPECT_EQ(count(2, k.v2), 1);
        }
        expectTablesConsistent();
    }
}

TEST_F(MedianZoneScan, PairsDoNotOverlap) {
    singleRow(10);
    runsOfLength(10, {3, 2, 1, 5, 4, 1});  // pairs (20, 10) and (50, 40)
    scan();
    EXPECT_EQ(measured(1), 2);
    EXPECT_EQ(count(1, 3), 1);
    EXPECT_EQ(count(1, 6), 1);  // mean 45
    EXPECT_EQ(count(2, 4), 1);
    EXPECT_EQ(count(2, 6), 1);  // ratio 80
    expectTablesConsistent();
}

TEST_F(MedianZoneScan, PairingGoesOnFromRowToRow) {
    // Rows 10 and 11; the ink lies in even columns, which the column phase never goes down.
    s.upperFrontAtColumn0 = 10;
    s.baseLineAtColumn0 = 11;
    ink(10, {{10, 10}, {20, 20}});
    ink(11, {{30, 30}});
    scan();
    EXPECT_EQ(measured(1), 0);  // three runs so far

    v = VariableState{};
    ink(11, {{40, 40}});
    scan();
    EXPECT_EQ(measured(1), 1);  // the last run of row 10 and the first of row 11
    EXPECT_EQ(count(1, 2), 1);
    EXPECT_EQ(count(2, 7), 1);
    expectTablesConsistent();
}

TEST_F(MedianZoneScan, ColumnPhaseGoesDownEverySecondColumnAndPairsAfresh) {
    // Bars 5 px high (rows 10 to 14) at columns 5, 11, 17, 23 (sampled), 26 and 28 (not).
    s.upperFrontAtColumn0 = 10;
    s.baseLineAtColumn0 = 15;
    s.lastInkColumn = 30;
    s.lineMostInkRuns = 6;
    for (int row = 10; row <= 14; ++row)
        ink(row, {{5, 5}, {11, 11}, {17, 17}, {23, 23}, {26, 26}, {28, 28}});
    scan();
    // Row phase: 30 runs of 1 px, 14 pairs of (10, 10). Column phase: 4 runs of 5 px, one
    // pair of (50, 50).
    EXPECT_EQ(count(1, 2), 14);
    EXPECT_EQ(count(1, 6), 1);
    EXPECT_EQ(measured(1), 15);
    EXPECT_EQ(count(2, 7), 15);
    // Each row: 6 runs, one after a gap of 2 (the one after a gap of 1 is no short gap).
    EXPECT_EQ(count(4, 2), 5);
    EXPECT_EQ(measured(4), 5);
    EXPECT_EQ(v.medianZoneHeightRows, 5);
    EXPECT_EQ(v.medianZoneOffsetRows, 3);
    expectTablesConsistent();

    // A second line: variable 2 keeps the count of variable 1 over the whole run.
    scan();
    EXPECT_EQ(measured(1), 30);
    EXPECT_EQ(measured(2), 30);
    expectTablesConsistent();
}

// The walks cell by cell, as plainly as they are defined: the runs of the ink cells met in
// order, a cell outside the ink area left out (it neither continues nor ends a run).
struct PlainRuns {
    std::vector<int> lengths;
    int shortGaps = 0;
    bool inRun = false;
    int white = -1;  // white cells since the last run; -1 before the first
    void cell(bool ink) {
        if (!ink) {
            if (inRun || white >= 0) ++white;
            inRun = false;
            return;
        }
        if (!inRun) {
            if (white == 2 || white == 3) ++shortGaps;
            lengths.push_back(0);
            white = 0;
        }
        inRun = true;
        ++lengths.back();
    }
};

PlainRuns plainRow(const AnalysisState& s, int64_t r) {
    PlainRuns out;
    for (int c = s.firstInkColumn; c <= s.lastInkColumn; ++c) {
        const auto y = static_cast<int64_t>(std::trunc(c * s.slopeRowsPerColumn + r));
        if (y >= s.firstInkRow && y <= s.lastInkRow) out.cell(s.page(c, static_cast<int>(y)));
    }
    return out;
}

PlainRuns plainColumnWalk(const AnalysisState& s, int column) {
    PlainRuns out;
    const double slope = s.slopeRowsPerColumn;
    const auto first = std::max<int64_t>(
        static_cast<int64_t>(std::trunc(column * slope + s.upperFrontAtColumn0)), s.firstInkRow);
    const auto last = std::min<int64_t>(
        static_cast<int64_t>(std::trunc(column * slope + s.baseLineAtColumn0)) - 1, s.lastInkRow);
    for (int64_t y = first; y <= last; ++y) {
        const int64_t x = column + static_cast<int64_t>(
                                       std::trunc((s.upperFrontAtColumn0 - static_cast<double>(y)) *
                                                  slope / (slope * slope + 1)));
        if (x >= s.firstInkColumn && x <= s.lastInkColumn)
            out.cell(s.page(static_cast<int>(x), static_cast<int>(y)));
    }
    return out;
}

// What the room holds from an earlier, longer line changes nothing: a slanted band whose
// column walks cross several columns, scanned with a fresh room and with one full of
// leftovers.
TEST_F(MedianZoneScan, ARoomLeftByAnotherLineChangesNothing) {
    s.slopeRowsPerColumn = 0.3;
    s.upperFrontAtColumn0 = 2;
    s.baseLineAtColumn0 = 30;
    s.lineMostInkRuns = 8;
    for (int row = 2; row <= 40; ++row)
        ink(row, {{row % 7 + 3, row % 7 + 5}, {20, 22}, {row % 5 + 30, row % 5 + 31}, {50, 50}});
    const VariableState before = v;
    scan();
    const VariableState fresh = v;
    v = before;
    room.runLengthCapacity = 5000;
    room.runLengths = std::make_unique<int[]>(room.runLengthCapacity);
    std::fill_n(room.runLengths.get(), room.runLengthCapacity, 77);
    room.walkShifts.assign(900, 9);
    room.walkLastRows.assign(900, -3);
    scan();
    EXPECT_EQ(v.table.byClass, fresh.table.byClass);
    EXPECT_EQ(v.table.measurementCount, fresh.table.measurementCount);
    EXPECT_EQ(v.runPairLengthsHundredthsMm, fresh.runPairLengthsHundredthsMm);
    EXPECT_EQ(v.medianZoneHeightRows, fresh.medianZoneHeightRows);
    EXPECT_EQ(v.medianZoneOffsetRows, fresh.medianZoneOffsetRows);
    EXPECT_GT(fresh.table.measurementCount[1], 0);
}

TEST(MedianZoneWalks, TheWordWalksMeetTheRunsOfTheCellByCellWalks) {
    struct Case {
        testing::LineBounds line;
        double ink;  // share of ink cells
    };
    const Case cases[] = {
        {{1, 640, 1, 480, 0, 100, 130}, 0.5},       // level, the whole width
        {{0, 639, 0, 480, 0.004, 200, 240}, 0.6},   // columns 0 and 639, row 0
        {{63, 64, 1, 480, -0.03, 300, 345}, 0.5},   // a word's end: columns 63 and 64
        {{60, 130, 1, 480, 0.05, 150, 220}, 0.7},   // walks of several stretches
        {{10, 400, 1, 480, -0.2, 250, 330}, 0.5},   // steep: many stretches a walk
        {{5, 600, 100, 470, 0.3, 380, 470}, 0.5},   // rows leave the ink area
        {{1, 640, -30, 500, 0.01, -20, 40}, 0.5},   // a band above the matrix
        {{1, 640, 2, 530, -0.01, 440, 520}, 0.5},   // a band below it
        {{1, 640, 1, 480, 0, 10, 120}, 0.9},        // walks longer than a word
        {{1, 640, 1, 480, 0, 10, 73}, 0.9},         // walks of 63 and 64 rows
        {{20, 10, 1, 480, 0.02, 50, 90}, 0.5},      // no ink column
        {{100, 300, 70, 60, 0.02, 50, 90}, 0.5},    // no ink row
        {{-10, 700, 1, 480, 0.01, 100, 140}, 0.5},  // ink columns beyond the matrix
        {{1, 640, 1, 480, 0, 100, 140}, 0},         // no ink
        {{1, 640, 1, 480, 0, 100, 140}, 1},         // all ink
    };
    std::mt19937 random(7);
    int i = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(i++);
        const auto state = testing::lineState(k.line);
        AnalysisState& s = *state;
        std::bernoulli_distribution ink(k.ink);
        for (int r = 0; r <= BitMatrix::kRows; ++r)
            for (int c = 0; c <= BitMatrix::kColumns; ++c)
                if (ink(random)) s.page.set(c, r);
        for (auto r = static_cast<int64_t>(k.line.front); r <= static_cast<int64_t>(k.line.base);
             ++r) {
            const PlainRuns plain = plainRow(s, r);
            const WalkRuns walked = slantedRowRuns(s, r);
            ASSERT_EQ(walked.lengths, plain.lengths) << "row " << r;
            ASSERT_EQ(walked.shortGaps, plain.shortGaps) << "row " << r;
        }
        for (int c = k.line.firstColumn; c <= k.line.lastColumn; c += 2)
            ASSERT_EQ(columnWalkRuns(s, c).lengths, plainColumnWalk(s, c).lengths)
                << "column " << c;
    }
}

}  // namespace
}  // namespace scriptal
