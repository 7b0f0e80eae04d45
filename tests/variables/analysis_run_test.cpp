// The whole run on generated pages whose lines, words and margins are known.
#include "variables/analysis_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/cp1252.h"
#include "platform/headless_desktop.h"
#include "tests/support/page_maker.h"

namespace scriptal {
namespace {

constexpr int kConfirm = 105;

struct Page {
    Manuscript m;
    HeadlessDesktop desk;
    Analysis a;
    RunRecord record;

    explicit Page(const testing::PageSpec& design) : Page(testing::makePage(design)) {}
    explicit Page(Raster r) {
        m.name = "PAGE.BMP";
        m.raster = std::move(r);
        m.imageWindow = 4;
        desk.defaultResponder = [](const DialogSpec& s) {
            return DialogResult::untouched(s, kConfirm);
        };
    }
    void run(bool french = false) {
        record = RunRecord{};
        runAnalysis(a, m, RunContext{desk, nullptr, french, 1, &record});
    }
    int measuredLines() const {
        return static_cast<int>(std::count_if(record.passes.begin(), record.passes.end(),
                                              [](const LinePass& p) { return p.measured; }));
    }
};

// Letters of the median zone only, tall enough for every line to be measured.
testing::PageSpec plainSpec() {
    testing::PageSpec design;
    design.ascenders = false;
    design.descenders = false;
    design.xHeight = 20;
    design.spacing = 44;
    return design;
}

testing::PageSpec linesAt(std::vector<int> lefts) {
    testing::PageSpec design = plainSpec();
    design.lines.clear();
    for (int left : lefts) design.lines.push_back({left, 600});
    return design;
}

TEST(AnalysisRun, FindsEveryLineOfALevelPage) {
    Page p(plainSpec());
    p.run();
    ASSERT_TRUE(reportReady(p.a.state)) << (p.desk.messages.empty() ? "" : p.desk.messages[0].text);
    EXPECT_EQ(p.measuredLines(), 9);
    EXPECT_EQ(p.record.lineCount, 9);
    EXPECT_NEAR(p.a.state.meanDirectionDegrees, 0.0, 0.3);
    EXPECT_EQ(p.a.vars.leftMarginShape, 0);
    EXPECT_TRUE(p.a.vars.rightMarginRegular);
    // The lines are found from the bottom up.
    for (size_t i = 1; i < p.record.passes.size(); ++i)
        EXPECT_LT(p.record.passes[i].base, p.record.passes[i - 1].base);
    // Percentages: no variable adds up to more than 100; 7 and 13 are never measured.
    for (int v = 1; v <= kVariables; ++v) {
        const auto& row = p.a.vars.table.byClass[v];
        EXPECT_LE(std::accumulate(row.begin() + 1, row.end(), 0), 100) << v;
    }
    EXPECT_EQ(p.a.vars.table.measurementCount[7], 0);
    EXPECT_EQ(p.a.vars.table.measurementCount[13], 0);
    EXPECT_GT(p.a.vars.table.measurementCount[1], 0);
    EXPECT_EQ(p.a.vars.table.measurementCount[2], p.a.vars.table.measurementCount[1]);
    EXPECT_EQ(p.a.vars.table.measurementCount[11], 9);
}

TEST(AnalysisRun, TheMeanDirectionFollowsTheLines) {
    struct Case {
        double slope;   // lines per column; negative rises to the right
        double lo, hi;  // degrees
    };
    for (const Case c : {Case{-0.06, 1.6, 3.5}, Case{0.06, -3.5, -1.6}}) {
        testing::PageSpec design = plainSpec();
        design.slope = c.slope;
        design.top = c.slope < 0 ? 80 : 40;
        design.lines.resize(8);
        Page p(design);
        p.run();
        ASSERT_TRUE(reportReady(p.a.state)) << c.slope;
        EXPECT_GT(p.a.state.meanDirectionDegrees, c.lo) << c.slope;
        EXPECT_LT(p.a.state.meanDirectionDegrees, c.hi) << c.slope;
        // Two decimals.
        EXPECT_DOUBLE_EQ(p.a.state.meanDirectionDegrees * 100,
                         std::nearbyint(p.a.state.meanDirectionDegrees * 100));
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
        ASSERT_TRUE(reportReady(p.a.state)) << c.code;
        ASSERT_EQ(p.measuredLines(), 9) << c.code;
        EXPECT_EQ(p.a.vars.leftMarginShape, c.code) << c.code;
        // Line 1 is the lowest: its margin column lies just right of its first ink.
        EXPECT_EQ(p.a.vars.leftMarginColumns[1], c.lefts.back() + 2) << c.code;
    }
}

TEST(AnalysisRun, CancelledOptionsLeaveEverythingAsItWas) {
    Page p(testing::PageSpec{});
    p.desk.defaultResponder = [](const DialogSpec& s) { return DialogResult::untouched(s, 106); };
    p.a.vars.table.count(5, 5);
    p.a.state.scanStopped = true;
    p.run();
    EXPECT_FALSE(p.a.state.optionsConfirmed);
    EXPECT_TRUE(p.a.state.scanStopped);
    EXPECT_TRUE(p.desk.notices.empty());
    EXPECT_EQ(p.desk.drawCount, 0);
    EXPECT_EQ(p.a.vars.table.measurementCount[5], 1);
}

TEST(AnalysisRun, ABlankPageIsRejectedWithItsMessage) {
    for (bool french : {true, false}) {
        Page p(Raster::blank(200, 100));
        p.run(french);
        EXPECT_TRUE(p.a.state.analysisImpossible);
        ASSERT_EQ(p.desk.messages.size(), 1u);
        EXPECT_EQ(p.desk.messages[0].text,
                  toCp1252(french ? "Analyse graphologique de ce document impossible."
                                  : "Graphological analysis of this picture not possible."));
        EXPECT_EQ(p.desk.messages[0].kind, MessageKind::Notice);
        EXPECT_FALSE(p.record.lineLoopStarted);
    }
}

TEST(AnalysisRun, StoppingTheScanEndsTheRunAndNoResumesIt) {
    Page stopped(testing::PageSpec{});
    stopped.desk.mousePressAt = {5000};
    stopped.desk.messageAnswers = {MessageAnswer::Yes};
    stopped.run();
    EXPECT_TRUE(stopped.a.state.scanStopped);
    EXPECT_FALSE(reportReady(stopped.a.state));
    EXPECT_FALSE(stopped.record.lineLoopStarted);

    Page resumed(testing::PageSpec{});
    resumed.desk.mousePressAt = {5000};
    resumed.desk.messageAnswers = {MessageAnswer::No};
    resumed.run();
    Page plain(testing::PageSpec{});
    plain.run();
    ASSERT_TRUE(reportReady(resumed.a.state));
    EXPECT_EQ(resumed.a.vars.table.byClass, plain.a.vars.table.byClass);
    EXPECT_EQ(resumed.a.state.meanDirectionDegrees, plain.a.state.meanDirectionDegrees);
}

TEST(AnalysisRun, ASecondRunStartsFromEmptyTables) {
    testing::PageSpec other;
    other.seed = 7;
    other.slope = 0.02;
    Page fresh(other);
    fresh.run();
    Page reused(testing::PageSpec{});
    reused.run();
    reused.m.raster = testing::makePage(other);
    reused.run();
    ASSERT_TRUE(reportReady(reused.a.state));
    EXPECT_EQ(reused.a.vars.table.byClass, fresh.a.vars.table.byClass);
    EXPECT_EQ(reused.a.vars.table.measurementCount, fresh.a.vars.table.measurementCount);
    EXPECT_EQ(reused.a.vars.leftMarginColumns, fresh.a.vars.leftMarginColumns);
}

// A rule across the whole page below the writing stops every walk of the first base-line
// fit on the same line: no text line can be found at all.
TEST(AnalysisRun, NoTextLineMakesTheRunImpossibleWithTheMessage) {
    Raster r = testing::makePage(testing::PageSpec{});
    for (int y = 420; y < 423; ++y)
        for (int x = 40; x < 600; ++x) r.setInk(x, y, true);
    Page p(std::move(r));
    p.run();
    EXPECT_TRUE(p.record.lineLoopStarted);
    EXPECT_TRUE(p.a.state.analysisImpossible);
    ASSERT_EQ(p.desk.messages.size(), 1u);
    EXPECT_EQ(p.desk.messages[0].text,
              toCp1252("Graphological analysis of this picture not possible."));
}

// The same rule above the writing: the pass that reaches it cannot fit a base line, so the
// run ends on the lines found below it and still gives a report.
TEST(AnalysisRun, AFailedFitAboveTheWritingClosesTheRunNormally) {
    testing::PageSpec design;
    design.top = 80;
    design.lines.resize(8);
    Raster r = testing::makePage(design);
    for (int y = 30; y < 33; ++y)
        for (int x = 40; x < 600; ++x) r.setInk(x, y, true);
    Page p(std::move(r));
    p.run();
    EXPECT_TRUE(reportReady(p.a.state));
    EXPECT_TRUE(p.desk.messages.empty());
    EXPECT_EQ(p.measuredLines(), 8);
}

TEST(AnalysisRun, DrawsTheFeedbackOnTheImageWindow) {
    Page p(testing::PageSpec{});
    p.desk.recordDrawing = true;
    p.run();
    ASSERT_TRUE(reportReady(p.a.state));
    const auto& ops = p.desk.drawOps;
    const AnalysisState& s = p.a.state;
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
