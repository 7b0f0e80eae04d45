// SPDX-License-Identifier: GPL-3.0-or-later
// The whole run on generated pages whose lines, words and margins are known.
#include "variables/analysis_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "platform/desktop.h"
#include "platform/headless_desktop.h"
#include "shell/analysis_command.h"
#include "tests/support/page_maker.h"

namespace scriptal {
namespace {

// A page analysed on the headless desktop with the default options, as the desktop runs it.
struct Page {
    Manuscript m;
    HeadlessDesktop desk;
    AnalysisResult result;
    const AnalysisState& state() const { return result.state; }
    const VariableState& vars() const { return result.variables; }
    const RunRecord& record() const { return result.record; }

    explicit Page(const testing::PageLayout& design) : Page(testing::makePage(design)) {}
    explicit Page(Raster r) {
        m.name = "PAGE.BMP";
        m.raster = std::move(r);
        m.imageWindow = 4;
    }
    void run(bool french = false) { result = analyseOnDesktop(desk, m, AnalysisOptions{}, french); }
    bool reported() const { return result.outcome == AnalysisOutcome::Report; }
    int measuredLines() const {
        return static_cast<int>(std::count_if(record().passes.begin(), record().passes.end(),
                                              [](const LinePass& p) { return p.measured; }));
    }
};

// Letters of the median zone only, tall enough for every line to be measured.
testing::PageLayout plainSpec() {
    testing::PageLayout design;
    design.ascenders = false;
    design.descenders = false;
    design.xHeight = 20;
    design.spacing = 44;
    return design;
}

testing::PageLayout linesAt(std::vector<int> lefts) {
    testing::PageLayout design = plainSpec();
    design.lines.clear();
    for (int left : lefts) design.lines.push_back({left, 600});
    return design;
}

TEST(AnalysisRun, FindsEveryLineOfALevelPage) {
    Page p(plainSpec());
    p.run();
    ASSERT_TRUE(p.reported()) << (p.desk.messages.empty() ? "" : p.desk.messages[0].text);
    EXPECT_EQ(p.measuredLines(), 9);
    EXPECT_EQ(p.record().lineCount, 9);
    EXPECT_NEAR(p.state().meanDirectionDegrees, 0.0, 0.3);
    EXPECT_EQ(p.vars().leftMarginShape, 0);
    EXPECT_TRUE(p.vars().rightMarginRegular);
    // The lines are found from the bottom up.
    for (size_t i = 1; i < p.record().passes.size(); ++i)
        EXPECT_LT(p.record().passes[i].baseLine.rowAtColumn0,
                  p.record().passes[i - 1].baseLine.rowAtColumn0);
    // Percentages: no variable adds up to more than 100; 7 and 13 are never measured.
    for (int v = 1; v <= kVariables; ++v) {
        const auto& row = p.vars().table.byClass[v];
        EXPECT_LE(std::accumulate(row.begin() + 1, row.end(), 0), 100) << v;
    }
    EXPECT_EQ(p.vars().table.measurementCount[7], 0);
    EXPECT_EQ(p.vars().table.measurementCount[13], 0);
    EXPECT_GT(p.vars().table.measurementCount[1], 0);
    EXPECT_EQ(p.vars().table.measurementCount[2], p.vars().table.measurementCount[1]);
    EXPECT_EQ(p.vars().table.measurementCount[11], 9);
}

TEST(AnalysisRun, TheMeanDirectionFollowsTheLines) {
    struct Case {
        double slope;   // lines per column; negative rises to the right
        double lo, hi;  // degrees
    };
    for (const Case c : {Case{-0.06, 1.6, 3.5}, Case{0.06, -3.5, -1.6}}) {
        testing::PageLayout design = plainSpec();
        design.slope = c.slope;
        design.top = c.slope < 0 ? 80 : 40;
        design.lines.resize(8);
        Page p(design);
        p.run();
        ASSERT_TRUE(p.reported()) << c.slope;
        EXPECT_GT(p.state().meanDirectionDegrees, c.lo) << c.slope;
        EXPECT_LT(p.state().meanDirectionDegrees, c.hi) << c.slope;
        // Two decimals.
        EXPECT_DOUBLE_EQ(p.state().meanDirectionDegrees * 100,
                         std::nearbyint(p.state().meanDirectionDegrees * 100));
    }
}

TEST(AnalysisRun, JudgesTheLeftMargin) {
    struct Case {
        std::vector<int> lefts;  // from the top line down
        int code;
    };
    const Case cases[] = {
        {{40, 40, 41, 40, 40, 40, 41, 40, 40}, 0},  // regular
        {{40, 80, 50, 90, 40, 70, 60, 85, 45}, 1},  // irregular
        {{40, 45, 50, 55, 60, 65, 70, 75, 80}, 2},  // widening down the page
        {{80, 75, 70, 65, 60, 55, 50, 45, 40}, 3},  // narrowing down the page
    };
    for (const auto& c : cases) {
        Page p(linesAt(c.lefts));
        p.run();
        ASSERT_TRUE(p.reported()) << c.code;
        ASSERT_EQ(p.measuredLines(), 9) << c.code;
        EXPECT_EQ(p.vars().leftMarginShape, c.code) << c.code;
        // Line 1 is the lowest: its margin column lies just right of its first ink.
        EXPECT_EQ(p.vars().leftMarginColumns[1], c.lefts.back() + 2) << c.code;
    }
}

TEST(AnalysisRun, ABlankPageIsRejectedWithItsMessage) {
    for (bool french : {true, false}) {
        Page p(Raster::blank(200, 100));
        p.run(french);
        EXPECT_EQ(p.result.outcome, AnalysisOutcome::Rejected);
        ASSERT_EQ(p.desk.messages.size(), 1u);
        EXPECT_EQ(p.desk.messages[0].text,
                  toCp1252(french ? "Analyse graphologique de ce document impossible."
                                  : "Graphological analysis of this picture not possible."));
        EXPECT_EQ(p.desk.messages[0].kind, MessageKind::Notice);
        EXPECT_FALSE(p.record().lineLoopStarted);
    }
}

TEST(AnalysisRun, StoppingTheScanEndsTheRunAndNoResumesIt) {
    Page stopped(testing::PageLayout{});
    stopped.desk.mousePressAt = {5000};
    stopped.desk.messageAnswers = {MessageAnswer::Yes};
    stopped.run();
    EXPECT_EQ(stopped.result.outcome, AnalysisOutcome::Stopped);
    EXPECT_FALSE(stopped.reported());
    EXPECT_FALSE(stopped.record().lineLoopStarted);

    Page resumed(testing::PageLayout{});
    resumed.desk.mousePressAt = {5000};
    resumed.desk.messageAnswers = {MessageAnswer::No};
    resumed.run();
    Page plain(testing::PageLayout{});
    plain.run();
    ASSERT_TRUE(resumed.reported());
    EXPECT_EQ(resumed.vars().table.byClass, plain.vars().table.byClass);
    EXPECT_EQ(resumed.state().meanDirectionDegrees, plain.state().meanDirectionDegrees);
}

TEST(AnalysisRun, ASecondRunStartsFromEmptyTables) {
    testing::PageLayout other;
    other.seed = 7;
    other.slope = 0.02;
    Page fresh(other);
    fresh.run();
    Page reused(testing::PageLayout{});
    reused.run();
    reused.m.raster = testing::makePage(other);
    reused.run();
    ASSERT_TRUE(reused.reported());
    EXPECT_EQ(reused.vars().table.byClass, fresh.vars().table.byClass);
    EXPECT_EQ(reused.vars().table.measurementCount, fresh.vars().table.measurementCount);
    EXPECT_EQ(reused.vars().leftMarginColumns, fresh.vars().leftMarginColumns);
}

// A rule across the whole page below the writing stops every walk of the first base-line
// fit on the same line: no text line can be found at all.
TEST(AnalysisRun, NoTextLineMakesTheRunImpossibleWithTheMessage) {
    Raster r = testing::makePage(testing::PageLayout{});
    for (int y = 420; y < 423; ++y)
        for (int x = 40; x < 600; ++x) r.setInk(x, y, true);
    Page p(std::move(r));
    p.run();
    EXPECT_TRUE(p.record().lineLoopStarted);
    EXPECT_EQ(p.result.outcome, AnalysisOutcome::NoTextLine);
    ASSERT_EQ(p.desk.messages.size(), 1u);
    EXPECT_EQ(p.desk.messages[0].text,
              toCp1252("Graphological analysis of this picture not possible."));
}

// The same rule above the writing: the pass that reaches it cannot fit a base line, so the
// run ends on the lines found below it and still gives a report.
TEST(AnalysisRun, AFailedFitAboveTheWritingClosesTheRunNormally) {
    testing::PageLayout design;
    design.top = 80;
    design.lines.resize(8);
    Raster r = testing::makePage(design);
    for (int y = 30; y < 33; ++y)
        for (int x = 40; x < 600; ++x) r.setInk(x, y, true);
    Page p(std::move(r));
    p.run();
    EXPECT_TRUE(p.reported());
    EXPECT_TRUE(p.desk.messages.empty());
    EXPECT_EQ(p.measuredLines(), 8);
}

// A page whose passes cycle: from its fifth line on, the base-line fit gives again and again
// the lines of three earlier passes. The first line found again ends the page, as a failed
// fit would.
TEST(AnalysisRun, ABaseLineFoundAgainClosesTheRunNormally) {
    const LoadedPicture loaded = readPictureFile(
        LocalFiles{}, SCRIPTAL_TEST_DATA "/pages/cycling_35x142.bmp", PictureSize::FitToPage);
    ASSERT_TRUE(loaded.raster);
    Raster picture = *loaded.raster;
    NullFeedback feedback;
    const AnalysisResult result = runAnalysis(picture, AnalysisOptions{}, feedback);
    ASSERT_EQ(result.outcome, AnalysisOutcome::Report);
    EXPECT_EQ(result.record.lineCount, 7);
    const std::vector<LinePass>& passes = result.record.passes;
    ASSERT_EQ(passes.size(), 7u);
    for (size_t i = 0; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].number, static_cast<int>(i) + 1);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(passes[i].baseLine.slopeRowsPerColumn ==
                             passes[j].baseLine.slopeRowsPerColumn &&
                         passes[i].baseLine.rowAtColumn0 == passes[j].baseLine.rowAtColumn0)
                << "passes " << j + 1 << " and " << i + 1;
    }
}

