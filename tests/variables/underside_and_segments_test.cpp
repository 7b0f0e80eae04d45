// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/underside_and_segments.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "platform/headless_desktop.h"
#include "shell/analysis_command.h"
#include "tests/support/random_matrix.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

int classSum(const VariableState& v, int var) {
    return std::accumulate(v.table.byClass[var].begin() + 1, v.table.byClass[var].end(), 0);
}

TEST(UndersideAngle, AngleBandsOfTwelveDegrees) {
    struct Case {
        double ratio;
        int cls;
    };
    const Case cases[] = {
        {3.0 / 3, 4},   // 45 degrees
        {0.0 / 5, 7},   // flat
        {10.0 / 3, 1},  // 73 degrees
        {0.2, 7},       // 11.3 degrees
        {0.22, 6},      // 12.4 degrees
        {3.0, 2},       // 71.6 degrees
        {3.1, 1},       // 72.1 degrees
        {10.0, 1},      // 84.3 degrees, clamped
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ratio);
        VariableState v;
        classifyUndersideAngle(v, k.ratio);
        EXPECT_EQ(v.table.byClass[5][k.cls], 1);
        EXPECT_EQ(v.table.measurementCount[5], 1);
        EXPECT_EQ(classSum(v, 5), 1);
    }
}

TEST(SegmentWidth, SegmentWidthAlongTheLineOverTheMedianZone) {
    struct Case {
        int left, right;
        int medianZoneHeightRows;
        double slope;
        int cls;
    };
    const Case cases[] = {
        {1, 10, 10, 0, 4},     // as wide as the zone is high: 100
        {1, 20, 10, 0, 7},     // twice as wide: 200
        {5, 5, 10, 0, 1},      // 10
        {1, 11, 10, 0, 5},     // 110
        {1, 9, 10, 0, 4},      // 90
        {1, 9, 10, 0.75, 5},   // 900 / (10 * 0.8) = 112.5
        {1, 640, 1, 0, 7},     // 64000: beyond 16 bits, still the end class
        {1, 640, 1, 1e12, 7},  // nearly vertical line: huge
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.right);
        AnalysisState s;
        s.segmentLeftColumn = k.left;
        s.segmentRightColumn = k.right;
        s.slopeRowsPerColumn = k.slope;
        VariableState v;
        v.medianZoneHeightRows = k.medianZoneHeightRows;
        classifySegmentWidth(s, v, LineTilt(s.slopeRowsPerColumn));
        EXPECT_EQ(v.table.byClass[8][k.cls], 1);
        EXPECT_EQ(v.table.measurementCount[8], 1);
        EXPECT_EQ(classSum(v, 8), 1);
    }
}

TEST(WordGaps, WhiteGapsPerLetterSegmentInDescendingBands) {
    struct Case {
        int gaps, letters;
        int cls;
    };
    const Case cases[] = {
        {1, 5, 6},  // 100 / 70 = 1.43
        {5, 5, 1},  // 7.14, clamped
        {0, 5, 7},  // no white gap
        {3, 5, 3},  // 4.29
        {1, 1, 1},  // 7.14
        {0, 1, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.gaps * 10 + k.letters);
        AnalysisState s;
        s.wordWhiteGapCount = k.gaps;
        s.wordLetterCount = k.letters;
        VariableState v;
        classifyInWordGaps(s, v);
        EXPECT_EQ(v.table.byClass[9][k.cls], 1);
        EXPECT_EQ(v.table.measurementCount[9], 1);
        EXPECT_EQ(classSum(v, 9), 1);
    }
}

// The plain walk, one cell at a time through the matrix's bounds-checked reads, as the walk
// was first written: the walk to compare with.
class PlainUndersideWalk {
  public:
    PlainUndersideWalk(const AnalysisState& s, VariableState& v, AnalysisFeedback& feedback)
        : state_(s), vars_(v), feedback_(feedback) {}

    void run() {
        feedback_.selectColour(kUndersideWalkColour);
        firstStart();
        do {
            step();
        } while (x_ < state_.lastInkColumn);
        feedback_.selectColour(kRestingColour);
    }

