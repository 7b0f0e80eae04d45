// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/page_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/page_maker.h"
#include "tests/support/silent_feedback.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

// Two pictures of writing one above the other, 640 px wide: `lower` below `upper`.
Raster stacked(const Raster& upper, const Raster& lower) {
    Raster page = Raster::blank(640, upper.height() + lower.height());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < 640; ++x)
            page.setInk(x, y,
                        y < upper.height() ? upper.ink(x, y) : lower.ink(x, y - upper.height()));
    return page;
}

AnalysisResult alone(const Raster& picture, double heightCm) {
    Raster copy = picture;
    AnalysisOptions options;
    options.realHeightCm = heightCm;
    NullFeedback nothing;
    return runAnalysis(copy, options, nothing);
}

// A page of two windows, 10 cm each: `upper` above `lower`, of six lines.
struct TwoWindowPage {
    Raster upper, lower;
    PagePreparation preparation;
    AnalysisOptions options;
};
TwoWindowPage twoWindowPage(double upperSlope = 0) {
    testing::PageLayout upperSpec, lowerSpec;
    upperSpec.slope = upperSlope;
    lowerSpec.seed = 7;
    lowerSpec.lines.resize(6);
    TwoWindowPage page{testing::makePage(upperSpec), testing::makePage(lowerSpec), {}, {}};
    page.preparation.writing = {0, 0, 640, 960};
    page.preparation.windows = {{0, 480, 640, 480}, {0, 0, 640, 480}};
    page.options.realHeightCm = 20;
    return page;
}

TEST(PageAnalysis, APageOfOneWholeWindowIsAnalysedAsItIs) {
    const Raster page = testing::makePage({});
    PagePreparation preparation;
    preparation.windows = {{0, 0, 640, 480}};
    Raster copy = page;
    NullFeedback nothing;
    const AnalysisResult whole = analysePreparedPage(copy, preparation, AnalysisOptions{}, nothing);
    const AnalysisResult direct = alone(page, AnalysisOptions{}.realHeightCm);
    ASSERT_EQ(direct.outcome, AnalysisOutcome::Report);
    EXPECT_EQ(whole.outcome, direct.outcome);
    EXPECT_EQ(whole.record.lineCount, direct.record.lineCount);
    EXPECT_EQ(whole.variables.table.byClass, direct.variables.table.byClass);
    EXPECT_EQ(whole.state.meanDirectionDegrees, direct.state.meanDirectionDegrees);
}

// The measurements of every window count into one table: a page of two windows gives the
// counts, lines and direction of its two halves analysed alone, and the ink bounds of both.
TEST(PageAnalysis, TheWindowsCountIntoOneTable) {
    const auto [upper, lower, preparation, options] = twoWindowPage(-0.02);  // rising above
    Raster page = stacked(upper, lower);
    NullFeedback nothing;
    const AnalysisResult merged = analysePreparedPage(page, preparation, options, nothing);
    const AnalysisResult below = alone(lower, 10), above = alone(upper, 10);
    ASSERT_EQ(below.outcome, AnalysisOutcome::Report);
    ASSERT_EQ(above.outcome, AnalysisOutcome::Report);
    ASSERT_EQ(merged.outcome, AnalysisOutcome::Report);

    const int lines = below.record.lineCount + above.record.lineCount;
    EXPECT_EQ(merged.record.lineCount, lines);
    for (int v = 1; v <= kVariables; ++v) {
        SCOPED_TRACE(v);
        const int n =
            below.variables.table.measurementCount[v] + above.variables.table.measurementCount[v];
        EXPECT_EQ(merged.variables.table.measurementCount[v], n);
        for (int c = 1; c <= kClasses; ++c) {
            const int count = below.record.classCounts[v][c] + above.record.classCounts[v][c];
            EXPECT_EQ(merged.record.classCounts[v][c], count);
            EXPECT_EQ(merged.variables.table.byClass[v][c], n == 0 ? 0 : 100 * count / n);
        }
    }
    const double direction = (below.state.meanDirectionDegrees * below.record.lineCount +
                              above.state.meanDirectionDegrees * above.record.lineCount) /
                             lines;
    EXPECT_NEAR(merged.state.meanDirectionDegrees, direction, 0.006);
    EXPECT_EQ(merged.state.firstInkRow, above.state.firstInkRow);
    EXPECT_EQ(merged.state.lastInkRow, below.state.lastInkRow + 480);
    // The lowest lines' margins come first, those of the window below.
    EXPECT_EQ(merged.variables.leftMarginColumns[1], below.variables.leftMarginColumns[1]);
    EXPECT_EQ(merged.record.passes.size(), below.record.passes.size() + above.record.passes.size());
    // Numbered on from the window below, a pass its closing dropped counted too.
    for (size_t i = 0; i < merged.record.passes.size(); ++i)
        EXPECT_EQ(merged.record.passes[i].number, static_cast<int>(i) + 1) << i;
}