TEST(AnalysisRun, DrawsTheFeedbackOnTheImageWindow) {
    Page p(testing::PageLayout{});
    p.desk.recordDrawing = true;
    p.run();
    ASSERT_TRUE(p.reported());
    const auto& ops = p.desk.drawOps;
    const AnalysisState& s = p.state();
    auto rect = std::find_if(ops.begin(), ops.end(), [](const auto& o) {
        return o.kind == HeadlessDesktop::DrawOp::Rectangle;
    });
    ASSERT_NE(rect, ops.end());
    EXPECT_EQ(rect->colour, (Rgb{0, 255, 0}));
    EXPECT_EQ(rect->x1, s.firstInkColumn - 1);
    EXPECT_EQ(rect->y2, s.lastInkRow - 1);
    for (const auto& o : ops) EXPECT_EQ(o.window, 4);
    const auto count = [&](Rgb c, HeadlessDesktop::DrawOp::Kind k) {
        return std::count_if(ops.begin(), ops.end(),
                             [&](const auto& o) { return o.colour == c && o.kind == k; });
    };
    EXPECT_GT(count({255, 0, 0}, HeadlessDesktop::DrawOp::Point), 1000);  // the scan and walk
    EXPECT_GE(count({255, 0, 0}, HeadlessDesktop::DrawOp::Line), 2 * 9);  // lines and fronts
    EXPECT_GT(count({0, 0, 255}, HeadlessDesktop::DrawOp::Line), 9);      // word ends
    EXPECT_GT(count({192, 192, 192}, HeadlessDesktop::DrawOp::Line), 9);  // segments, centres
    EXPECT_EQ(p.desk.notices.back(), "Analysing ...");
    EXPECT_FALSE(p.desk.noticeUp);
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

// The page tests at their limits: a density at either limit is refused, a stroke count at
// either limit passes; the density is tested first.
TEST(PageRefusal, NamesTheFirstTestFailedWithItsValueAndRange) {
    const struct {
        double density;
        int mostRunsPerRow;  // over an ink area 200 columns wide
        std::optional<PageTest> test;
        double value;
    } cases[] = {
        {0.1, 20, std::nullopt, 0},
        {0.05, 20, PageTest::InkDensity, 0.05},
        {0.0501, 20, std::nullopt, 0},
        {0.2, 20, PageTest::InkDensity, 0.2},
        {0.1999, 20, std::nullopt, 0},
        {0.1, 10, std::nullopt, 0},  // 5 per 100 columns
        {0.1, 9, PageTest::StrokesPer100Columns, 4.5},
        {0.1, 30, std::nullopt, 0},  // 15
        {0.1, 31, PageTest::StrokesPer100Columns, 15.5},
        {0.3, 31, PageTest::InkDensity, 0.3},
    };
    for (const auto& c : cases) {
        AnalysisState state;
        state.inkDensity = c.density;
        state.firstInkColumn = 11;
        state.lastInkColumn = 210;
        state.pageMostInkRunsPerRow = c.mostRunsPerRow;
        const std::optional<PageRefusal> refusal = pageRefusal(state);
        ASSERT_EQ(refusal.has_value(), c.test.has_value()) << c.density << " " << c.mostRunsPerRow;
        if (!refusal) continue;
        EXPECT_EQ(refusal->test, *c.test);
        EXPECT_DOUBLE_EQ(refusal->value, c.value);
        const bool density = *c.test == PageTest::InkDensity;
        EXPECT_EQ(refusal->lowest, density ? 0.05 : 5);
        EXPECT_EQ(refusal->highest, density ? 0.2 : 15);
    }
}

}  // namespace
}  // namespace scriptal
