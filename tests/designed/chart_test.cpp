// SPDX-License-Identifier: GPL-3.0-or-later
// The psychogram chart: its figures are the report's and the JSON's, its golden pictures, the
// measurements of each variable beside its bar, and the SVG the batch tool writes of it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "designed/chart.h"
#include "tests/designed/designed_fixture.h"

namespace scriptal {
namespace {

using testing::commandOutput;
using testing::differingShare;
using testing::expectLikeGolden;
using testing::runTool;
using Chart = testing::Designed;

// An SVG document drawn on white at its own size, as a viewer shows it; null when invalid.
QImage renderedSvg(const QByteArray& svg) {
    // Callers check the result with isNull() before they read pixels, since an invalid document
    // gives a null image.
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the margin checks look for pure white, so the
    // ground is painted before the drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter has to let go of the image before the return moves it out; its destructor would
    // run only after that.
    painter.end();
    return image;
}

// Both parts are drawn from the sample's English run at the size 480; a change of either look
// needs new golden pictures.
TEST_F(Chart, PartsLookLikeTheirGoldenPictures) {
    const Run run = sampleRun(false);
    expectLikeGolden(chartImage(run.chart, false, ChartPart::Classes, 480), "chart_classes_en.png");
    expectLikeGolden(chartImage(run.chart, false, ChartPart::Marks, 480), "chart_marks_en.png");
}

// Tests the measure itself: a differingShare that found wrong bars alike would make picture
// comparisons worthless.
TEST_F(Chart, ComparisonTellsADifferentChartApart) {
    Run run = sampleRun(false);
    const QImage right = chartImage(run.chart, false, ChartPart::Classes, 480);
    // The right picture is drawn before this point. Whole rows of shares change places, 20 with 1
    // and 10 with 3, so the bars move to other variables while the rest of the data stays.
    std::swap(run.chart.shares[20], run.chart.shares[1]);
    std::swap(run.chart.shares[10], run.chart.shares[3]);
    EXPECT_GT(differingShare(right, chartImage(run.chart, false, ChartPart::Classes, 480)), 0.02);
}

// Ties the profiles to the shares they are made from, in both languages.
TEST_F(Chart, HoldsTheProfilesOfTheReport) {
    for (const bool french : {true, false}) {
        const Run run = sampleRun(french);
        for (size_t p = 0; p < run.chart.profiles.size(); ++p) {
            int variables = 0;
            // A zero in kProfileVariables is an unused place, so only the others count: a profile
            // with three variables must hold 21 traits, seven for each.
            for (int v : kProfileVariables[p]) variables += v != 0;
            EXPECT_EQ(run.chart.profiles[p].traits.size(), static_cast<size_t>(7 * variables));
            // The traits of a profile's first variable come first, in class order: class 1 is at
            // index 0, class 7 at index 6.
            const int var = kProfileVariables[p][0];
            for (int c = 1; c <= kClasses; ++c)
                EXPECT_EQ(run.chart.profiles[p].traits[static_cast<size_t>(c - 1)].mark,
                          run.chart.shares[var][c]);
        }
        // The sample gives variables 7 and 13 no measurements at all, and the chart must keep that
        // zero.
        EXPECT_EQ(run.chart.measurements[7], 0);
        EXPECT_EQ(run.chart.measurements[13], 0);
    }
}

// The chart writes French as French, where the text report's capitals lose their accents.
TEST_F(Chart, FrenchTraitsKeepTheirAccents) {
    const Run run = sampleRun(true);
    const std::vector<ChartTrait>& traits = run.chart.profiles[0].traits;
    // The literal is compared byte by byte, so this source has to stay in UTF-8.
    EXPECT_TRUE(std::any_of(traits.begin(), traits.end(),
                            [](const ChartTrait& t) { return t.text == "Énergie normale"; }));
    // rfind with position 0 can match only at the start, so this asks whether a trait begins with
    // the unaccented word.
    EXPECT_TRUE(std::none_of(traits.begin(), traits.end(),
                             [](const ChartTrait& t) { return t.text.rfind("Energie", 0) == 0; }));
}

TEST_F(Chart, DominantClassIsTheFirstOfTheLargestShares) {
    ChartData data;
    // Index 0 is not a class. Classes 2 and 3 tie at 40 and the lower one wins, so the answer is
    // 2.
    data.shares[1] = {0, 10, 40, 40, 10, 0, 0, 0};
    data.shares[2] = {0, 0, 0, 0, 0, 0, 0, 100};
    EXPECT_EQ(dominantClass(data, 1), 2);
    EXPECT_EQ(dominantClass(data, 2), 7);
    // Variable 3 was given no shares: 0 stands for no dominant class.
    EXPECT_EQ(dominantClass(data, 3), 0);
}

// The JSON comes from the tool's own process and the chart from sampleRun, so the two paths to the
// same figures are checked against each other.
TEST_F(Chart, SharesEqualTheJson) {
    for (const QString lang : {"fr", "en"}) {
        const testing::ToolRun json =
            runTool({"--lang", lang, "--format", "json", SCRIPTAL_SAMPLE});
        ASSERT_EQ(json.status, 0);
        const QJsonArray variables =
            QJsonDocument::fromJson(json.out).object()["variables"].toArray();
        // Also guards the loop below, which indexes this array. JSON arrays count from 0 and the
        // chart from 1, hence var - 1 and c - 1.
        ASSERT_EQ(variables.size(), kVariables);
        const Run run = sampleRun(lang == "fr");
        for (int var = 1; var <= kVariables; ++var) {
            const QJsonArray shares = variables[var - 1].toObject()["percentages"].toArray();
            for (int c = 1; c <= kClasses; ++c)
                EXPECT_EQ(run.chart.shares[var][c], shares[c - 1].toInt()) << var << " " << c;
            EXPECT_EQ(run.chart.measurements[var],
                      variables[var - 1].toObject()["measurements"].toInt());
        }
    }
}

// Beside each bar, its variable's measurements: the column "n", every count as the JSON's.
TEST_F(Chart, EachBarShowsItsMeasurements) {
    // Made-up data, so that each count can be recognised in the SVG.
    ChartData data;
    for (int var = 1; var <= kVariables; ++var) {
        // Counts differ from one variable to the next, such as 1037 for 1 and 1074 for 2; 7 and 13
        // keep zero, which must be printed too.
        data.measurements[var] = var == 7 || var == 13 ? 0 : 1000 + 37 * var;
        // The remainder keeps the class within 1 to kClasses: with seven classes, variable 6 falls
        // in class 7 and variable 7 in class 1.
        data.shares[var][1 + var % kClasses] = 100;
    }
    const QString svg = QString::fromStdString(chartSvg(data, false, ChartPart::Classes));
    EXPECT_TRUE(svg.contains(QRegularExpression(">n</text>")));
    // The pattern takes in the tags on both sides, so a count must be the whole of its text
    // element and not part of a longer number.
    for (int var = 1; var <= kVariables; ++var)
        EXPECT_TRUE(svg.contains(QString(">%1</text>").arg(data.measurements[var])));
    EXPECT_TRUE(svg.contains("n: the variable's measurements"));
}

// The batch tool's SVG: the report's title above the chart, white all round its words.
TEST_F(Chart, ToolWritesTheChartAloneAsSvgIntoTheFolder) {
    QTemporaryDir dir;
    const testing::ToolRun run =
        runTool({"--lang", "fr", "--format", "svg", "--out-dir", dir.path(), SCRIPTAL_SAMPLE});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The file takes the picture's name with .svg in place of its extension, while the title
    // inside keeps SAMPLE.BMP whole.
    QFile file(dir.filePath("SAMPLE.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString svg = QString::fromUtf8(bytes);
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("Épaisseur du trait"));
    EXPECT_TRUE(svg.contains("PROFIL PULSIONNEL"));
    // French sets a no-break space before the colon; an ordinary space would not match.
    EXPECT_TRUE(svg.contains(QString::fromUtf8("Analyse graphologique\u00a0: SAMPLE.BMP")));

    const QImage image = renderedSvg(bytes);
    ASSERT_FALSE(image.isNull());
    // Nothing drawn within 16 px of the left and top edges.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << " " << y;
    // This covers the top edge and the loop before it the left one; the right edge is checked in
    // the next test. ASSERT ends the test at the first coloured pixel instead of reporting
    // thousands.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << " " << y;
}

// A long file name wraps inside the SVG's margins: whole, and nothing past the right margin.
TEST_F(Chart, SvgWrapsALongFileNameInsideItsMargins) {
    // The folder is deleted with this object, so it has to live until the tool has run.
    QTemporaryDir dir;
    // With no --out-dir the SVG goes to standard output, and it is read from run.out.
    const testing::ToolRun run = runTool({"--format", "svg", testing::longNamedSample(dir)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QString words;
    // A wrapped name is spread over several text elements. Their contents are joined with nothing
    // between, so the name is found only if the wrapping neither drops nor adds a character within
    // it.
    static const QRegularExpression text(">([^<>]*)</text>");
    for (auto it = text.globalMatch(QString::fromUtf8(run.out)); it.hasNext();)
        words += it.next().captured(1);
    EXPECT_TRUE(words.contains(testing::kLongPictureName)) << words.toStdString();
    const QImage image = renderedSvg(run.out);
    ASSERT_FALSE(image.isNull());
    // Looks at the last 16 columns over the full height, where a name that did not wrap would run
    // on.
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() - 16; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << " " << y;
}

}  // namespace
}  // namespace scriptal
