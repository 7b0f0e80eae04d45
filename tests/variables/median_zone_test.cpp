// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/median_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>

#include "tests/support/line_state.h"

namespace scriptal {
namespace {

// Summing starts at index 1 because classes are numbered from 1; whatever slot 0 of the row holds
// is left out.
int classSum(const VariableState& v, int var) {
    return std::accumulate(v.table.byClass[var].begin() + 1, v.table.byClass[var].end(), 0);
}

// The one class that received a count (0 when none or several did).
int countedClass(const VariableState& v, int var) {
    // Zero doubles as "nothing found yet" and as the failure result, which works because class
    // numbers start at 1.
    int found = 0;
    for (int c = 1; c <= kClasses; ++c) {
        if (v.table.byClass[var][c] == 0) continue;
        // A single class holding a count other than 1 also gives 0, so a measurement counted twice
        // into the same class fails the comparison as well.
        if (found != 0 || v.table.byClass[var][c] != 1) return 0;
        found = c;
    }
    return found;
}

TEST(MedianZoneHeight, ClassOfTheRealHeightInTenthsOfAMillimetre) {
    struct Case {
        int medianZoneHeightRows;
        double cm;
        int px;
        int cls;
    };
    // The real height is rows * 100 * cm / px: 12 * 100 * 20 / 800 = 30. The pairs 30 and 32.5,
    // and 5 and 7.5, straddle class limits. The 11.2 cm case lands on a limit itself, so a
    // rounding error just below 14 would move it out of class 3.
    const Case cases[] = {
        {12, 20, 800, 4},    // 30
        {13, 20, 800, 5},    // 32.5
        {2, 20, 800, 1},     // 5
        {3, 20, 800, 2},     // 7.5
        {0, 20, 800, 1},     // no dense row: still counted
        {21, 20, 800, 7},    // 52.5
        {10, 11.2, 800, 3},  // 1000 * 11.2 / 800 = 14 exactly; via cm per px 13.99...
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.medianZoneHeightRows);
        AnalysisState s;
        VariableState v;
        v.medianZoneHeightRows = k.medianZoneHeightRows;
        classifyMedianZoneHeight(v, PictureScale{k.cm, k.px});
        EXPECT_EQ(countedClass(v, 11), k.cls);
        EXPECT_EQ(v.table.measurementCount[11], 0);  // the run counts the measurement
    }
}

TEST(MedianZonePosition, AscendingBandsOfTheLineHeight) {
    struct Case {
        int medianZoneOffsetRows;
        double dd, bb;
        int cls;
    };
    // The quotient is 100 * offset / (14 * height), with height = bb - dd + 1, and the class is
    // its whole part plus 1, held to at most 7. For offset 10 and height 40 that is 1000 / 560 =
    // 1.79, hence class 2. The last case moves the same band down by 100.5 rows and must keep its
    // class, since only the height counts.
    const Case cases[] = {
        {10, 0, 39, 2},    // 1000 / 560 = 1.79
        {0, 0, 39, 1},     // no median zone
        {40, 0, 39, 7},    // 7.14 + 1, clamped
        {13, 0, 99, 1},    // 0.93
        {14, 0, 99, 2},    // exactly 1
        {23, 0.1, 41, 4},  // height 41.9 lines: 2300 / 586.6 = 3.92
        {10, 100.5, 139.5, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.medianZoneOffsetRows);
        AnalysisState s;
        s.upperFrontAtColumn0 = k.dd;
        s.baseLineAtColumn0 = k.bb;
        VariableState v;
        v.medianZoneOffsetRows = k.medianZoneOffsetRows;
        classifyMedianZonePosition(s, v);
        EXPECT_EQ(countedClass(v, 12), k.cls);
        EXPECT_EQ(v.table.measurementCount[12], 0);
    }
}

TEST(LineSpacing, WhiteAcrossTheLinesInPercentOfTheMedianZone) {
    struct Case {
        double slope;
        double gap;  // previousUpperFrontAtColumn0 - baseLineAtColumn0, lines
        int medianZoneHeightRows;
        int cls;
    };
    // Classes descend here: the wider the white, the lower the class. The vertical gap is
    // multiplied by the cosine of the slope, 1 / sqrt(1 + slope * slope); for 0.75 that is 1 /
    // 1.25 = 0.8. The sign of the slope drops out, so 0.75 and -0.75 share a class.
    const Case cases[] = {
        {0, 20, 10, 2},     // 200
        {0, 9, 10, 4},      // 90
        {0, 30, 10, 1},     // 300
        {0, 3, 10, 6},      // 30
        {0, 2, 10, 7},      // 20
        {0, -5, 10, 7},     // base line below the next line's upper front
        {0.75, 20, 10, 3},  // across the lines: 200 * 0.8 = 160
        {-0.75, 20, 10, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.gap);
        AnalysisState s;
        s.slopeRowsPerColumn = k.slope;
        s.baseLineAtColumn0 = 100;
        // Rows grow downwards, so a positive gap puts the previous line's upper front below this
        // base line: the previous line is the lower neighbour.
        s.previousUpperFrontAtColumn0 = 100 + k.gap;
        VariableState v;
        v.medianZoneHeightRows = k.medianZoneHeightRows;
        classifyInterline(s, v);
        EXPECT_EQ(countedClass(v, 15), k.cls);
        EXPECT_EQ(v.table.measurementCount[15], 0);
        EXPECT_EQ(classSum(v, 15), 1);
    }
}

// A level line whose median-zone centre runs along row 15.
struct CentreLine : ::testing::Test {
    AnalysisState s;
    VariableState v;
    CentreLine() {
        s.firstInkColumn = 1;
        s.lastInkColumn = 40;
        s.firstInkRow = 1;
        s.lastInkRow = 30;
        // With the slope left level, front 10 plus offset 5 gives row 15 at every column and no
        // sideways shift, so a sample's column equals its cell's column.
        s.upperFrontAtColumn0 = 10;
        v.medianZoneOffsetRows = 5;
        // A stale value that no test here expects: a result of 0 then shows that the scan really
        // overwrote the field.
        v.widestCentreLineGapColumns = 99;  // from a previous line
    }
    // Ink accumulates: the page is not cleared between calls, so a second call in the same test
    // scans the earlier columns too.
    int pgtbWithInkAt(std::initializer_list<int> columns) {
        for (int c : columns) s.page.set(c, 15);
        findWidestCentreLineGap(s, v);
        return v.widestCentreLineGapColumns;
    }
};

TEST_F(CentreLine, InkAtTwoColumnsLeavesTheGapBetween) {
    EXPECT_EQ(pgtbWithInkAt({10, 15}), 4);
}

TEST_F(CentreLine, InkOnceOrNeverLeavesNoGap) {
    // The empty call has to come first, because ink set by the other call would stay on the page.
    EXPECT_EQ(pgtbWithInkAt({}), 0);
    EXPECT_EQ(pgtbWithInkAt({20}), 0);
}

TEST_F(CentreLine, WidestOfSeveralGapsCountsOnlyBetweenInk) {
    // White before column 5 (4 samples) and after column 25 (14) lies outside the ink.
    EXPECT_EQ(pgtbWithInkAt({5, 7, 14, 24, 25}), 9);
}

TEST_F(CentreLine, LastColumnIsNotSampled) {
    // Column lastInkColumn lies beyond the scan (firstInkColumn .. lastInkColumn - 1).
    EXPECT_EQ(pgtbWithInkAt({10, 40}), 0);
}

TEST_F(CentreLine, InkOutsideTheInkBoundsIsWhite) {
    // Row 15 now lies below the last ink row, so both inked cells read as white; with the row
    // inside the bounds the same ink gives 4.
    s.lastInkRow = 14;
    EXPECT_EQ(pgtbWithInkAt({10, 15}), 0);
}

TEST_F(CentreLine, SamplesAreShiftedAcrossASlopedLine) {
    // Slope 0.5, medianZoneOffsetRows 6: column 10 samples cell (7, 21), column 14 cell (11, 23);
    // the columns between sample white cells (9, 21), (9, 22), (11, 22).
    s.slopeRowsPerColumn = 0.5;
    // At column 10 the front is 15 and the row 15 + 6 = 21; the shift is (15 - 21) * 0.5 = -3,
    // giving cell 7. Shifts are truncated toward zero, so column 11 with -2.75 moves by only -2,
    // to cell 9.
    v.medianZoneOffsetRows = 6;
    s.page.set(7, 21);
    s.page.set(11, 23);
    s.page.set(10, 21);  // straight below column 10's front: never sampled
    findWidestCentreLineGap(s, v);
    EXPECT_EQ(v.widestCentreLineGapColumns, 3);
}

// The widest gap as the walk along the centre line gives it, sample by sample.
int widestGapSampleBySample(const AnalysisState& s, const VariableState& v) {
    // The running gap reaches `widest` only when ink closes it, so white after the last ink never
    // counts; `seen` keeps out the white before the first.
    int widest = 0, gap = 0;
    bool seen = false;
    int x = s.firstInkColumn;
    // The body runs before the range is tested, so the first column is sampled even when the range
    // is empty or one column wide.
    do {
        const double front = x * s.slopeRowsPerColumn + s.upperFrontAtColumn0;
        const int64_t y = truncateReal(front + v.medianZoneOffsetRows);
        // The shift starts from the unrounded front but the truncated row, so the fraction lost in
        // the row affects the column sampled.
        const int64_t xs =
            x + truncateReal((front - static_cast<double>(y)) * s.slopeRowsPerColumn);
        // The bounds are tested before the page is read; a sample outside them counts as white and
        // still widens an open gap.
        if (y >= s.firstInkRow && y <= s.lastInkRow && xs >= s.firstInkColumn &&
            xs <= s.lastInkColumn && s.page(static_cast<int>(xs), static_cast<int>(y))) {
            seen = true;
            widest = std::max(widest, gap);
            gap = 0;
        } else if (seen) {
            ++gap;
        }
        ++x;
    } while (x <= s.lastInkColumn - 1);
    return widest;
}

TEST(WidestCentreLineGap, AsTheSampleBySampleWalk) {
    struct Case {
        const char* what;
        int firstColumn, lastColumn, firstRow, lastRow;
        double slope, front;
        int offset;    // rows
        int inkEvery;  // columns of the centre line's ink pattern
    } const cases[] = {
        {"level", 1, 640, 1, 480, 0, 200, 5, 7},
        {"edge columns", 0, 640, 0, 480, 0, 100, 0, 63},
        {"column 64 on", 64, 639, 1, 480, 0.01, 300, 8, 31},
        {"falling", 1, 640, 1, 480, 0.3, 10, 12, 5},
        {"rising", 1, 640, 1, 480, -0.45, 400, 20, 9},
        {"steep", 1, 640, 1, 480, 1.7, -300, 30, 3},
        {"steep rising", 1, 640, 1, 480, -2.5, 1500, 3, 4},
        {"shifted across the line", 1, 640, 1, 480, 0.2, 100, 40, 6},
        {"band below the matrix", 1, 640, 1, 900, 0, 600, 5, 5},
        {"band above the matrix", 1, 640, -100, 480, 0, -50, 5, 5},
        {"band leaving the matrix", 1, 640, 1, 900, 0.9, 100, 5, 11},
        {"rows cut by the ink rows", 1, 640, 150, 250, 0.5, 0, 2, 3},
        {"columns cut by the ink columns", 100, 500, 1, 480, 0.05, 200, 5, 13},
        {"one column", 300, 300, 1, 480, 0, 200, 5, 1},
        {"two columns", 300, 301, 1, 480, 0, 200, 5, 1},
        {"empty range", 400, 200, 1, 480, 0, 200, 5, 1},
        {"beyond the matrix", 700, 900, 1, 480, 0, 200, 5, 1},
        {"front not a number", 1, 640, 1, 480, 0, std::nan(""), 5, 1},
    };
    for (const auto& c : cases) {
        const auto s = testing::lineState(
            {c.firstColumn, c.lastColumn, c.firstRow, c.lastRow, c.slope, c.front, 0});
        // Ink on the centre line's samples and beside them, in gaps that grow along it, and
        // some elsewhere.
        for (int x = 0; x <= BitMatrix::kColumns; ++x) {
            const double front = x * c.slope + c.front;
            const double row = front + c.offset;
            // A row that is not a number or is huge cannot be converted to int with a defined
            // result, so such cases put their ink around row 200 instead.
            const int y = std::isnan(row) || std::fabs(row) > 1e6 ? 200 : static_cast<int>(row);
            const int xs = std::isnan(row) ? x : x + static_cast<int>((front - y) * c.slope);
            // Blocks of 50 columns (50 to 99, 200 to 249 and so on) are left out of the pattern to
            // open wide gaps. In the level case 343 and 406 are neighbouring inked columns,
            // leaving 62 white ones between. Column 639 is the last one sampled when the last ink
            // column is 640.
            if ((x % c.inkEvery == 0 && (x / 50) % 3 != 1) || x == 639 || x == 64)
                for (int dy = -1; dy <= 1; ++dy)
                    if (xs >= 0 && xs <= BitMatrix::kColumns && y + dy >= 0 &&
                        y + dy <= BitMatrix::kRows)
                        s->page.set(xs, y + dy);
            // The row wraps at the matrix height, so these scattered cells stay inside the matrix
            // for every column.
            if (x % 97 == 0) s->page.set(x, x % (BitMatrix::kRows + 1));
        }
        VariableState v;
        v.medianZoneOffsetRows = c.offset;
        // The widest gap is never negative, so a -1 left standing would show that the function
        // returned without writing, for instance on the empty range.
        v.widestCentreLineGapColumns = -1;
        findWidestCentreLineGap(*s, v);
        EXPECT_EQ(v.widestCentreLineGapColumns, widestGapSampleBySample(*s, v)) << c.what;
    }
}

}  // namespace
}  // namespace scriptal
