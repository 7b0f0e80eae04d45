// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/segmentation.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace scriptal {
namespace {

// One call of the segment loop as the run sees it.
struct Segment {
    int r;
    bool word;
    int bpm;  // white gaps of the word, at a word end
    int nlm;  // letter segments of the word, at a word end
    bool operator==(const Segment&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Segment& g) {
    return os << "{r " << g.r << ", word " << g.word << ", bpm " << g.bpm << ", nlm " << g.nlm
              << "}";
}

class SegmentationTest : public ::testing::Test {
  protected:
    AnalysisState s;
    VariableState v;
    std::vector<CrossSection> room;  // the cross-sections' room, reused as by a run

    void SetUp() override { reset(); }

    // A horizontal text line: upper front line 10, base line 20, so every cross-section is
    // the column's lines 10..19; no ink yet, empty table.
    void reset() {
        s = AnalysisState{};
        v = VariableState{};
        s.firstInkColumn = 3;
        s.lastInkColumn = 40;
        s.firstInkRow = 10;
        s.lastInkRow = 19;
        s.slopeRowsPerColumn = 0;
        s.upperFrontAtColumn0 = 10;
        s.baseLineAtColumn0 = 20;
        v.medianZoneHeightRows = 10;
        v.widestCentreLineGapColumns = 9;  // a gap of 3 columns ends a word
    }

    void line(double aa, double dd, double bb) {
        s.slopeRowsPerColumn = aa;
        s.upperFrontAtColumn0 = dd;
        s.baseLineAtColumn0 = bb;
        s.firstInkColumn = 1;
        s.lastInkColumn = 60;
        s.firstInkRow = 1;
        s.lastInkRow = 100;
    }

    void ink(int c0, int c1, int l0, int l1) {
        for (int c = c0; c <= c1; ++c)
            for (int l = l0; l <= l1; ++l) s.page.set(c, l);
    }
    // Columns from c0 on, each with ink on its `heights[i]` lines from line 10 down.
    void columns(int c0, const std::vector<int>& heights) {
        for (size_t i = 0; i < heights.size(); ++i)
            if (heights[i] > 0)
                ink(c0 + static_cast<int>(i), c0 + static_cast<int>(i), 10, 10 + heights[i] - 1);
    }

    // The run's segment loop over the line, clearing the word counts after each word end.
    std::vector<Segment> segmentLine() {
        s.resetForLine();
        s.slantSampleCount = 0;
        std::vector<Segment> out;
        do {
            s.segmentLeftColumn = s.segmentRightColumn + 2;
            const SegmentEnd end =
                examineSegment(s, v, s.segmentLeftColumn, LineTilt(s.slopeRowsPerColumn),
                               LineCrossSections(s, room));
            s.segmentRightColumn = end.lastColumn;
            s.lineEndReached = end.lineEndReached;
            out.push_back({s.segmentRightColumn, s.wordEnded, s.wordEnded ? s.wordWhiteGapCount : 0,
                           s.wordEnded ? s.wordLetterCount : 0});
            if (s.wordEnded) {
                s.wordWhiteGapCount = 0;
                s.wordLetterCount = 0;
                s.wordEnded = false;
            }
        } while (!(s.segmentLeftColumn >= s.lastInkColumn || s.lineEndReached));
        return out;
    }

    // One call from column g at the start of a segment; returns r.
    int segmentFrom(int g) {
        return examineSegment(s, v, g, LineTilt(s.slopeRowsPerColumn), LineCrossSections(s, room))
            .lastColumn;
    }

