// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the designed forms share: a QGuiApplication on the offscreen platform, the
// sample page analysed as the batch tool does with its drawing recorded, the batch tool run as
// a user runs it, and the comparison of pictures with their golden ones.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <utility>

#include "batch/picture_analysis.h"
#include "designed/chart.h"
#include "designed/designed_report.h"
#include "designed/page_drawing.h"
#include "platform/files.h"

namespace scriptal::testing {

class Designed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (QGuiApplication::instance()) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tests_designed";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Before the end of the program, while Qt's own statics still live.
    static void TearDownTestSuite() { app_.reset(); }

    // The sample page analysed as the batch tool does, with its drawing recorded.
    struct Run {
        Manuscript manuscript;
        AnalysisResult result;
        ReportModel report;
        PageDrawing page;
        ChartData chart;
    };
    static Run sampleRun(bool french) {
        LocalFiles files;
        PictureFileRead read = loadPictureFile(files, SCRIPTAL_SAMPLE, french);
        EXPECT_TRUE(read.raster);
        Run run;
        run.manuscript = {"SAMPLE.BMP", std::move(*read.raster), kDefaultRealHeightCm};
        RecordingFeedback feedback(run.manuscript.raster);
        AnalysisOptions options;
        options.realHeightCm = run.manuscript.realHeightCm;
        run.result = runAnalysis(run.manuscript.raster, options, feedback);
        EXPECT_EQ(run.result.outcome, AnalysisOutcome::Report);
        run.report = buildReportModel(run.result, run.manuscript);
        run.page = feedback.take();
        run.chart = chartData(run.result, run.report, french);
        return run;
    }
    static DesignedRun designedRun(bool french) {
        Run run = sampleRun(french);
        DesignedRun designed;
        designed.french = french;
        designed.fileName = "SAMPLE.BMP";
        designed.writerName = "Jeanne";
        designed.analysedAt = QDateTime(QDate(2026, 12, 22), QTime(9, 30));
        designed.realHeightCm = 5;
        designed.options = run.result.options;
        designed.version = "scriptal-report 9.9.9";
        designed.page = run.page;
        designed.figures = pageFigures(run.result, run.manuscript);
        designed.chart = run.chart;
        designed.report = run.report;
        return designed;
    }

    static inline std::unique_ptr<QGuiApplication> app_;
};

// The share of pixels that differ by more than a small amount in any channel: fonts and
// antialiasing may shift an edge by a pixel, a wrong bar or colour changes many.
inline double differingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) > 48 ||
                std::abs(qGreen(p[col]) - qGreen(q[col])) > 48 ||
                std::abs(qBlue(p[col]) - qBlue(q[col])) > 48)
                ++differing;
    }
    return static_cast<double>(differing) / (static_cast<double>(x.width()) * x.height());
}

// Compares a picture with its golden one; with SCRIPTAL_WRITE_GOLDEN set, after a deliberate
// change of the design, writes it instead (tests/data/golden/regenerate.sh).
inline void expectLikeGolden(const QImage& image, const QString& name) {
    const QString path = QString(SCRIPTAL_TEST_DATA) + "/golden/" + name;
    if (qEnvironmentVariableIsSet("SCRIPTAL_WRITE_GOLDEN")) {
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        return;
    }
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    EXPECT_LT(differingShare(image, golden), 0.02) << name.toStdString();
}

struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

// The batch tool run as a user runs it, without a display, with `extra` in its environment.
inline ToolRun runTool(const QStringList& args,
                       const std::vector<std::pair<QString, QString>>& extra = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");  // the tool chooses the offscreen platform itself
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("SOURCE_DATE_EPOCH");
    for (const auto& [name, value] : extra) env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(SCRIPTAL_REPORT_TOOL, args);
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// A long file name, as archives give them: longer than a line of any designed report.
inline const QString kLongPictureName =
    "lettre_de_Jeanne_a_sa_soeur_ecrite_a_Lyon_en_mars_1921_"
    "numerisee_en_noir_et_blanc_par_les_archives_departementales.bmp";

// The sample page copied under the long name into `dir`; its path.
inline QString longNamedSample(const QTemporaryDir& dir) {
    const QString path = dir.filePath(kLongPictureName);
    EXPECT_TRUE(QFile::copy(SCRIPTAL_SAMPLE, path));
    return path;
}

inline QString commandOutput(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace scriptal::testing