  private:
    bool ink(int64_t x, int64_t y) const {
        return x >= 0 && x <= BitMatrix::kColumns && y >= 0 && y <= BitMatrix::kRows &&
               state_.page(static_cast<int>(x), static_cast<int>(y));
    }
    // The median-zone centre row at column x (a real).
    double centre(int64_t x) const {
        return x * state_.slopeRowsPerColumn + state_.upperFrontAtColumn0 +
               vars_.medianZoneOffsetRows;
    }

    // Looks right of firstInkColumn for ink on the centre row y0 = trunc(upperFrontAtColumn0) +
    // medianZoneOffsetRows.
    void firstStart() {
        const int64_t y0 = truncateReal(state_.upperFrontAtColumn0) + vars_.medianZoneOffsetRows;
        x_ = state_.firstInkColumn;
        bool found = false;
        do {
            ++x_;
            if (x_ >= state_.lastInkColumn) break;
            const double row = x_ * state_.slopeRowsPerColumn + static_cast<double>(y0);
            found =
                row >= state_.firstInkRow && row <= state_.lastInkRow && ink(x_, truncateReal(row));
        } while (!found);
        y_ = truncateReal(x_ * state_.slopeRowsPerColumn + static_cast<double>(y0));
        goingUp_ = false;
    }

    void step() {
        const int64_t below = y_ + 1;
        const double front = x_ * state_.slopeRowsPerColumn + state_.upperFrontAtColumn0;
        const double base = x_ * state_.slopeRowsPerColumn + state_.baseLineAtColumn0;
        const bool belowInBand = x_ <= state_.lastInkColumn && below >= state_.firstInkRow &&
                                 below <= state_.lastInkRow &&
                                 front <= static_cast<double>(below) &&
                                 static_cast<double>(below) <= base;
        if (!belowInBand) {
            // Climb out of the band's bottom: the stretch is dropped unevaluated.
            ++x_;
            ++traceRight_;
            --y_;
            ++traceUp_;
            vertical_ = 0;
            horizontal_ = 0;
            goingUp_ = true;
            return;
        }
        if (ink(x_, below)) {
            ++y_;
            ++vertical_;
            if (horizontal_ > 2 && goingUp_) evaluateStretch();
            goingUp_ = false;
        } else if (x_ + 1 <= state_.lastInkColumn) {
            const bool inkRight = ink(x_ + 1, y_);
            ++x_;
            ++traceRight_;
            ++horizontal_;
            if (!inkRight && y_ > state_.firstInkRow && static_cast<double>(y_) > centre(x_)) {
                --y_;
                ++vertical_;
                ++traceUp_;
                if (!goingUp_ && horizontal_ > 2) evaluateStretch();
                goingUp_ = true;
                if (!ink(x_, y_)) endTrace();
            }
        }
        feedback_.point(static_cast<int>(x_ - 1), static_cast<int>(y_ - 1));
    }

    void evaluateStretch() {
        classifyUndersideAngle(vars_, static_cast<double>(vertical_) / horizontal_);
        vertical_ = 0;
        horizontal_ = 0;
    }

    // The stroke left the walker: classify the trace, then look for the next stroke on the
    // centre row.
    void endTrace() {
        if (horizontal_ > 2) evaluateStretch();
        if (traceRight_ > 2 && traceUp_ > 1) {
            vars_.table.count(kUndersideRise, ascendingBands14(traceUp_, traceRight_));
            vars_.table.keep(kUndersideRise, 100.0 * traceUp_ / traceRight_);
        }
        traceRight_ = 0;
        traceUp_ = 0;
        goingUp_ = false;
        bool found = false;
        do {
            if (x_ >= state_.lastInkColumn) break;
            ++x_;
            found = ink(x_, truncateReal(centre(x_)));
        } while (!found && x_ < state_.lastInkColumn);
        y_ = truncateReal(centre(x_));
    }

    const AnalysisState& state_;
    VariableState& vars_;
    AnalysisFeedback& feedback_;
    int64_t x_ = 0;
    int64_t y_ = 0;
    int vertical_ = 0;    // vertical steps of the stretch
    int horizontal_ = 0;  // horizontal steps of the stretch
    int traceRight_ = 0;  // horizontal steps of the trace
    int traceUp_ = 0;     // upward steps of the trace
    bool goingUp_ = false;
};

