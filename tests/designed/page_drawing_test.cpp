// SPDX-License-Identifier: GPL-3.0-or-later
// The page with its lines: the drawing a run records, the three lines of each pass told apart
// in three colours, the lines numbered, the legend, and nothing drawn outside the page.
#include <QPainter>

#include <set>

#include "designed/page_drawing.h"
#include "tests/designed/designed_fixture.h"

namespace scriptal {
namespace {

using testing::expectLikeGolden;
using PageDrawingTest = testing::Designed;

TEST_F(PageDrawingTest, LooksLikeItsGoldenPicture) {
    const Run run = sampleRun(false);
    expectLikeGolden(pagePictureImage(run.page, 1, 10), "page_lines_en.png");
}

TEST_F(PageDrawingTest, RecordingKeepsTheDrawingAfterTheScan) {
    const Run run = sampleRun(true);
    ASSERT_FALSE(run.page.operations.empty());
    // The ink bounds come first, in green; the scan's red points were wiped by the repaint.
    const DrawingOperation& first = run.page.operations.front();
    EXPECT_EQ(first.kind, DrawingOperation::Rectangle);
    EXPECT_EQ(first.colour, 10);
    EXPECT_EQ(first.x1, run.result.state.firstInkColumn - 1);
    EXPECT_EQ(first.y2, run.result.state.lastInkRow - 1);
    int baseLines = 0, wordEnds = 0;
    for (const DrawingOperation& op : run.page.operations) {
        baseLines += op.kind == DrawingOperation::Line && op.colour == 9;
        wordEnds += op.kind == DrawingOperation::Line && op.colour == 12;
    }
    // A base line and an upper front for every pass.
    EXPECT_EQ(baseLines, 2 * static_cast<int>(run.result.record.passes.size()));
    EXPECT_GT(wordEnds, 10);
}

// The analysis draws a pass's base line, its upper front and its underside trace in one
// colour: the designed page tells them apart, where the passes put them.
TEST_F(PageDrawingTest, TellsTheThreeLinesOfAPassApart) {
    const Run run = sampleRun(false);
    const std::vector<DrawnFeature> features = drawnFeatures(run.page);
    ASSERT_EQ(features.size(), run.page.operations.size());
    std::vector<const DrawingOperation*> bases, fronts;
    int trace = 0;
    for (size_t i = 0; i < features.size(); ++i) {
        if (features[i] == DrawnFeature::BaseLine) bases.push_back(&run.page.operations[i]);
        if (features[i] == DrawnFeature::UpperFront) fronts.push_back(&run.page.operations[i]);
        trace += features[i] == DrawnFeature::UndersideTrace;
    }
    const std::vector<LinePass>& passes = run.result.record.passes;
    ASSERT_EQ(bases.size(), passes.size());
    ASSERT_EQ(fronts.size(), passes.size());
    EXPECT_GT(trace, 100);
    const int column = run.result.state.firstInkColumn;
    for (size_t p = 0; p < passes.size(); ++p) {
        const double slope = passes[p].baseLine.slopeRowsPerColumn;
        // Drawn one row up, truncated: within a row and a half of the pass's own lines.
        EXPECT_NEAR(bases[p]->y1, column * slope + passes[p].baseLine.rowAtColumn0 - 1.5, 1) << p;
        EXPECT_NEAR(fronts[p]->y1, column * slope + passes[p].upperFrontAtColumn0 - 1.5, 1) << p;
    }
    // Three colours, none the other features', each in the legend.
    const std::set<QRgb> colours = {featureColour(DrawnFeature::BaseLine).rgb(),
                                    featureColour(DrawnFeature::UpperFront).rgb(),
                                    featureColour(DrawnFeature::UndersideTrace).rgb(),
                                    featureColour(DrawnFeature::InkBounds).rgb(),
                                    featureColour(DrawnFeature::MedianZoneAndSegments).rgb(),
                                    featureColour(DrawnFeature::WordEnd).rgb()};
    EXPECT_EQ(colours.size(), 6u);
    for (const DrawnFeature f :
         {DrawnFeature::BaseLine, DrawnFeature::UpperFront, DrawnFeature::UndersideTrace}) {
        const auto& legend = pageLegend();
        EXPECT_TRUE(std::any_of(legend.begin(), legend.end(), [&](const PageLegendEntry& e) {
            return e.colour == featureColour(f);
        }));
    }
    // And the picture shows each colour.
    const QImage image = pagePictureImage(run.page, 2);
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
    for (const DrawnFeature f :
         {DrawnFeature::BaseLine, DrawnFeature::UpperFront, DrawnFeature::UndersideTrace})
        EXPECT_TRUE(seen.count(featureColour(f).rgb())) << static_cast<int>(f);
}

TEST_F(PageDrawingTest, NumbersTheLinesFromTheBottom) {
    const Run run = sampleRun(false);
    const std::vector<NumberedLine> lines = numberedLines(run.page);
    ASSERT_EQ(lines.size(), run.result.record.passes.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(lines[i].number, run.result.record.passes[i].number);
        if (i > 0) {
            EXPECT_LT(lines[i].y, lines[i - 1].y);  // rows grow downwards
        }
    }
    // Each number is drawn in the base line's colour, left of the writing.
    const QImage image = pagePictureImage(run.page, 2, 20);
    const QRgb blue = featureColour(DrawnFeature::BaseLine).rgb();
    for (const NumberedLine& line : lines) {
        int found = 0;
        const int baseY = static_cast<int>(line.y * 2);
        for (int y = std::max(0, baseY - 16); y <= baseY; ++y)
            for (int x = 0; x < static_cast<int>(line.x * 2) - 1; ++x)
                found += image.pixel(x, y) == blue;
        EXPECT_GT(found, 5) << line.number;
    }
}

// Whatever the drawing holds, nothing lands outside the picture's frame: not the lines that
// run past the picture, not a number that finds no margin.
TEST_F(PageDrawingTest, DrawsNothingOutsideThePicture) {
    PageDrawing page;
    page.picture = Raster::blank(200, 100);
    page.picture.setInk(100, 50, true);
    page.operations = {{DrawingOperation::Rectangle, 10, -20, -20, 230, 130},
                       {DrawingOperation::Line, 9, -50, 0, 260, 0},
                       {DrawingOperation::Line, 9, -50, 99, 260, 120},
                       {DrawingOperation::Point, 9, 250, 50, 250, 50},
                       {DrawingOperation::Line, 12, 199, -30, 199, 140}};
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF frame = drawPagePicture(painter, QRectF(100, 100, 400, 200), page, 24);
    painter.end();
    EXPECT_EQ(frame, QRectF(100, 100, 400, 200));
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool within = frame.contains(QPointF(x + 0.5, y + 0.5));
            if (!within) {
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << " " << y;
            }
            inside += within && image.pixel(x, y) != qRgb(255, 255, 255);
        }
    EXPECT_GT(inside, 1000);
}

TEST_F(PageDrawingTest, LegendSaysWhichLineIsWhich) {
    for (const bool french : {false, true}) {
        const std::vector<PageLegendEntry>& legend = pageLegend();
        QImage image(900, static_cast<int>(pageLegendHeight(legend, 900, french, 16)) + 2,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawPageLegend(painter, QRectF(0, 0, 900, image.height()), legend, french, 16);
        painter.end();
        // Every colour's sample is drawn.
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
        for (const PageLegendEntry& e : pageLegend())
            if (e.colour.isValid()) {
                EXPECT_TRUE(seen.count(e.colour.rgb())) << e.words.en;
            }
    }
    // The legend of a drawing tells what it holds: all of it over the sample, nothing over a
    // page that was refused before anything was drawn.
    EXPECT_EQ(pageLegend(sampleRun(false).page).size(), pageLegend().size());
    PageDrawing refused;
    refused.picture = Raster::blank(64, 48);
    EXPECT_TRUE(pageLegend(refused).empty());
    refused.operations = {{DrawingOperation::Rectangle, 10, 1, 1, 60, 40}};
    ASSERT_EQ(pageLegend(refused).size(), 1u);
    EXPECT_STREQ(pageLegend(refused)[0].words.en, "ink bounds (margins)");
    const auto& legend = pageLegend();
    EXPECT_STREQ(legend[0].words.en, "base line: the line the writing stands on");
    EXPECT_STREQ(legend[1].words.fr, "front supérieur : le haut de la ligne d'écriture");
    EXPECT_STREQ(legend[2].words.en, "underside trace: along the underside of the strokes");
}

}  // namespace
}  // namespace scriptal