    std::array<int, 8> classes(int var) const {
        std::array<int, 8> c{};
        for (int k = 1; k <= 7; ++k) c[k] = v.table.byClass[var][k];
        return c;
    }
};

// Letters at 5..9 and 12..16 (a 2-column gap, too narrow for a word), a 10-column gap, a
// letter at 27..31, an 8-column gap and a last stroke at column 40 = lastInkColumn.
TEST_F(SegmentationTest, CutsALineIntoLettersGapsAndWords) {
    ink(5, 9, 12, 17);
    ink(12, 16, 12, 16);
    ink(27, 31, 12, 17);
    ink(40, 40, 12, 17);

    const std::vector<Segment> expected = {
        {9, false, 0, 0},   // letter 5..9 (5 columns: variable 16 v = 50)
        {11, false, 0, 0},  // the narrow gap: a letter segment of 1 column (v = 10)
        {16, false, 0, 0},  // letter 13..16 (v = 40)
        {26, true, 2, 3},   // the wide gap ends the word: 2 gaps opened, 3 letter segments
        {31, false, 0, 0},  // letter 28..31 (v = 40)
        {40, true, 1, 1},   // gap ends a word at 39, then the right end of the ink area
    };
    EXPECT_EQ(segmentLine(), expected);

    EXPECT_EQ(v.table.measurementCount[16], 4);
    EXPECT_EQ(classes(16), (std::array<int, 8>{0, 1, 3, 0, 0, 0, 0, 0}));
    // Word gaps: 8 columns / mean letter 10 div 3 = 266 (class 4); 6 columns / 4 = 150 (5).
    EXPECT_EQ(v.table.measurementCount[20], 2);
    EXPECT_EQ(classes(20), (std::array<int, 8>{0, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(s.wordMeanLetterLengthSum, 7);
    EXPECT_EQ(s.measuredWordCount, 2);
    EXPECT_EQ(s.pageMeanLetterLengthColumns, 3);
    // The gap segments see ink in one column only: no slant sample from them.
    EXPECT_EQ(s.slantSampleCount, 3);
    EXPECT_EQ(s.slantSamplesDegrees[1], 90);
    EXPECT_EQ(s.slantSamplesDegrees[3], 90);
    EXPECT_EQ(v.table.measurementCount[10], 0);
}

TEST_F(SegmentationTest, LineWithoutMedianZoneMeasuresNoLetters) {
    ink(5, 9, 12, 17);
    ink(12, 16, 12, 16);
    ink(27, 31, 12, 17);
    ink(40, 40, 12, 17);
    v.medianZoneHeightRows = 0;

    const std::vector<Segment> segments = segmentLine();
    ASSERT_EQ(segments.size(), 6u);
    EXPECT_EQ(segments[3], (Segment{26, true, 2, 0}));
    EXPECT_EQ(v.table.measurementCount[16], 0);
    EXPECT_EQ(v.table.measurementCount[20], 0);
    EXPECT_EQ(s.measuredWordCount, 0);
    EXPECT_EQ(s.pageMeanLetterLengthColumns, 0);
    EXPECT_EQ(s.slantSampleCount, 3);
}

// The cross-section walks square to a line descending 1 line in 4 columns (upper front
// 20.5 and base line 30 at column 40): column 40 holds lines 20..24, 39 lines 25..28, 38
// line 29. The ink area clips it.
TEST_F(SegmentationTest, CrossSectionWalksSquareToTheLine) {
    struct Case {
        int inkColumn, firstInkRow, lastInkRow;
        int w1, w2;
    } cases[] = {
        {40, 1, 100, 5, 4}, {40, 22, 100, 3, 4}, {40, 1, 26, 5, 2},
        {39, 1, 100, 4, 1}, {38, 1, 100, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "ink column " << k.inkColumn << ", lines "
                                        << k.firstInkRow << ".." << k.lastInkRow);
        reset();
        s.slopeRowsPerColumn = 0.25;
        s.upperFrontAtColumn0 = 10.5;
        s.baseLineAtColumn0 = 20;
        s.firstInkColumn = 1;
        s.lastInkColumn = 41;  // one step: columns 40 and 41
        s.firstInkRow = k.firstInkRow;
        s.lastInkRow = k.lastInkRow;
        ink(k.inkColumn, k.inkColumn, 1, 200);
        const SegmentEnd end =
            examineSegment(s, v, 40, LineTilt(s.slopeRowsPerColumn), LineCrossSections(s, room));
        EXPECT_EQ(s.crossSectionInk[1], k.w1);
        EXPECT_EQ(s.crossSectionInk[2], k.w2);
        EXPECT_TRUE(end.lineEndReached);
        EXPECT_TRUE(s.wordEnded);
        EXPECT_EQ(end.lastColumn, 41);
    }
}

// The cross-section walked cell by cell: down from the upper front, each row in the column
// the walk has reached, until the row is at the base line of that column.
CrossSection walkedCellByCell(const AnalysisState& s, int column) {
    CrossSection section{};
    section.column = column;
    const double front = column * s.slopeRowsPerColumn + s.upperFrontAtColumn0;
    int y = static_cast<int>(front);
    int x;
    do {
        x = column + static_cast<int>((front - y) * s.slopeRowsPerColumn);
        if (x >= s.firstInkColumn && x <= s.lastInkColumn && y >= s.firstInkRow &&
            y <= s.lastInkRow && s.page(x, y)) {
            ++section.count;
            section.sums.add(x, y);
        }
        ++y;
    } while (!(y >= x * s.slopeRowsPerColumn + s.baseLineAtColumn0));
    return section;
}

// Every column's cross-section from the line's table, and from a column outside it, is the
// walk's cell by cell: gentle and steep lines, bands of one row and of more than a column word,
// bands beyond the matrix, the word edges 63 / 64 and the matrix's last column, and slopes just
// gentle enough for every walk of the band to stay in its column ((height + 2) * slope below
// 0.999), and just not.
TEST(LineCrossSections, MatchTheWalkCellByCell) {
    struct Case {
        double slope, front, base;
        int firstColumn, lastColumn, firstRow, lastRow;
    } cases[] = {
        {0, 10, 20, 3, 40, 10, 19},           {0, 100.5, 100.5, 0, 640, 0, 480},
        {0.01, 60.2, 90.7, 0, 640, 0, 480},   {-0.02, 300, 340, 60, 639, 5, 470},
        {0.05, 40, 75, 1, 640, 1, 480},       {-0.07, 200, 280, 63, 64, 0, 480},
        {0.3, -50, 10, 0, 640, 0, 480},       {-0.7, 420, 470, 10, 630, 100, 480},
        {0.002, 470, 490, 600, 640, 0, 480},  {0.25, 10.5, 20, 1, 41, 1, 100},
        {0, 30, 20, 5, 600, 0, 480},          {0.04, 0, 130, 0, 640, 0, 480},
        {0.0249, 100, 137.9, 1, 640, 1, 480}, {-0.027, 300, 337.9, 1, 640, 1, 480},
        {0.49, 200.2, 200.2, 1, 640, 1, 480}, {-0.51, 200.7, 200.7, 1, 640, 1, 480},
        {0.001, -30, -10, 0, 640, 0, 480},
    };
    std::mt19937 random(5);
    std::vector<CrossSection> room;  // reused from case to case, as from line to line
    // Dense ink, and sparse ink whose bands leave many columns white.
    for (const unsigned oneIn : {3u, 400u}) {
        AnalysisState s;
        for (int r = 0; r <= BitMatrix::kRows; ++r)
            for (int c = 0; c <= BitMatrix::kColumns; ++c)
                if (random() % oneIn == 0) s.page.set(c, r);
        for (const Case& k : cases) {
            s.slopeRowsPerColumn = k.slope;
            s.upperFrontAtColumn0 = k.front;
            s.baseLineAtColumn0 = k.base;
            s.firstInkColumn = k.firstColumn;
            s.lastInkColumn = k.lastColumn;
            s.firstInkRow = k.firstRow;
            s.lastInkRow = k.lastRow;
            const LineCrossSections sections(s, room);
            for (int column = k.firstColumn - 3; column <= k.lastColumn + 3; ++column) {
                CrossSection outside{};
                const CrossSection& got = sections.at(s, column, outside);
                const CrossSection want = walkedCellByCell(s, column);
                const auto trace = testing::Message()
                                   << "one in " << oneIn << " slope " << k.slope << " front "
                                   << k.front << " base " << k.base << " column " << column;
                ASSERT_EQ(got.column, column) << trace;
                ASSERT_EQ(got.count, want.count) << trace;
                ASSERT_EQ(got.sums.n, want.sums.n) << trace;
                ASSERT_EQ(got.sums.sx, want.sums.sx) << trace;
                ASSERT_EQ(got.sums.sy, want.sums.sy) << trace;
                ASSERT_EQ(got.sums.sxx, want.sums.sxx) << trace;
                ASSERT_EQ(got.sums.sxy, want.sums.sxy) << trace;
            }
        }
    }
}

// Rule A: a forced break inside ink.
TEST_F(SegmentationTest, ForcedBreaks) {
    struct Case {
        const char* what;
        std::vector<int> heights;  // ink lines of the columns from 5 on
        int wAll;
        int r;
        int breaks;
    } cases[] = {
        {"cross-section grows by more than 1.25 times", {4, 10, 10, 10}, 0, 5, 1},
        {"grows by exactly 1.25 times", {4, 9, 9, 9}, 0, 8, 0},
        {"a fall is measured against the first column", {10, 4, 4, 4}, 0, 8, 0},
        {"no page mean yet: a long stretch is not broken", std::vector<int>(30, 6), 0, 34, 0},
        {"longer than twice the page mean", std::vector<int>(30, 6), 3, 11, 1},
        {"no break within a quarter of the page mean", {4, 4, 10, 10, 10}, 8, 9, 0},
        {"break past a quarter of the page mean", {4, 4, 10, 10, 10}, 7, 6, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset();
        s.lastInkColumn = 60;
        s.pageMeanLetterLengthColumns = k.wAll;
        s.groupForcedBreaks = 0;
        s.inWhiteGap = false;
        columns(5, k.heights);
        EXPECT_EQ(segmentFrom(5), k.r);
        EXPECT_EQ(s.groupForcedBreaks, k.breaks);
    }
}

// A long ink stretch that ends at a gap: the break is counted before the gap stores the
// group's breaks.
TEST_F(SegmentationTest, BreakAtTheEndOfAStretchIsStoredWithItsGroup) {
    s.pageMeanLetterLengthColumns = 2;
    ink(5, 9, 12, 17);
    EXPECT_EQ(segmentFrom(5), 9);
    EXPECT_EQ(s.breaksPerGroup[1], 1);
    EXPECT_EQ(s.groupForcedBreaks, 0);
    EXPECT_EQ(s.wordGroupCount, 1);
    EXPECT_EQ(s.wordWhiteGapCount, 1);
    EXPECT_TRUE(s.inWhiteGap);
}

// After a gap one column wide the next segment starts on ink with the scan still inside the
// gap: no length counted, so no forced break, and no new gap opened at the next white.
TEST_F(SegmentationTest, OneColumnGapLeavesTheScanInsideTheGap) {
    s.pageMeanLetterLengthColumns = 2;  // a stretch longer than 4 steps would be broken
    ink(5, 9, 12, 17);
    ink(11, 20, 12, 17);
    EXPECT_EQ(segmentFrom(5), 9);
    EXPECT_EQ(segmentFrom(11), 20);
    EXPECT_TRUE(s.inWhiteGap);
    EXPECT_EQ(s.groupForcedBreaks, 0);
    EXPECT_EQ(s.wordWhiteGapCount, 1);
    EXPECT_EQ(s.wordGroupCount, 1);
}

// Rule D: the start of a gap stores the breaks of the group it closes, as a byte, for the
// first 20 groups only.
TEST_F(SegmentationTest, GapStartStoresTheGroupsBreaks) {
    struct Case {
        int groupsBefore, breaks;
        int index, stored;  // index 0: nothing stored
    } cases[] = {{0, 3, 1, 3}, {19, 2, 20, 2}, {20, 5, 0, 0}, {0, 300, 1, 44}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.groupsBefore << " groups, " << k.breaks);
        reset();
        ink(5, 5, 12, 17);
        s.breaksPerGroup = {};
        s.wordGroupCount = k.groupsBefore;
        s.groupForcedBreaks = k.breaks;
        s.inWhiteGap = false;
        EXPECT_EQ(segmentFrom(5), 5);
        EXPECT_EQ(s.wordGroupCount, k.groupsBefore + 1);
        EXPECT_EQ(s.groupForcedBreaks, 0);
        std::array<uint8_t, 21> expected{};
        if (k.index) expected[k.index] = static_cast<uint8_t>(k.stored);
        EXPECT_EQ(s.breaksPerGroup, expected);
    }
}

// A word end with the given groups (their forced breaks) and letter count.
TEST_F(SegmentationTest, Variable10ClassifiesTheGroupsOfLongWords) {
    struct Case {
        const char* what;
        std::vector<int> breaks;  // breaksPerGroup(1..)
        int groups;
        int letters;
        int nm;
        std::array<int, 8> classes;
    } cases[] = {
        {"single break in the first group", {1, 0, 2}, 3, 7, 3, {0, 0, 1, 1, 0, 0, 0, 0}},
        {"single break in the last group", {0, 1}, 2, 7, 2, {0, 0, 0, 1, 0, 0, 0, 0}},
        {"single break in both end groups", {1, 1}, 2, 7, 4, {0, 0, 0, 2, 0, 0, 0, 0}},
        {"single break inside the word", {0, 1, 0}, 3, 7, 1, {0, 1, 0, 0, 0, 0, 0, 0}},
        {"one group with one break", {1}, 1, 7, 1, {}},
        {"3 to 9 breaks", {3, 4, 5, 6, 7, 8, 9}, 7, 9, 7, {0, 0, 0, 0, 2, 1, 2, 2}},
        {"20 groups, the last with one break",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         20,
         20,
         2,
         {0, 0, 0, 1, 0, 0, 0, 0}},
        {"21 groups: the 20th is inside the word and the 21st is not kept",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         21,
         21,
         1,
         {0, 1, 0, 0, 0, 0, 0, 0}},
        {"fewer than 7 letter segments", {2, 2}, 2, 6, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset();
        ink(6, 6, 12, 17);  // column 5 white, column 6 ink: the gap ends at 5
        s.inWhiteGap = true;
        s.whiteGapColumns = 10;
        v.widestCentreLineGapColumns = 0;
        s.wordLetterCount = k.letters;
        s.wordLetterLengthColumns = 5 * k.letters;
        s.breaksPerGroup = {};
        for (size_t i = 0; i < k.breaks.size(); ++i)
            s.breaksPerGroup[i + 1] = static_cast<uint8_t>(k.breaks[i]);
        s.wordGroupCount = k.groups;
        EXPECT_EQ(segmentFrom(5), 5);
        EXPECT_TRUE(s.wordEnded);
        EXPECT_EQ(v.table.measurementCount[10], k.nm);
        EXPECT_EQ(classes(10), k.classes);
        EXPECT_EQ(s.breaksPerGroup, (std::array<uint8_t, 21>{}));
        EXPECT_EQ(s.wordGroupCount, 0);
    }
}

// A gap ends a word from a third of the widest inner gap of the line on (a real division).
TEST_F(SegmentationTest, WordEndsAtAThirdOfTheWidestGap) {
    struct Case {
        int pgtb, blanc;
        bool word;
    } cases[] = {{10, 3, false}, {10, 4, true}, {9, 3, true}, {0, 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "widest " << k.pgtb << ", gap " << k.blanc);
        reset();
        ink(6, 6, 12, 17);
        s.inWhiteGap = true;
        s.whiteGapColumns = k.blanc;
        v.widestCentreLineGapColumns = k.pgtb;
        s.wordLetterCount = 2;
        s.wordLetterLengthColumns = 8;
        EXPECT_EQ(segmentFrom(5), 5);
        EXPECT_EQ(s.wordEnded, k.word);
        EXPECT_FALSE(s.inWhiteGap);
        EXPECT_EQ(s.whiteGapColumns, 0);
        EXPECT_EQ(v.table.measurementCount[20], k.word ? 1 : 0);
        // A gap that ends no word was a letter segment.
        EXPECT_EQ(s.wordLetterCount, k.word ? 2 : 3);
    }
}

TEST_F(SegmentationTest, Variable20AndThePageMeanAtAWordEnd) {
    struct Case {
        int blanc, letters, sum;
        int cls;  // 0: not classified
    } cases[] = {
        {5, 1, 1, 1},
        {499, 1, 100, 2},
        {4, 1, 1, 2},
        {399, 1, 100, 3},
        {3, 1, 1, 3},
        {299, 1, 100, 4},
        {2, 1, 1, 4},
        {3, 1, 2, 5},
        {199, 1, 100, 5},
        {149, 1, 100, 6},
        {13, 1, 10, 6},
        {129, 1, 100, 7},
        {0, 1, 1, 7},
        {15, 3, 10, 1},  // mean letter 10 div 3 =
                         // 3: 1500 div 3 = 500
        {15, 3, 2, 0},   // mean letter 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.blanc << " / (" << k.sum << " div " << k.letters << ")");
        reset();
        ink(6, 6, 12, 17);
        s.inWhiteGap = true;
        s.whiteGapColumns = k.blanc;
        v.widestCentreLineGapColumns = 0;
        s.wordLetterCount = k.letters;
        s.wordLetterLengthColumns = k.sum;
        s.wordMeanLetterLengthSum = 10;
        s.measuredWordCount = 2;
        s.pageMeanLetterLengthColumns = 5;
        EXPECT_EQ(segmentFrom(5), 5);
        EXPECT_EQ(v.table.measurementCount[20], k.cls ? 1 : 0);
        if (k.cls) {
            EXPECT_EQ(v.table.byClass[20][k.cls], 1);
        }
        const int mean = k.sum / k.letters;
        EXPECT_EQ(s.measuredWordCount, 3);
        EXPECT_EQ(s.wordMeanLetterLengthSum, 10 + mean);
        EXPECT_EQ(s.pageMeanLetterLengthColumns, (10 + mean) / 3);
        EXPECT_EQ(s.wordLetterLengthColumns, 0);
    }
}

TEST_F(SegmentationTest, WordEndWithoutLettersKeepsThePageMean) {
    ink(6, 6, 12, 17);
    s.inWhiteGap = true;
    s.whiteGapColumns = 10;
    s.wordLetterCount = 0;
    s.wordMeanLetterLengthSum = 10;
    s.measuredWordCount = 2;
    s.pageMeanLetterLengthColumns = 5;
    EXPECT_EQ(segmentFrom(5), 5);
    EXPECT_TRUE(s.wordEnded);
    EXPECT_EQ(v.table.measurementCount[20], 0);
    EXPECT_EQ(s.measuredWordCount, 2);
    EXPECT_EQ(s.pageMeanLetterLengthColumns, 5);
}

// Variable 16: the letter width w = r - g + 1 along the line, in percent of the median zone.
TEST_F(SegmentationTest, Variable16AtItsBounds) {
    struct Case {
        int width, medianZoneHeightRows;
        int cls;
    } cases[] = {
        {5, 20, 1}, {5, 19, 2}, {5, 10, 2}, {5, 9, 3},   {3, 4, 3}, {5, 6, 4},
        {5, 5, 4},  {5, 4, 5},  {3, 2, 6},  {53, 35, 7}, {5, 3, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.width << " columns, median zone " << k.medianZoneHeightRows);
        reset();
        s.lastInkColumn = 100;
        ink(5, 5 + k.width - 1, 12, 17);
        v.medianZoneHeightRows = k.medianZoneHeightRows;
        s.wordLetterCount = 0;
        s.wordLetterLengthColumns = 0;
        EXPECT_EQ(segmentFrom(5), 5 + k.width - 1);
        EXPECT_EQ(v.table.measurementCount[16], 1);
        EXPECT_EQ(v.table.byClass[16][k.cls], 1);
        EXPECT_EQ(s.wordLetterCount, 1);
        EXPECT_EQ(s.wordLetterLengthColumns, k.width);
    }
}

// On a line descending 3 lines in 4 columns the width along the line is w / cos(atan(0.75))
// = w / 0.8.
TEST_F(SegmentationTest, LetterLengthFollowsTheLinesSlope) {
    line(0.75, 10, 20);
    for (int c = 5; c <= 9; ++c) s.page.set(c, static_cast<int>(c * 0.75 + 10));
    v.medianZoneHeightRows = 4;
    EXPECT_EQ(segmentFrom(5), 9);
    EXPECT_EQ(s.wordLetterLengthColumns, 6);  // trunc(5 / 0.8)
    EXPECT_EQ(v.table.byClass[16][7], 1);     // trunc(500 / 3.2) = 156
}

// Slant: the line fitted through the call's ink, 90 for an upright fit, less the line's own
// slope in degrees whichever way the line leans.
TEST_F(SegmentationTest, SlantSample) {
    std::set<std::pair<int, int>> thin, thick, stairs;
    for (int x = 20; x <= 27; ++x) {
        thin.insert({x, 25 - (x - 20)});
        for (int d = -1; d <= 1; ++d) thick.insert({x, 25 - (x - 20) + d});
    }
    for (int x = 5; x <= 12; ++x) stairs.insert({x, 17 - (x - 5) / 2});
    struct Case {
        const char* what;
        double aa, dd, bb;
        const std::set<std::pair<int, int>>* cells;
        int g, r, angle;
    } cases[] = {
        {"45 degree stroke, level line", 0, 10, 30, &thin, 20, 27, 45},
        {"rising 1 in 2, level line", 0, 10, 20, &stairs, 5, 12, 64},
        {"45 degree stroke, descending line", 0.25, 10, 20, &thin, 23, 27, 30},
        {"45 degree stroke, rising line", -0.25, 20, 30, &thick, 19, 27, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset();
        line(k.aa, k.dd, k.bb);
        for (const auto& [x, y] : *k.cells) s.page.set(x, y);
        s.slantSampleCount = 0;
        EXPECT_EQ(segmentFrom(k.g), k.r);
        ASSERT_EQ(s.slantSampleCount, 1);
        EXPECT_EQ(s.slantSamplesDegrees[1], k.angle);
    }
}

TEST_F(SegmentationTest, AtMost200SlantSamplesALine) {
    for (int before : {199, 200}) {
        SCOPED_TRACE(before);
        reset();
        line(0, 10, 30);
        for (int x = 20; x <= 27; ++x) s.page.set(x, 25 - (x - 20));
        s.slantSampleCount = before;
        s.slantSamplesDegrees[200] = -1;
        segmentFrom(20);
        EXPECT_EQ(s.slantSampleCount, 200);
        EXPECT_EQ(s.slantSamplesDegrees[200], before == 199 ? 45 : -1);
    }
}

}  // namespace
}  // namespace scriptal
