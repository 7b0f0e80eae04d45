// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's run (nothing drawn, a stop asked once per row, the scan a word at a time)
// against the desktop's (asked and painted pixel by pixel): the same page state, the same
// variables, the same cleaned picture, on random pictures, generated pages and every committed
// picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "picture/picture_loader.h"
#include "tests/support/committed_pictures.h"
#include "tests/support/page_maker.h"
#include "variables/analysis_run.h"

namespace scriptal {
namespace {

// Draws nothing and never stops; follows each pixel as the desktop does, or asks once per row
// as the batch tool's feedback does. Counts the stop checks and the cleaned pictures shown.
class QuietFeedback final : public AnalysisFeedback {
  public:
    // The flag is fixed at construction and is the only setting in which the two feedbacks of a
    // comparison differ.
    explicit QuietFeedback(bool eachPixel) : eachPixel_(eachPixel) {}
    void showPicture() override {}
    void repaintPicture() override {}
    void progress(AnalysisStage) override {}
    void progressOff() override {}
    // Always answering false lets both runs reach their end, so complete results are compared. In
    // the batch run the total must equal the picture height with cleaning on or off, so one extra
    // check in any stage fails the test.
    bool stopRequested() override {
        ++stopChecks;
        return false;
    }
    void drawOnPicture() override {}
    void selectColour(int) override {}
    void point(int, int) override {}
    void line(int, int, int, int) override {}
    void rectangle(int, int, int, int) override {}
    void pageCleaned(const Raster&) override { ++cleanedShown; }
    bool followsEachPixel() const override { return eachPixel_; }
    int64_t stopChecks = 0;
    int cleanedShown = 0;