// A page read again at other scales counts the readings' measurements with its own, while the
// lines, margins and direction stay the page's: a reading that is the lower half alone adds the
// lower half's counts and the values its rules read, and a refused reading adds nothing. The
// lengths in px stay the page's: a reading's px are not the page's.
TEST(PageAnalysis, OtherReadingsAddTheirMeasurementsOnly) {
    auto [upper, lower, preparation, options] = twoWindowPage();
    options.keepMeasuredValues = true;
    NullFeedback nothing;
    Raster page = stacked(upper, lower);
    const AnalysisResult own = analysePreparedPage(page, preparation, options, nothing);

    PageReading lowerAlone;
    lowerAlone.raster = stacked(upper, lower);
    lowerAlone.writing = {0, 0, 640, 960};
    lowerAlone.windows = {{0, 480, 640, 480}};
    PageReading blank;
    blank.raster = Raster::blank(640, 960);
    blank.writing = {0, 0, 640, 960};
    blank.windows = {{0, 480, 640, 480}};
    preparation.otherReadings.push_back(std::move(lowerAlone));
    preparation.otherReadings.push_back(std::move(blank));
    page = stacked(upper, lower);
    const AnalysisResult read = analysePreparedPage(page, preparation, options, nothing);
    Raster lowerCopy = lower;
    AnalysisOptions belowOptions = options;
    belowOptions.realHeightCm = 10;
    const AnalysisResult below = runAnalysis(lowerCopy, belowOptions, nothing);
    ASSERT_EQ(own.outcome, AnalysisOutcome::Report);
    ASSERT_EQ(read.outcome, AnalysisOutcome::Report);
    ASSERT_EQ(below.outcome, AnalysisOutcome::Report);

    EXPECT_EQ(read.record.lineCount, own.record.lineCount);
    EXPECT_EQ(read.state.meanDirectionDegrees, own.state.meanDirectionDegrees);
    EXPECT_EQ(read.variables.leftMarginColumns, own.variables.leftMarginColumns);
    EXPECT_EQ(read.record.passes.size(), own.record.passes.size());
    for (int v = 1; v <= kVariables; ++v) {
        SCOPED_TRACE(v);
        const int n =
            own.variables.table.measurementCount[v] + below.variables.table.measurementCount[v];
        EXPECT_EQ(read.variables.table.measurementCount[v], n);
        EXPECT_EQ(read.variables.table.values[v].size(),
                  own.variables.table.values[v].size() + below.variables.table.values[v].size());
        for (int c = 1; c <= kClasses; ++c) {
            const int count = own.record.classCounts[v][c] + below.record.classCounts[v][c];
            EXPECT_EQ(read.record.classCounts[v][c], count);
            EXPECT_EQ(read.variables.table.byClass[v][c], n == 0 ? 0 : 100 * count / n);
        }
    }
    EXPECT_FALSE(read.variables.table.values[kSlant].empty());
    EXPECT_EQ(read.variables.table.letterLengthsPx, own.variables.table.letterLengthsPx);
    EXPECT_EQ(read.variables.table.wordGapsPx, own.variables.table.wordGapsPx);
}

// What a run draws, and how often it shows the page afresh.
class CountingFeedback final : public testing::SilentFeedback {
  public:
    void repaintPicture() override {
        ++repaints;
        linesBelow.clear();
    }
    void line(int, int y1, int, int) override { linesBelow.push_back(y1); }
    int repaints = 0;
    std::vector<int> linesBelow;  // the first row of each line drawn since the last repaint
};

// Every window's drawing stays on the page: only the first window's run wipes it.
TEST(PageAnalysis, EveryWindowsDrawingStaysOverThePage) {
    const Raster upper = testing::makePage({}), lower = testing::makePage({});
    PagePreparation preparation;
    preparation.writing = {0, 0, 640, 960};
    preparation.windows = {{0, 480, 640, 480}, {0, 0, 640, 480}};
    Raster page = stacked(upper, lower);
    CountingFeedback drawn;
    ASSERT_EQ(analysePreparedPage(page, preparation, AnalysisOptions{}, drawn).outcome,
              AnalysisOutcome::Report);
    EXPECT_EQ(drawn.repaints, 1);
    const auto& rows = drawn.linesBelow;
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](int y) { return y >= 480; }));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](int y) { return y < 480; }));
}

// The page tests are the page's: a window of a few words is not refused on its own ink, and a
// page that fails them is refused as a whole, with its own values.
TEST(PageAnalysis, ThePageTestsAreThoseOfThePageAsAWhole) {
    testing::PageLayout fewWords;  // a word at the left of one line, one at the right of the next
    fewWords.height = 120;
    fewWords.lines = {testing::PageLine{40, 110}, testing::PageLine{530, 600}};
    testing::PageLayout full;
    full.top = 20;
    full.spacing = 38;
    full.lines.resize(12);
    const Raster upper = testing::makePage(fewWords), lower = testing::makePage(full);
    ASSERT_EQ(alone(upper, 3).outcome, AnalysisOutcome::Rejected);
    PagePreparation preparation;
    preparation.writing = {0, 0, 640, 600};
    preparation.windows = {{0, 120, 640, 480}, {0, 0, 640, 120}};
    Raster page = stacked(upper, lower);
    NullFeedback nothing;
    const AnalysisResult merged =
        analysePreparedPage(page, preparation, AnalysisOptions{}, nothing);
    EXPECT_EQ(merged.outcome, AnalysisOutcome::Report);
    EXPECT_GT(merged.record.lineCount, alone(lower, 10).record.lineCount);

    Raster blank = Raster::blank(640, 600);
    for (int x = 100; x < 110; ++x) blank.setInk(x, 500, true);
    const AnalysisResult refused =
        analysePreparedPage(blank, preparation, AnalysisOptions{}, nothing);
    EXPECT_EQ(refused.outcome, AnalysisOutcome::Rejected);
    ASSERT_TRUE(pageRefusal(refused.state));
    EXPECT_EQ(refused.state.firstInkRow, 501);
}

}  // namespace
}  // namespace scriptal
