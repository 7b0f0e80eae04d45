// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/designed_forms.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstring>
#include <filesystem>
#include <utility>

#include "batch/tool_messages.h"
#include "designed/chart.h"
#include "designed/designed_report.h"
#include "platform/cp1252.h"
#include "platform/message_catalogue.h"

namespace scriptal {
namespace {

// The designed report's account of a run, without its report or refusal.
DesignedRun designedRunOf(DesignedPage& page) {
    DesignedRun designed;
    designed.french = page.options.french;
    designed.fileName = fromCp1252(page.result.name);
    designed.writerName = page.writer;
    // A given epoch second is shown in UTC, so the same input prints the same date in any time
    // zone; without one, the current local time is used.
    designed.analysedAt =
        page.options.analysedAtEpochSeconds
            ? QDateTime::fromSecsSinceEpoch(*page.options.analysedAtEpochSeconds, Qt::UTC)
            : QDateTime::currentDateTime();
    designed.realHeightCm = page.shown.realHeightCm;
    designed.heightSource = page.result.heightSource;
    designed.options = page.chosen;
    designed.version = "scriptal-report " SCRIPTAL_VERSION;
    // Only the drawing is moved out of the page; the caller still reads its run, result and
    // options afterwards.
    designed.page = std::move(page.drawing);
    designed.figures = pageFigures(page.run, page.shown);
    designed.measured = measuredValues(page.run);
    return designed;
}

// Fills the part common to every form first, then either the refusal or the chart and report,
// never both, before the format picks the renderer.
std::string designedDocument(DesignedPage&& page) {
    DesignedRun run = designedRunOf(page);
    if (page.refused) {
        run.refusal = refusalOf(page.run, page.options.french);
    } else {
        run.chart = chartData(page.run, page.result.report, page.options.french);
        run.report = page.result.report;
    }
    switch (page.options.format) {
        case OutputFormat::Pdf:
            return pdfReport(run);
        case OutputFormat::Html:
            return htmlReport(run);
        case OutputFormat::Svg:
            // A refused page has no chart to draw, so its SVG is an empty string.
            return run.refusal ? std::string() : svgChart(run);
        default:
            return {};
    }
}

// Changing this text would make pages saved earlier count as foreign files, which are then
// refused.
constexpr const char* kPreparedPageMark = "scriptal-report prepared page";

std::string savePreparedPage(const std::string& target, const Raster& raster, bool french) {
    // An existing file is replaced only if its Software text is the mark; one that Qt cannot read
    // as an image gives no text and is kept.
    if (std::filesystem::exists(target)) {
        QImageReader existing(QString::fromStdString(target));
        if (existing.text(QStringLiteral("Software")) != QLatin1String(kPreparedPageMark)) {
            constexpr Bilingual kNotAPreparedPage = kMessages.notAPreparedPage;
            return target + ": " + fromCp1252(inLanguage(kNotAPreparedPage, french));
        }
    }
    QImage image(raster.width(), raster.height(), QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // bit 0 ink, as in the raster
    // Rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2. Rows are copied singly because
    // QImage pads each to 4 bytes, which may differ from the raster's stride.
    const size_t rowBytes = static_cast<size_t>((raster.width() + 7) / 8);
    for (int y = 0; y < raster.height(); ++y)
        std::memcpy(image.scanLine(y),
                    raster.bits.data() + static_cast<size_t>(y) * raster.stride(), rowBytes);
    image.setText(QStringLiteral("Software"), QLatin1String(kPreparedPageMark));
    QSaveFile file(QString::fromStdString(target));
    constexpr Bilingual kFileNotWritten = kMessages.fileNotWritten;
    // QSaveFile writes to a temporary file that commit() renames, so a failure at any step leaves
    // the target as it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return target + ": " + fromCp1252(inLanguage(kFileNotWritten, french));
    return {};
}

// Drops the one runtime folder warning and passes every other Qt message on to standard error.
void quietRuntimeDir(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("QStandardPaths: XDG_RUNTIME_DIR")) return;
    writeStderr(qFormatLogMessage(type, context, message).toStdString() + "\n");
}

// Both steps must precede the constructor, which reads the platform and may already warn. Qt keeps
// the reference to argc, so argc and argv must outlive the application.
std::unique_ptr<QCoreApplication> guiApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt would warn of a missing runtime folder, which the tool never uses.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qInstallMessageHandler(quietRuntimeDir);
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

const DesignedForms& qtDesignedForms() {
    static constexpr DesignedForms forms{designedDocument, savePreparedPage, guiApplication};
    return forms;
}

}  // namespace scriptal
