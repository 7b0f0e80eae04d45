// SPDX-License-Identifier: GPL-3.0-or-later
// The designed forms of a report: the chart's figures, the golden pictures of the chart and
// of the page, and the PDF, HTML and SVG that the batch tool writes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "batch/picture_analysis.h"
#include "designed/chart.h"
#include "designed/designed_report.h"
#include "designed/page_drawing.h"
#include "picture/picture_loader.h"
#include "platform/files.h"

namespace scriptal {
namespace {

// Checks the designed report, mainly on one sample picture, by two routes. In process, sampleRun
// loads, analyses and reports the sample, and tests look into the recorded drawing and chart or
// hold rendered images against golden files. The other route starts the batch tool as a child
// process and reads back its PDF, HTML, SVG or JSON; ChartSharesEqualTheJson joins the two by
// comparing their figures. The suite's setup provides the Qt application that drawing text needs,
// and the tests share it.
class Designed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so one that already exists is kept; app_
        // then stays null and the teardown has nothing to destroy.
        if (QGuiApplication::instance()) return;
        // Has to be set before the application is constructed, which is when Qt picks its
        // platform; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication holds on to argc and argv for as long as it lives, so they are static
        // and outlast this function.
        static int argc = 1;
        static char name[] = "tests_designed";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Before the end of the program, while Qt's own statics still live.
    static void TearDownTestSuite() { app_.reset(); }

    // The sample page analysed as the batch tool does, with its drawing recorded.
    struct Run {
        AnalysisResult result;
        ReportLines lines;
        PageDrawing page;
        ChartData chart;
    };
    // Runs the whole chain in process: load, analyse, build the report lines, then derive the
    // chart from both result and lines. The checks inside are EXPECTs because gtest's ASSERT
    // macros return nothing and so cannot stand in a function that returns a value.
    static Run sampleRun(bool french) {
        LocalFiles files;
        PictureFileRead read = loadPictureFile(files, SCRIPTAL_SAMPLE, french);
        EXPECT_TRUE(read.raster);
        // The raster moves into the manuscript, so everything after this line works on
        // manuscript.raster and no longer on read.
        Manuscript manuscript{"SAMPLE.BMP", std::move(*read.raster), kDefaultRealHeightCm};
        RecordingFeedback feedback(manuscript.raster);
        AnalysisOptions options;
        // Analysis and report must use the same height, so it is copied from the manuscript that
        // buildReport receives.
        options.realHeightCm = manuscript.realHeightCm;
        Run run;
        run.result = runAnalysis(manuscript.raster, options, feedback);
        EXPECT_EQ(run.result.outcome, AnalysisOutcome::Report);
        run.lines = buildReport(french, run.result, manuscript);
        // Taken only after runAnalysis has returned, when the feedback has received all the
        // drawing calls.
        run.page = feedback.take();
        run.chart = chartData(run.result, run.lines, french);
        return run;
    }
    // Adds the title block's data to a sample run. The date and time are fixed, so the output does
    // not depend on the clock.
    static DesignedRun designedRun(bool french) {
        Run run = sampleRun(french);
        return {french,
                "SAMPLE.BMP",
                "Jeanne",
                QDateTime(QDate(2026, 12, 22), QTime(9, 30)),
                5,
                HeightSource::Default,
                run.result.options,
                run.page,
                run.chart,
                run.lines};
    }

    static inline std::unique_ptr<QGuiApplication> app_;
};

// The share of pixels that differ by more than a small amount in any channel: fonts and
// antialiasing may shift an edge by a pixel, a wrong bar or colour changes many.
double differingShare(const QImage& a, const QImage& b) {
    // Pictures of different sizes count as wholly different; past this point both have the same
    // rows and columns, so one pair of loop bounds serves for both.
    if (a.size() != b.size()) return 1;
    // Both are brought to 32 bits a pixel, so that a scan line can be read as an array of QRgb
    // whatever format the picture came in.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        // A pixel counts once however many of its channels differ, and a difference of exactly 48
        // still passes.
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) > 48 ||
                std::abs(qGreen(p[col]) - qGreen(q[col])) > 48 ||
                std::abs(qBlue(p[col]) - qBlue(q[col])) > 48)
                ++differing;
    }
    return static_cast<double>(differing) / (static_cast<double>(x.width()) * x.height());
}