  private:
    const bool eachPixel_;
};

void expectSameMatrix(const BitMatrix& a, const BitMatrix& b, const std::string& what) {
    for (int l = 0; l <= BitMatrix::kRows; ++l)
        for (int c = 0; c <= BitMatrix::kColumns; ++c)
            ASSERT_EQ(a(c, l), b(c, l)) << what << " cell " << c << "," << l;
    // The column copy holds the same cells as the rows.
    for (int c = 0; c <= BitMatrix::kColumns; ++c)
        ASSERT_EQ(b.columnInk(c, 0, BitMatrix::kRows).count,
                  a.columnInk(c, 0, BitMatrix::kRows).count)
            << what << " column " << c;
}

void expectSameRun(const Raster& picture, const AnalysisOptions& options, const std::string& what) {
    Raster desktopPicture = picture, batchPicture = picture;
    QuietFeedback desktop(true), batch(false);
    const AnalysisResult a = runAnalysis(desktopPicture, options, desktop);
    const AnalysisResult b = runAnalysis(batchPicture, options, batch);
    SCOPED_TRACE(what);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.state.firstInkRow, b.state.firstInkRow);
    EXPECT_EQ(a.state.lastInkRow, b.state.lastInkRow);
    EXPECT_EQ(a.state.firstInkColumn, b.state.firstInkColumn);
    EXPECT_EQ(a.state.lastInkColumn, b.state.lastInkColumn);
    EXPECT_EQ(a.state.inkDensity, b.state.inkDensity);
    EXPECT_EQ(a.state.pageMostInkRunsPerRow, b.state.pageMostInkRunsPerRow);
    EXPECT_EQ(a.state.meanWhiteRunRows, b.state.meanWhiteRunRows);
    EXPECT_EQ(a.state.meanDirectionDegrees, b.state.meanDirectionDegrees);
    EXPECT_EQ(a.record.pageMostInkRunsAfterScan, b.record.pageMostInkRunsAfterScan);
    EXPECT_EQ(a.record.lineCount, b.record.lineCount);
    ASSERT_EQ(a.record.passes.size(), b.record.passes.size());
    for (size_t i = 0; i < a.record.passes.size(); ++i) {
        EXPECT_EQ(a.record.passes[i].baseLine.slopeRowsPerColumn,
                  b.record.passes[i].baseLine.slopeRowsPerColumn);
        EXPECT_EQ(a.record.passes[i].upperFrontAtColumn0, b.record.passes[i].upperFrontAtColumn0);
        EXPECT_EQ(a.record.passes[i].medianZoneHeightRows, b.record.passes[i].medianZoneHeightRows);
    }
    EXPECT_EQ(a.variables.table.byClass, b.variables.table.byClass);
    EXPECT_EQ(a.variables.table.measurementCount, b.variables.table.measurementCount);
    EXPECT_EQ(a.variables.table.values, b.variables.table.values);
    EXPECT_EQ(a.variables.leftMarginColumns, b.variables.leftMarginColumns);
    EXPECT_EQ(a.variables.rightMarginColumns, b.variables.rightMarginColumns);
    EXPECT_EQ(desktopPicture.bits, batchPicture.bits);
    EXPECT_EQ(desktop.cleanedShown, batch.cleanedShown);
    // One stop check before each row.
    EXPECT_EQ(batch.stopChecks, picture.height());
    expectSameMatrix(a.state.page, b.state.page, what);
}

AnalysisOptions options(bool cleaning) {
    AnalysisOptions o;
    o.realHeightCm = 12.5;
    o.removeIsolatedPixels = cleaning;
    o.keepMeasuredValues = true;
    return o;
}

TEST(RunPaths, RandomPicturesGiveTheSameRun) {
    // The fixed seed and the plain remainder, instead of a library distribution, give the same
    // pictures with every standard library. One generator serves all cases, so adding or moving a
    // size changes the pictures that follow it.
    std::mt19937 random(14);
    // Sizes around the word and byte boundaries and beyond the matrix; densities from specks
    // to solid ink.
    const int sizes[][2] = {{1, 1},   {1, 9},    {7, 3},     {63, 40},   {64, 64},
                            {65, 70}, {130, 90}, {641, 481}, {700, 500}, {333, 480}};
    // A pixel is inked when a draw from 0..99 is below the percentage: 1 accepts only the draw 0,
    // 97 accepts 0..96. Ten sizes, five densities and two cleaning settings make 100 comparisons.
    const int percents[] = {1, 5, 12, 40, 97};
    for (const auto& [width, height] : sizes)
        for (const int percent : percents) {
            Raster r = Raster::blank(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (static_cast<int>(random() % 100) < percent) r.setInk(x, y, true);
            for (const bool cleaning : {false, true})
                expectSameRun(r, options(cleaning),
                              std::to_string(width) + "x" + std::to_string(height) + " " +
                                  std::to_string(percent) + "%" + (cleaning ? " cleaned" : ""));
        }
}

TEST(RunPaths, GeneratedPagesGiveTheSameRun) {
    const double slopes[] = {0, -0.02, 0.035, -0.08};
    unsigned seed = 1;
    for (const double slope : slopes) {
        testing::PageLayout design;
        design.slope = slope;
        design.seed = seed++;
        Raster page = testing::makePage(design);
        // A few specks for the cleaning.
        std::mt19937 random(seed);
        for (int i = 0; i < 200; ++i)
            page.setInk(static_cast<int>(random() % 640), static_cast<int>(random() % 480), true);
        for (const bool cleaning : {false, true})
            expectSameRun(page, options(cleaning),
                          "slope " + std::to_string(slope) + (cleaning ? " cleaned" : ""));
    }
}

TEST(RunPaths, CommittedPicturesGiveTheSameRun) {
    int analysed = 0;
    for (const std::filesystem::path& path : testing::committedPictures(SCRIPTAL_TEST_DATA)) {
        const LoadedPicture loaded = testing::loadedPicture(path);
        if (!loaded.raster) continue;
        ++analysed;
        for (const bool cleaning : {false, true})
            expectSameRun(*loaded.raster, options(cleaning),
                          path.filename().string() + (cleaning ? " cleaned" : ""));
    }
    EXPECT_GE(analysed, 30);
}

}  // namespace
}  // namespace scriptal
