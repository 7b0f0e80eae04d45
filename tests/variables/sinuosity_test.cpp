// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/sinuosity.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/class_counts.h"
#include "tests/support/line_state.h"

namespace scriptal {
namespace {

using testing::Classes;
using testing::classesOf;

TEST(LowerEdgeSinuosity, ClassOfAmplitudeAndHalfPeriod) {
    struct Case {
        int amplitude, halfPeriod, cls;
    } const cases[] = {
        {0, 0, 4},       {0, 20, 4},        {10, 21, 3},   {10, 22, 3},   {10, 23, 2},
        {25, 25, 2},     {10, 30, 1},       {25, 26, 1},   {-40, 0, 4},   {26, 16, 7},
        {26, 17, 6},     {30, 20, 5},       {30, 25, 4},   {30, 30, 2},   {30, 40, 1},
        {31, 21, 7},     {31, 22, 6},       {40, 41, 1},   {41, 27, 7},   {100, 83, 4},
        {100, 84, 3},    {101, 60, 7},      {150, 151, 1}, {155, 133, 4}, {231, 131, 7},
        {240, 132, 6},   {240, 200, 4},     {240, 218, 3}, {240, 240, 2}, {240, 241, 1},
        {241, 136, 7},   {241, 137, 6},     {241, 250, 2}, {241, 251, 1}, {32767, 0, 7},
        {32767, 227, 3}, {32767, 32767, 1},
    };
    for (const auto& c : cases) {
        VariableState v;
        classifySinuositySwing(v, c.amplitude, c.halfPeriod);
        EXPECT_EQ(v.table.measurementCount[14], 1);
        EXPECT_EQ(v.table.byClass[14][c.cls], 1) << c.amplitude << " um, " << c.halfPeriod;
    }
}

// A text line whose base line runs through rows trunc(x * slope + base), sampled from column
// 10 every medianZoneHeightRows columns, in a picture 100 px high.
struct ProfileCase {
    const char* what;
    double slope, base, front;  // base line and upper front at column 0
    int firstInkRow, lastInkRow;
    int medianZoneHeightRows;  // rows, also the sampling step in columns
    double realHeight;         // cm
    std::vector<int> depth;    // per sampled column: rows from the base line up to ink, 0 none
    bool baseInk;              // ink on the base line itself at every sampled column
    std::vector<int> samples;  // expected samples, in lineProfileRows from index 1
    Classes v14;
};

TEST(Sinuosity, TurningPointsOfTheLowerEdge) {
    // clang-format off
    const ProfileCase cases[] = {
        // Minimum at the third sample: amplitude 2 rows = 2500 um over 3 steps = 150; then a
        // maximum of amplitude 0 and half-period 0.
        {"5 3 3", 0, 40, 0.5, 1, 100, 4, 12.5, {5, 3, 3}, false, {5, 3, 3},
         {0, 0, 0, 0, 1, 0, 1, 0}},
        // One step is 2 mm: the first minimum spans 2 steps (class 1), the next ones 1 (4).
        {"straight", 0, 40, 0.5, 1, 100, 4, 5, {3, 3, 3, 3}, false, {3, 3, 3, 3},
         {0, 1, 0, 0, 5, 0, 0, 0}},
        // Slope 0.75: a step along the line is 1.25 times longer, 2.25 mm.
        {"straight, slanted", 0.75, 20.5, 0.5, 1, 100, 4, 4.5, {3, 3, 3, 3}, false, {3, 3, 3, 3},
         {0, 1, 0, 2, 3, 0, 0, 0}},
        // Rising line, base rows 40, 37, 34, 31; the first lies below the last ink row: the
        // first minimum spans that step too, 3 x 1.25 mm.
        {"first step off the rows", -0.75, 47.5, 0.5, 1, 37, 4, 2, {0, 3, 3, 3}, false, {3, 3, 3},
         {0, 1, 0, 0, 3, 0, 0, 0}},
        // A swing of 4 rows = 40 um reported at the maximum with half-period 0.
        {"swing", 0, 40, 0.5, 1, 100, 4, 0.1, {2, 6, 2}, false, {2, 6, 2},
         {0, 0, 0, 0, 1, 0, 0, 1}},
        // 10 rows = 35000 um, brought down to 32767; 3 steps of 0.7 mm = 210.
        {"large swing", 0, 40, 0.5, 1, 100, 2, 35, {12, 2, 2}, false, {12, 2, 2},
         {0, 0, 0, 1, 1, 0, 0, 0}},
        // The walk starts above the base line, whose ink it ignores, and without other ink
        // stops at the lower edge of the median zone (row 24) ...
        {"median zone", 0, 40, 20, 1, 100, 4, 5, {0, 5}, true, {16, 5},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        // ... or at the first ink line.
        {"top line", 0, 40, 0.5, 30, 100, 4, 5, {0, 0, 5}, false, {10, 10, 5},
         {0, 1, 0, 0, 1, 0, 0, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto s = std::make_unique<AnalysisState>();
        s->firstInkColumn = 10;
        s->lastInkColumn = 10 + c.medianZoneHeightRows * (static_cast<int>(c.depth.size()) - 1);
        s->firstInkRow = c.firstInkRow;
        s->lastInkRow = c.lastInkRow;
        s->slopeRowsPerColumn = c.slope;
        s->baseLineAtColumn0 = c.base;
        s->upperFrontAtColumn0 = c.front;
        s->lineProfileRows.assign(129, 9);
        for (size_t i = 0; i < c.depth.size(); ++i) {
            const int x = 10 + c.medianZoneHeightRows * static_cast<int>(i);
            const int baseRow = static_cast<int>(x * c.slope + c.base);
            if (c.depth[i] > 0) s->page.set(x, baseRow - c.depth[i]);
            if (c.baseInk) s->page.set(x, baseRow);
        }
        VariableState v;
        v.medianZoneHeightRows = c.medianZoneHeightRows;
        v.medianZoneOffsetRows = 2;
        const PictureScale scale{c.realHeight, 100};
        measureLowerEdgeSinuosity(*s, v, scale);

        std::vector<int> expected(129, 0);
        std::copy(c.samples.begin(), c.samples.end(), expected.begin() + 1);
        EXPECT_EQ(s->lineProfileRows, expected) << c.what;
        EXPECT_EQ(classesOf(v, 14), c.v14) << c.what;
        int counted = 0;
        for (int k = 1; k <= 7; ++k) counted += c.v14[k];
        EXPECT_EQ(v.table.measurementCount[14], counted) << c.what;
    }
}

// The heights of the samples as the walk up a column gives them, cell by cell.
std::vector<int> profileCellByCell(const AnalysisState& s, const VariableState& v) {
    std::vector<int> rows(129, 0);
    int count = 0;
    const double slope = s.slopeRowsPerColumn;
    for (int x = s.firstInkColumn; x <= s.lastInkColumn; x += v.medianZoneHeightRows) {
        const double base = x * slope + s.baseLineAtColumn0;
        int y = static_cast<int>(base);
        const int column = x + static_cast<int>((base - y) * slope);
        if (y < s.firstInkRow || y > s.lastInkRow || column < s.firstInkColumn ||
            column > s.lastInkColumn)
            continue;
        const double zoneBottom = x * slope + s.upperFrontAtColumn0 + v.medianZoneOffsetRows +
                                  0.5 * v.medianZoneHeightRows;
        int height = 0;
        do {
            ++height;
            --y;
        } while (!(s.page(column, y) || y <= s.firstInkRow || y <= zoneBottom));
        if (++count < 129) rows[static_cast<size_t>(count)] = height;
    }
    return rows;
}

TEST(Sinuosity, WalksUpAsTheCellByCellWalkDoes) {
    struct Case {
        const char* what;
        int firstColumn, lastColumn, firstRow, lastRow;
        double slope, base, front;
        int zoneHeight, zoneOffset;
    } const cases[] = {
        {"level, many columns", 1, 640, 1, 480, 0, 300, 200, 5, 3},
        {"edge columns", 0, 640, 0, 480, 0, 120, 40, 63, 0},
        {"column 64 on", 64, 639, 1, 480, 0.02, 200, 150, 7, 2},
        {"falling", 1, 640, 1, 480, 0.3, 10, -60, 9, 4},
        {"rising", 1, 640, 1, 480, -0.4, 470, 380, 6, 1},
        {"zone below the base line", 1, 640, 1, 480, 0, 200, 300, 4, 0},
        {"first ink row near", 1, 640, 195, 480, 0, 200, 100, 4, 2},
        {"first ink row next", 1, 640, 199, 480, 0, 200, 100, 4, 2},
        {"median zone not a number", 1, 640, 1, 480, 0, 200, std::nan(""), 5, 0},
        {"band below the matrix", 1, 640, 1, 900, 0, 700, 450, 5, 0},
        {"band above the matrix", 1, 640, -300, 480, 0, -20, -200, 5, 0},
        {"rows beyond 64 words", 1, 640, 1, 480, 0, 479, 0, 3, 0},
        {"no ink column", 700, 800, 1, 480, 0, 200, 100, 4, 0},
        {"empty range", 300, 200, 1, 480, 0, 200, 100, 4, 0},
    };
    for (const auto& c : cases) {
        const auto s = testing::lineState(
            {c.firstColumn, c.lastColumn, c.firstRow, c.lastRow, c.slope, c.front, c.base});
        // Ink scattered over the whole matrix, its edges too, and columns left white.
        for (int x = 0; x <= BitMatrix::kColumns; ++x)
            for (int y = 0; y <= BitMatrix::kRows; ++y)
                if (x % 11 != 5 && (x * 7 + y * 13) % 89 == 0) s->page.set(x, y);
        s->lineProfileRows.assign(129, 9);
        VariableState v;
        v.medianZoneHeightRows = c.zoneHeight;
        v.medianZoneOffsetRows = c.zoneOffset;
        const std::vector<int> expected = profileCellByCell(*s, v);
        measureLowerEdgeSinuosity(*s, v, PictureScale{20, 480});
        EXPECT_EQ(s->lineProfileRows, expected) << c.what;
    }
}

TEST(Sinuosity, AMedianZoneOfNoHeightSamplesNothing) {
    auto s = std::make_unique<AnalysisState>();
    s->firstInkColumn = 10;
    s->lastInkColumn = 50;
    s->firstInkRow = 1;
    s->lastInkRow = 100;
    s->baseLineAtColumn0 = 40;
    for (int x = 10; x <= 50; ++x) s->page.set(x, 38);
    s->lineProfileRows.assign(129, 9);
    VariableState v;
    v.medianZoneHeightRows = 0;
    const PictureScale scale{5, 100};
    measureLowerEdgeSinuosity(*s, v, scale);
    EXPECT_EQ(v.table.measurementCount[14], 0);
    EXPECT_EQ(s->lineProfileRows, std::vector<int>(129, 0));
}

TEST(Sinuosity, ALineMayGiveMoreSamplesThanTheProfileHolds) {
    // 320 equal samples across the whole matrix: 319 minima and 319 maxima.
    auto s = std::make_unique<AnalysisState>();
    s->firstInkColumn = 1;
    s->lastInkColumn = 640;
    s->firstInkRow = 1;
    s->lastInkRow = 480;
    s->upperFrontAtColumn0 = 20;
    s->baseLineAtColumn0 = 60;
    for (int x = 1; x <= 640; ++x) s->page.set(x, 57);
    s->lineProfileRows.assign(129, 9);
    VariableState v;
    v.medianZoneHeightRows = 2;
    const PictureScale scale{24, 480};
    measureLowerEdgeSinuosity(*s, v, scale);
    EXPECT_EQ(v.table.measurementCount[14], 638);
    EXPECT_EQ(s->lineProfileRows.size(), 129u);
    EXPECT_EQ(s->lineProfileRows[128], 3);
}

}  // namespace
}  // namespace scriptal