// Being a void function it may use ASSERT, but a missing golden file ends only this helper: the
// calling test goes on to its next picture.
void expectLikeGolden(const QImage& image, const QString& name) {
    const QString path = QString(SCRIPTAL_TEST_DATA) + "/golden/" + name;
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    // At 480 by 300 pixels, 2 % is 2880 of 144000, so up to 2879 pixels may differ. A picture of
    // another size scores 1 and fails.
    EXPECT_LT(differingShare(image, golden), 0.02) << name.toStdString();
}

TEST_F(Designed, ChartPartsLookLikeTheirGoldenPictures) {
    const Run run = sampleRun(false);
    expectLikeGolden(chartImage(run.chart, false, ChartPart::Classes, 480), "chart_classes_en.png");
    expectLikeGolden(chartImage(run.chart, false, ChartPart::Marks, 480), "chart_marks_en.png");
    expectLikeGolden(pagePictureImage(run.page, false, 1), "page_lines_en.png");
}

// Guards the golden comparison itself: if two swapped pairs of variables stayed under the same
// 0.02 limit, expectLikeGolden could not notice a wrong chart either.
TEST_F(Designed, ComparisonTellsADifferentChartApart) {
    Run run = sampleRun(false);
    // Drawn before the swaps below, which change the chart in place.
    const QImage right = chartImage(run.chart, false, ChartPart::Classes, 480);
    std::swap(run.chart.shares[20], run.chart.shares[1]);
    std::swap(run.chart.shares[10], run.chart.shares[3]);
    EXPECT_GT(differingShare(right, chartImage(run.chart, false, ChartPart::Classes, 480)), 0.02);
}

TEST_F(Designed, RecordingKeepsTheDrawingAfterTheScan) {
    const Run run = sampleRun(true);
    ASSERT_FALSE(run.page.operations.empty());
    // The ink bounds come first, in green; the scan's red points were wiped by the repaint.
    const DrawingOperation& first = run.page.operations.front();
    EXPECT_EQ(first.kind, DrawingOperation::Rectangle);
    EXPECT_EQ(first.colour, 10);
    // The recorded coordinates are one less than those of the analysis state: a first ink column
    // of 12 is drawn at 11.
    EXPECT_EQ(first.x1, run.result.state.firstInkColumn - 1);
    EXPECT_EQ(first.y2, run.result.state.lastInkRow - 1);
    int baseLines = 0, wordEnds = 0;
    for (const DrawingOperation& op : run.page.operations) {
        // The comparison adds 0 or 1. The kind is tested as well as the colour because the
        // underside trace shares colour 9 with the base line and upper front, but is not recorded
        // as lines.
        baseLines += op.kind == DrawingOperation::Line && op.colour == 9;
        wordEnds += op.kind == DrawingOperation::Line && op.colour == 12;
    }
    // A base line and an upper front for every pass.
    EXPECT_EQ(baseLines, 2 * static_cast<int>(run.result.record.passes.size()));
    EXPECT_GT(wordEnds, 10);
}

TEST_F(Designed, ChartHoldsTheProfilesOfTheReport) {
    for (const bool french : {true, false}) {
        const Run run = sampleRun(french);
        for (size_t p = 0; p < run.chart.profiles.size(); ++p) {
            int variables = 0;
            // A zero in kProfileVariables marks an unused place, so only the others count. A
            // profile of three variables must hold 21 traits, seven for each.
            for (int v : kProfileVariables[p]) variables += v != 0;
            EXPECT_EQ(run.chart.profiles[p].traits.size(), static_cast<size_t>(7 * variables));
            // The traits of a profile's first variable lead its list in class order. Classes count
            // from 1 and the list from 0, so the mark of class 3 is trait 2.
            const int var = kProfileVariables[p][0];
            for (int c = 1; c <= kClasses; ++c)
                EXPECT_EQ(run.chart.profiles[p].traits[static_cast<size_t>(c - 1)].mark,
                          run.chart.shares[var][c]);
        }
        EXPECT_EQ(run.chart.measurements[7], 0);
        EXPECT_EQ(run.chart.measurements[13], 0);
    }
}