// A level text line, upper front at row 10, base line at row 20, median-zone centre row 15.
struct UndersideWalk : ::testing::Test {
    AnalysisState s;
    VariableState v;
    HeadlessDesktop desktop;
    DesktopFeedback feedback{desktop, 0, false, false};

    UndersideWalk() {
        s.firstInkColumn = 1;
        s.lastInkColumn = 12;
        s.firstInkRow = 1;
        s.lastInkRow = 30;
        s.upperFrontAtColumn0 = 10;
        s.baseLineAtColumn0 = 20;
        v.medianZoneOffsetRows = 5;
        desktop.recordDrawing = true;
    }
    void ink(std::initializer_list<std::pair<int, int>> cells) {
        for (auto [c, l] : cells) s.page.set(c, l);
    }
    void walk() { classifyUndersideRiseAndAngle(s, v, feedback); }
    // The plotted matrix cells, in order.
    std::vector<std::pair<int, int>> plotted() const {
        std::vector<std::pair<int, int>> cells;
        for (const auto& op : desktop.drawOps) {
            EXPECT_EQ(op.kind, HeadlessDesktop::DrawOp::Point);
            EXPECT_EQ(op.colour, (Rgb{255, 0, 0}));
            cells.emplace_back(op.x1 + 1, op.y1 + 1);
        }
        return cells;
    }
};

TEST_F(UndersideWalk, FollowsTheUndersideOfTwoStrokes) {
    // First stroke: down column 3 from the centre row, right along row 17, one step up to
    // (7, 16), then nothing above (8, 16). Second stroke: down column 9, right to (10, 17).
    ink({{3, 15}, {3, 16}, {3, 17}, {4, 17}, {5, 17}, {6, 17}, {7, 16}});
    ink({{9, 15}, {9, 16}, {9, 17}, {10, 17}});
    walk();
    // (3,15) start; down to (3,17); right to (6,17); right and up to (7,16), the stretch of
    // v 3, h 4 (36 degrees) ends; right and up to (8,15), white: the trace (L 5, U 2) ends.
    // Next start (9,15); down to (9,17) (v goes on from the unevaluated stretch: 1 + 2); right to
    // (10,17); right and up to (11,16): stretch v 4, h 3 (53 degrees); white: the trace
    // (L 2, U 1) ends uncounted; no ink on the centre row up to column 12.
    const std::vector<std::pair<int, int>> expected = {{3, 16}, {3, 17},  {4, 17}, {5, 17},
                                                       {6, 17}, {7, 16},  {9, 15}, {9, 16},
                                                       {9, 17}, {10, 17}, {12, 15}};
    EXPECT_EQ(plotted(), expected);
    EXPECT_EQ(v.table.byClass[5][4], 1);
    EXPECT_EQ(v.table.byClass[5][3], 1);
    EXPECT_EQ(v.table.measurementCount[5], 2);
    EXPECT_EQ(v.table.byClass[3][3], 1);  // 100 * 2 / 70 = 2.86
    EXPECT_EQ(v.table.measurementCount[3], 1);
    EXPECT_EQ(classSum(v, 3), v.table.measurementCount[3]);
    EXPECT_EQ(classSum(v, 5), v.table.measurementCount[5]);
}

TEST_F(UndersideWalk, ClimbingOutOfTheBandBottomDropsTheStretch) {
    // Band rows 10 to 14, centre row 12. The stroke runs down to the base line at (5, 14).
    s.baseLineAtColumn0 = 14;
    s.lastInkColumn = 9;
    v.medianZoneOffsetRows = 2;
    ink({{2, 12}, {2, 13}, {3, 13}, {4, 13}, {5, 13}, {5, 14}});
    walk();
    // At (5, 14) the cell below leaves the band: up to (6, 13) unplotted, with v 2, h 3 dropped.
    // Right and up to (7, 12), white: the trace of L 5, U 2 ends; the search for the next
    // start stops at lastInkColumn, where the walk plots its last point.
    const std::vector<std::pair<int, int>> expected = {{2, 13}, {3, 13}, {4, 13},
                                                       {5, 13}, {5, 14}, {9, 12}};
    EXPECT_EQ(plotted(), expected);
    EXPECT_EQ(v.table.measurementCount[5], 0);
    EXPECT_EQ(v.table.byClass[3][3], 1);
    EXPECT_EQ(v.table.measurementCount[3], 1);
}

