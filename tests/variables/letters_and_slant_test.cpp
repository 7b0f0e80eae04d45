// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/letters_and_slant.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/class_counts.h"
#include "tests/support/random_matrix.h"

namespace scriptal {
namespace {

using testing::Classes;
using testing::classesOf;

// One measurement in class cls, or none when cls is 0.
Classes single(int cls) {
    Classes c{};
    if (cls != 0) c[cls] = 1;
    return c;
}

// A segment over columns 20..30 of a level text line whose median-zone centre runs along
// row 15 (upper front at row 10, centre 5 rows below it).
std::unique_ptr<AnalysisState> levelSegment() {
    auto s = std::make_unique<AnalysisState>();
    s->firstInkColumn = 1;
    s->lastInkColumn = 100;
    s->firstInkRow = 1;
    s->lastInkRow = 100;
    s->slopeRowsPerColumn = 0;
    s->upperFrontAtColumn0 = 10;
    s->segmentLeftColumn = 20;
    s->segmentRightColumn = 30;  // middle column 25
    return s;
}

struct Box {
    int c0, l0, c1, l1;  // filled with ink, corners included
};

struct ProbeCase {
    const char* what;
    int medianZoneHeightRows;
    std::vector<Box> ink;
    int v6;   // class of variable 6, 0 for no measurement
    int v17;  // class of variable 17, 0 for no measurement
};

TEST(LetterIntricacyAndEyeShape, ProbesThroughALevelSegment) {
    const std::vector<Box> stroke = {{25, 5, 25, 25}};
    // clang-format off
    const ProbeCase cases[] = {
        // Crossed once along (column 25) and once across: 2 runs.
        {"stroke", 6, stroke, 6, 0},
        // The cross probe has no sample when the median zone is 0 or 1 row high.
        {"stroke, zone 1 row", 1, stroke, 7, 0},
        {"stroke, zone 0 rows", 0, stroke, 7, 0},
        {"stroke, zone 2 rows", 2, stroke, 6, 0},
        // Cross probe rows 12..17: an o with inner width 4 and inner height 4.
        {"round o", 6, {{23, 12, 28, 12}, {23, 17, 28, 17}, {23, 12, 23, 17}, {28, 12, 28, 17}},
         4, 4},
        // Cross probe rows 10..19: an o with inner width 3 and inner height 6, q = 50.
        {"tall o", 10, {{23, 11, 27, 11}, {23, 18, 27, 18}, {23, 11, 23, 18}, {27, 11, 27, 18}},
         4, 3},
        // Two bars across the probe, none along: gH = 0.
        {"bars", 6, {{24, 12, 26, 12}, {24, 17, 26, 17}}, 6, 1},
        // Eight runs: 6 dots along (1 white between), 2 across (2 white between).
        {"comb", 6, {{20, 15, 20, 15}, {22, 15, 22, 15}, {24, 15, 24, 15}, {26, 15, 26, 15},
                     {28, 15, 28, 15}, {30, 15, 30, 15}, {25, 13, 25, 13}, {25, 16, 25, 16}},
         1, 3},
        {"blank", 6, {}, 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto s = levelSegment();
        for (const Box& b : c.ink)
            for (int col = b.c0; col <= b.c1; ++col)
                for (int l = b.l0; l <= b.l1; ++l) s->page.set(col, l);
        VariableState v;
        v.medianZoneHeightRows = c.medianZoneHeightRows;
        v.medianZoneOffsetRows = 5;
        classifyLetterIntricacyAndEyeShape(*s, v);
        EXPECT_EQ(classesOf(v, 6), single(c.v6)) << c.what;
        EXPECT_EQ(v.table.measurementCount[6], c.v6 ? 1 : 0) << c.what;
        EXPECT_EQ(classesOf(v, 17), single(c.v17)) << c.what;
        EXPECT_EQ(v.table.measurementCount[17], c.v17 ? 1 : 0) << c.what;
    }
}

// Slope 0.5, upper front at 10.75: the centre line runs through rows trunc(x / 2 + 15); the
// cross probe at column 25 takes rows 24..29 and leans left: columns 20, 20, 19, 19, 19, 18.
std::unique_ptr<AnalysisState> slantedSegment() {
    auto s = levelSegment();
    s->slopeRowsPerColumn = 0.5;
    s->upperFrontAtColumn0 = 10.75;
    s->page.set(23, 26);  // along: x = 23 and x = 27, 3 white samples between
    s->page.set(27, 28);
    s->page.set(19, 26);  // across: rows 26 and 29, 2 white samples between
    s->page.set(18, 29);
    return s;
}

TEST(LetterIntricacyAndEyeShape, ProbesFollowTheSlopeAndTheBounds) {
    struct Case {
        int firstInkColumn, lastInkRow;
        int v6, v17;
    } const cases[] = {
        {1, 100, 4, 6},   // 2 + 2 runs; q = 150
        {20, 100, 6, 0},  // the leaning cross probe falls left of the ink bounds
        {1, 28, 6, 0},    // x = 27 (row 28.5) and row 29 lie below the last ink row: 1 + 1 runs
    };
    for (const auto& c : cases) {
        auto s = slantedSegment();
        s->firstInkColumn = c.firstInkColumn;
        s->lastInkRow = c.lastInkRow;
        VariableState v;
        v.medianZoneHeightRows = 6;
        v.medianZoneOffsetRows = 5;
        classifyLetterIntricacyAndEyeShape(*s, v);
        EXPECT_EQ(classesOf(v, 6), single(c.v6)) << c.firstInkColumn << " " << c.lastInkRow;
        EXPECT_EQ(classesOf(v, 17), single(c.v17)) << c.firstInkColumn << " " << c.lastInkRow;
    }
}

// The plain walk of the two probes, cell by cell: its counts of variables 6 and 17.
struct ProbeCounts {
    int crossings = 0, gap = 0;
};
struct PlainProbe : ProbeCounts {
    bool inInk = false, seenInk = false, gapOpen = false, gapClosed = false;
    void sample(bool ink) {
        if (ink) {
            gapClosed = gapClosed || gapOpen;
            seenInk = true;
            if (!inInk) ++crossings;
        } else if (!gapClosed && seenInk) {
            gapOpen = true;
            ++gap;
        }
        inInk = ink;
    }
};

VariableState plainLetterProbes(const AnalysisState& s, int heightRows, int offsetRows) {
    const double slope = s.slopeRowsPerColumn;
    const int middle = (s.segmentLeftColumn + s.segmentRightColumn) / 2;
    const int centre = static_cast<int>(s.upperFrontAtColumn0) + offsetRows;
    PlainProbe along, across;
    for (int x = s.segmentLeftColumn; x <= s.segmentRightColumn; ++x) {
        const double r = x * slope + centre;
        if (r >= s.firstInkRow && r <= s.lastInkRow) along.sample(s.page(x, static_cast<int>(r)));
    }
    const double lean = slope * slope + 1;
    const int top = centre - heightRows / 2, bottom = centre + heightRows / 2;
    const int yLast = static_cast<int>(middle * slope + bottom) - 1;
    for (int y = static_cast<int>(middle * slope + top); y <= yLast; ++y) {
        const int x = middle + static_cast<int>((s.upperFrontAtColumn0 - y) * slope / lean);
        if (x >= s.firstInkColumn && x <= s.lastInkColumn && y >= s.firstInkRow &&
            y <= s.lastInkRow)
            across.sample(s.page(x, y));
    }
    VariableState v;
    v.table.keepsValues = true;
    const int runs = along.crossings + across.crossings;
    if (runs != 0) {
        v.table.count(6, countClass(runs));
        v.table.keep(6, runs);
    }
    if (across.crossings == 2 && across.gap != 0) {
        v.table.count(17, classOfLengthRatio((100 * along.gap) / across.gap));
        v.table.keep(17, (100 * along.gap) / across.gap);
    }
    return v;
}

// The probes read a word or a column's stretch at a time give the plain walk's counts: segments
// at the words' edges (columns 0, 63, 64, 639, 640), level and steep lines, median zones of 0
// rows up to taller than the matrix, and ink bounds inside the matrix or beyond it.
TEST(LetterIntricacyAndEyeShape, ProbesMatchThePlainWalk) {
    std::mt19937 random(5);
    const BitMatrix page = testing::randomMatrix(random, 3);
    struct Bounds {
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    const Bounds bounds[] = {
        {1, 640, 1, 480}, {100, 200, 300, 480}, {0, 900, 0, 700}, {50, 40, 9, 8}};
    const std::pair<int, int> segments[] = {{0, 10},    {55, 70},   {63, 64}, {60, 130}, {600, 640},
                                            {630, 700}, {639, 639}, {20, 19}, {0, 640}};
    const double slopes[] = {0, 0.02, -0.03, 0.5, -1.5, 3};
    const double fronts[] = {10.75, 240.2, 470.3, 2.5, -5};
    const int heights[] = {0, 1, 6, 31, 200, 600};
    for (const Bounds& b : bounds)
        for (const auto& [left, right] : segments)
            for (const double slope : slopes)
                for (const double front : fronts)
                    for (const int height : heights) {
                        auto s = std::make_unique<AnalysisState>();
                        s->page = page;
                        s->firstInkColumn = b.firstColumn;
                        s->lastInkColumn = b.lastColumn;
                        s->firstInkRow = b.firstRow;
                        s->lastInkRow = b.lastRow;
                        s->slopeRowsPerColumn = slope;
                        s->upperFrontAtColumn0 = front;
                        s->segmentLeftColumn = left;
                        s->segmentRightColumn = right;
                        VariableState v;
                        v.table.keepsValues = true;
                        v.medianZoneHeightRows = height;
                        v.medianZoneOffsetRows = height / 3;
                        classifyLetterIntricacyAndEyeShape(*s, v);
                        const VariableState plain = plainLetterProbes(*s, height, height / 3);
                        SCOPED_TRACE(::testing::Message()
                                     << "bounds " << b.firstColumn << ".." << b.lastColumn
                                     << " segment " << left << ".." << right << " slope " << slope
                                     << " front " << front << " height " << height);
                        for (const int var : {6, 17}) {
                            ASSERT_EQ(classesOf(v, var), classesOf(plain, var)) << var;
                            ASSERT_EQ(v.table.values[var], plain.table.values[var]) << var;
                        }
                    }
}

struct SlantCase {
    const char* what;
    std::vector<int> angles;
    int kept;
    int v19;      // class of variable 19, 0 for no measurement
    Classes v18;  // counts of variable 18 per class
};

TEST(SlantAndSlantRegularity, OutliersClustersAndSlantClasses) {
    const SlantCase cases[] = {
        // Mean 102.25, sd 21.8: 140 is dropped; 88, 90, 91 form one cluster.
        {"one outlier", {91, 140, 88, 90}, 3, 1, {0, 0, 0, 0, 3, 0, 0, 0}},
        // Mean 92.5, sd 8.5: 80 and 105 dropped; clusters 3, 3, 2 of 4: q = 75.
        {"spread", {105, 100, 95, 90, 85, 80}, 4, 2, {0, 0, 0, 1, 3, 0, 0, 0}},
        // Mean 93.5, sd 3.5: all kept; 7 degrees apart still cluster: 4 of 4.
        {"7 degrees apart", {97, 90, 97, 90}, 4, 1, {0, 0, 0, 2, 2, 0, 0, 0}},
        // Mean 85, sd 45: both lie exactly on the limits and are kept.
        {"two on the limits", {40, 130}, 2, 1, {0, 1, 0, 0, 0, 0, 1, 0}},
        // sd 0: nothing dropped.
        {"all equal", {95, 95, 95}, 3, 1, {0, 0, 0, 0, 3, 0, 0, 0}},
        // 30..70 kept, 10 degrees apart: clusters of 2 of 5, q = 40.
        {"no cluster", {10, 20, 30, 40, 50, 60, 70, 80, 90}, 5, 5, {0, 0, 0, 0, 0, 2, 3, 0}},
        {"single angle", {120}, 1, 0, {}},
        // Mean 50, sd 40.8: only 50 is kept.
        {"one kept of three", {0, 50, 100}, 1, 0, {}},
    };
    for (const auto& c : cases) {
        auto s = std::make_unique<AnalysisState>();
        s->slantSampleCount = static_cast<int>(c.angles.size());
        for (size_t i = 0; i < c.angles.size(); ++i) s->slantSamplesDegrees[i + 1] = c.angles[i];
        VariableState v;
        classifySlantAndSlantRegularity(*s, v);
        EXPECT_EQ(s->slantSampleCount, c.kept) << c.what;
        EXPECT_EQ(classesOf(v, 19), single(c.v19)) << c.what;
        EXPECT_EQ(v.table.measurementCount[19], c.v19 ? 1 : 0) << c.what;
        EXPECT_EQ(classesOf(v, 18), c.v18) << c.what;
        EXPECT_EQ(v.table.measurementCount[18], c.kept >= 2 ? c.kept : 0) << c.what;
        for (int a : s->slantSamplesDegrees) ASSERT_EQ(a, 0) << c.what;
    }
}

TEST(SlantAndSlantRegularity, SlantClassBounds) {
    const std::pair<int, int> bounds[] = {{180, 1}, {121, 1}, {120, 2}, {106, 2}, {105, 3},
                                          {96, 3},  {95, 4},  {85, 4},  {84, 5},  {60, 5},
                                          {59, 6},  {30, 6},  {29, 7},  {0, 7}};
    for (auto [angle, cls] : bounds) {
        auto s = std::make_unique<AnalysisState>();
        s->slantSampleCount = 2;
        s->slantSamplesDegrees[1] = s->slantSamplesDegrees[2] = angle;
        VariableState v;
        classifySlantAndSlantRegularity(*s, v);
        EXPECT_EQ(v.table.byClass[18][cls], 2) << angle;
    }
}

}  // namespace
}  // namespace scriptal