TEST_F(Designed, DominantClassIsTheFirstOfTheLargestShares) {
    ChartData data;
    // Place 0 of a row belongs to no class. Here classes 2 and 3 tie at 40 and the lower one wins;
    // variable 3, whose shares are never filled in, gives 0 for no dominant class.
    data.shares[1] = {0, 10, 40, 40, 10, 0, 0, 0};
    data.shares[2] = {0, 0, 0, 0, 0, 0, 0, 100};
    EXPECT_EQ(dominantClass(data, 1), 2);
    EXPECT_EQ(dominantClass(data, 2), 7);
    EXPECT_EQ(dominantClass(data, 3), 0);
}

// --- the batch tool's designed forms ---------------------------------------------------------

struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

// Runs the batch tool as on a machine without a screen. The fixture puts QT_QPA_PLATFORM into this
// process's environment, which a child would inherit, so it is removed here to leave the choice to
// the tool.
ToolRun runTool(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");  // the tool chooses the offscreen platform itself
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(SCRIPTAL_REPORT_TOOL, args);
    // Waits at most two minutes; the exit code and the collected output are read after that.
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Returns standard output alone. A program that cannot be started gives an empty string, so the
// callers' contains checks then fail rather than pass.
QString commandOutput(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(Designed, ChartSharesEqualTheJson) {
    for (const QString lang : {"fr", "en"}) {
        const ToolRun json = runTool({"--lang", lang, "--format", "json", SCRIPTAL_SAMPLE});
        ASSERT_EQ(json.status, 0);
        const QJsonArray variables =
            QJsonDocument::fromJson(json.out).object()["variables"].toArray();
        ASSERT_EQ(variables.size(), kVariables);
        const Run run = sampleRun(lang == "fr");
        for (int var = 1; var <= kVariables; ++var) {
            // JSON arrays count from 0, variables and classes from 1: the share of variable 8,
            // class 3 is percentages[2] of variables[7].
            const QJsonArray shares = variables[var - 1].toObject()["percentages"].toArray();
            for (int c = 1; c <= kClasses; ++c)
                EXPECT_EQ(run.chart.shares[var][c], shares[c - 1].toInt()) << var << " " << c;
            EXPECT_EQ(run.chart.measurements[var],
                      variables[var - 1].toObject()["measurements"].toInt());
        }
    }
}

TEST_F(Designed, ToolWritesThePdfReport) {
    QTemporaryDir dir;
    for (const auto& [lang, heading, closing] :
         {std::tuple{"fr", "PROFIL PULSIONNEL", "Lire l"},
          {"en", "PULSIONAL OUTLINE", "Reading the report"}}) {
        const QString path = dir.filePath(QString("report_%1.pdf").arg(lang));
        const ToolRun run =
            runTool({"--lang", lang, "--format", "pdf", "-o", path, SCRIPTAL_SAMPLE});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // A successful run must also be silent on standard error.
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const QString info = commandOutput("pdfinfo", {path});
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+5\\n"))) << info.toStdString();
        // No page size is passed to the tool, so either is accepted: A4 is 210 / 25.4 * 72 = 595
        // points wide, Letter 8.5 * 72 = 612.
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+(595|612)")))
            << info.toStdString();
        // The -layout option keeps what stands side by side on one text line, which the trait
        // pattern below needs since it may not cross a line end. The final "-" sends the text to
        // standard output.
        const QString text = commandOutput("pdftotext", {"-layout", path, "-"});
        EXPECT_TRUE(text.contains("SAMPLE.BMP"));
        // The page numbers, "1 / 5" (the text extraction drops the spaces).
        EXPECT_TRUE(text.contains(QRegularExpression("\\b1 ?/ ?5\\b")));
        EXPECT_TRUE(text.contains(QRegularExpression("\\b5 ?/ ?5\\b")));
        EXPECT_TRUE(text.contains(heading));
        EXPECT_TRUE(text.contains(closing));
        // A trait and its mark, as the text report prints them.
        EXPECT_TRUE(text.contains(QRegularExpression("Prudence, [^\\n]+? 85\\b"))) << lang;
    }
}

// The title block tells where the real height came from: a scan's stated resolution is not
// the default.
TEST_F(Designed, TheTitleBlockNamesTheHeightsSource) {
    const std::string scan = std::string(SCRIPTAL_TEST_DATA) + "/photos/scan_tdp_AN_0001.jpg";
    // Only the height given by option has its figure checked; the other cases look for the words
    // that follow the number.
    const struct {
        QStringList args;
        const char* said;
    } cases[] = {
        {{"--format", "html", QString::fromStdString(scan)}, "cm (the picture's resolution)"},
        {{"--format", "html", SCRIPTAL_SAMPLE}, "cm (default)"},
        {{"--format", "html", "--height", "12", SCRIPTAL_SAMPLE}, "12 cm (given)"},
        {{"--lang", "fr", "--format", "html", QString::fromStdString(scan)},
         "cm (résolution de l'image)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const ToolRun run = runTool(c.args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.out).contains(QString::fromUtf8(c.said)));
    }
}

TEST_F(Designed, ToolWritesOneSelfContainedHtmlFile) {
    const ToolRun run = runTool({"--lang", "en", "--format", "html", SCRIPTAL_SAMPLE});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString html = QString::fromUtf8(run.out);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n<html lang=\"en\">"));
    EXPECT_TRUE(html.trimmed().endsWith("</html>"));
    EXPECT_EQ(html.count("<svg"), 1);
    EXPECT_EQ(html.count("</svg>"), 1);
    EXPECT_EQ(html.count("<img "), 1);
    // The file's one img element carries its picture inside itself as base64 PNG, so no second
    // file has to travel with the page.
    EXPECT_TRUE(html.contains("src=\"data:image/png;base64,"));
    // Nothing fetched from elsewhere.
    EXPECT_FALSE(html.contains(QRegularExpression("(src|href)=\"(https?:|//|file:)")));
    // Generalities, four outlines, potentiality.
    EXPECT_EQ(html.count("<section>"), 6);
    EXPECT_EQ(html.count("<section>"), html.count("</section>"));
    EXPECT_TRUE(html.contains("<td>Prudence, shyness</td><td class=\"mark\">85</td>"));
    EXPECT_TRUE(html.contains("<p class=\"closing\">"));
}

TEST_F(Designed, ToolWritesTheChartAloneAsSvgIntoTheFolder) {
    QTemporaryDir dir;
    const ToolRun run =
        runTool({"--lang", "fr", "--format", "svg", "--out-dir", dir.path(), SCRIPTAL_SAMPLE});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // With --out-dir the tool names the output itself, from the picture's name with the extension
    // of the format.
    QFile file(dir.filePath("SAMPLE.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(svg.contains("<svg"));
    // Found as characters in the file, so the chart's labels have to be written as text and not
    // only as drawn outlines.
    EXPECT_TRUE(svg.contains("Épaisseur du trait"));
    EXPECT_TRUE(svg.contains("PROFIL PULSIONNEL"));
}

// Calls pdfReport directly, because the page size and the writer's name are set here without the
// tool's options.
TEST_F(Designed, PdfPageSizeFollowsTheChoice) {
    const DesignedRun run = designedRun(false);
    QTemporaryDir dir;
    for (const auto& [size, width] :
         {std::pair{QPageSize::A4, "595"}, {QPageSize::Letter, "612"}}) {
        LocalFiles files;
        const std::string path = dir.filePath("r.pdf").toStdString();
        // Both rounds use the same path, so the Letter report takes the place of the A4 one before
        // pdfinfo reads it.
        ASSERT_TRUE(files.replace(path, pdfReport(run, size)));
        const QString info = commandOutput("pdfinfo", {QString::fromStdString(path)});
        EXPECT_TRUE(info.contains(QString("Page size:       ") + width)) << info.toStdString();
        const QString text = commandOutput("pdftotext", {QString::fromStdString(path), "-"});
        EXPECT_TRUE(text.contains("Jeanne"));  // the writer's name in the title block
    }
}

}  // namespace
}  // namespace scriptal