TEST_F(UndersideWalk, NoInkOnTheCentreLineCountsNothing) {
    ink({{5, 11}, {6, 19}});  // ink off the centre row only
    walk();
    // The search ends at lastInkColumn; one step, which cannot move right.
    const std::vector<std::pair<int, int>> expected = {{12, 15}};
    EXPECT_EQ(plotted(), expected);
    EXPECT_EQ(v.table.measurementCount[3], 0);
    EXPECT_EQ(v.table.measurementCount[5], 0);
}

TEST_F(UndersideWalk, TraceGoesOnOverWhiteAlongTheCentreRow) {
    // The first stroke climbs back to the centre row at (8, 15); the walker then moves right
    // over white paper without a step up, which never ends the trace. It is still open at
    // lastInkColumn (L 9, U 2), so variable 3 counts nothing.
    ink({{3, 15}, {3, 16}, {3, 17}, {4, 17}, {5, 17}, {6, 17}, {7, 16}, {8, 15}});
    walk();
    EXPECT_EQ(v.table.measurementCount[3], 0);
    EXPECT_EQ(v.table.measurementCount[5], 1);  // the stretch of v 3, h 4 evaluated on the way
    EXPECT_EQ(plotted().back(), std::make_pair(12, 15));
}

// The walk counts and draws what the plain walk does, and counts the same when its feedback
// draws no points: over random ink up to the matrix's last column and row, with bands inside
// it and reaching beyond its bottom.
TEST_F(UndersideWalk, TheWalkMatchesThePlainWalkDrawnOrNot) {
    std::mt19937 random(7);
    s.page = testing::randomMatrix(random, 4);
    s.firstInkColumn = 0;
    s.lastInkColumn = BitMatrix::kColumns;
    const std::pair<double, double> bands[] = {{10, 20}, {200.5, 240.25}, {455, 500}, {470, 479}};
    // The ink's rows: beyond the matrix, and cutting into each band from above or below.
    const std::pair<int, int> inkRows[] = {{1, 520},   {14, 18},   {205, 230},
                                           {206, 230}, {460, 478}, {0, 480}};
    for (const double slope : {0.0, 0.03, -0.02}) {
        for (const auto& [front, base] : bands) {
            for (const auto& [firstRow, lastRow] : inkRows) {
                s.firstInkRow = firstRow;
                s.lastInkRow = lastRow;
                SCOPED_TRACE(::testing::Message() << slope << " " << front << ".." << base
                                                  << " ink rows " << firstRow << ".." << lastRow);
                s.slopeRowsPerColumn = slope;
                s.upperFrontAtColumn0 = front;
                s.baseLineAtColumn0 = base;
                VariableState drawn, undrawn;
                drawn.table.keepsValues = undrawn.table.keepsValues = true;
                drawn.medianZoneOffsetRows = undrawn.medianZoneOffsetRows = 4;
                classifyUndersideRiseAndAngle(s, drawn, feedback);
                NullFeedback none;
                ASSERT_FALSE(none.drawsPoints());
                classifyUndersideRiseAndAngle(s, undrawn, none);
                EXPECT_EQ(undrawn.table.byClass, drawn.table.byClass);
                EXPECT_EQ(undrawn.table.values, drawn.table.values);
                VariableState plain;
                plain.table.keepsValues = true;
                plain.medianZoneOffsetRows = 4;
                HeadlessDesktop plainDesktop;
                plainDesktop.recordDrawing = true;
                DesktopFeedback plainFeedback{plainDesktop, 0, false, false};
                PlainUndersideWalk(s, plain, plainFeedback).run();
                EXPECT_EQ(drawn.table.byClass, plain.table.byClass);
                EXPECT_EQ(drawn.table.values, plain.table.values);
                ASSERT_EQ(desktop.drawOps.size(), plainDesktop.drawOps.size());
                for (size_t i = 0; i < desktop.drawOps.size(); ++i) {
                    ASSERT_EQ(desktop.drawOps[i].x1, plainDesktop.drawOps[i].x1) << i;
                    ASSERT_EQ(desktop.drawOps[i].y1, plainDesktop.drawOps[i].y1) << i;
                }
                desktop.drawOps.clear();
            }
        }
    }
}

}  // namespace
}  // namespace scriptal
