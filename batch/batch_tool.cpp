// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_tool.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QLibraryInfo>
#include <QTranslator>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "analysis/heights_file.h"
#include "batch/batch_options.h"
#include "batch/command_line_bytes.h"
#include "batch/delivery.h"
#include "batch/designed_forms.h"
#include "batch/memory_budget.h"
#include "batch/ordered_delivery.h"
#include "batch/output_names.h"
#include "batch/overwrite_refusals.h"
#include "batch/path_lists.h"
#include "batch/picture_heights.h"
#include "batch/run_summary.h"
#include "batch/tool_messages.h"
#include "platform/app_paths.h"
#include "platform/file_system_sync.h"
#include "report/report_builder.h"

namespace scriptal {
namespace {

namespace fs = std::filesystem;

// Copies: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kOneDocumentOnStandardOutput = kMessages.oneDocumentOnStandardOutput;
constexpr Bilingual kOutDirNotMade = kMessages.outDirNotMade;
constexpr Bilingual kFileNotWritten = kMessages.fileNotWritten;

// The application the run needs: the designed forms draw with fonts, which need the
// QGuiApplication of the module; nothing when that cannot be loaded.
std::unique_ptr<QCoreApplication> toolApplication(int& argc, char** argv) {
    if (!asksDesignedFormat(argc, argv)) return std::make_unique<QCoreApplication>(argc, argv);
    const DesignedForms* forms = designedForms();
    return forms ? forms->application(argc, argv) : nullptr;
}

// What a run of these pictures would write is checked before any work: -o of one picture, one
// document a file, nothing written twice nor over a picture, the --out-dir folder made.
std::optional<int> checkOutputs(const std::vector<Picture>& pictures, const BatchOptions& o) {
    const bool french = o.picture.french;
    if (!o.outFile.isEmpty() && o.picture.format != OutputFormat::Csv && pictures.size() != 1)
        return usageError(messageArgs(kBatchToolTexts.outputTakesOnePicture, french), french);
    // Documents back to back are no document: a viewer shows the last, the XML is invalid.
    if (isDesignedFormat(o.picture.format) && !writesFiles(o) && pictures.size() > 1)
        return usageError(messageArgs(kOneDocumentOnStandardOutput, french)
                              .arg(QString(outputExtension(o.picture.format) + 1)),
                          french);
    if (writesFiles(o))
        if (const int status = refuseOverwrites(pictures, o); status != 0) return status;
    if (!o.outDir.isEmpty()) {
        const std::string dir = argumentBytes(o.outDir);
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec))
            return fileError("--out-dir " + shownPath(dir) + ": " +
                             messageText(kOutDirNotMade, french));
    }
    return std::nullopt;
}

}  // namespace

int runBatchTool(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // Qt writes a PDF's fonts in the order of a hash: with SOURCE_DATE_EPOCH, which asks that
    // the same run give the same bytes, the hashes' seed is fixed, before any hash is made.
    if (qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH")) QHashSeed::setDeterministicGlobalSeed();
    const std::unique_ptr<QCoreApplication> app = toolApplication(argc, argv);
    if (!app) {
        constexpr Bilingual kNoGuiModule = kMessages.noGuiModule;
        writeStderr("scriptal-report: " + messageText(kNoGuiModule, asksFrench(argc, argv)) + "\n");
        return kUnreadable;
    }
    QCoreApplication::setApplicationName("scriptal");
    QCoreApplication::setApplicationVersion(SCRIPTAL_VERSION);
    BatchOptions o;
    o.picture.french = asksFrench(argc, argv);
    // Qt's own texts of the help and of the parser's errors, in French when asked.
    QTranslator qtTexts;
    if (o.picture.french &&
        qtTexts.load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    // The arguments as given: QCoreApplication's would turn bytes that are not UTF-8 into
    // replacement characters, and those paths could not be opened.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << argumentText(argv[i]);
    if (const std::optional<int> status = parseBatchOptions(arguments, o)) return *status;
    const bool french = o.picture.french;
    HeightsTable heightsTable;
    if (const std::optional<int> status = readHeightsTable(o, heightsTable)) return *status;
    std::vector<Picture> pictures;
    if (const std::optional<int> status = gatherPictures(o, pictures)) return *status;
    if (const std::optional<int> status = checkOutputs(pictures, o)) return *status;

    // The files written are synced with the whole file system, in the background and at the
    // end of the run, not one by one.
    LocalFiles files(FileSync::Later);
    const std::string outFolder = o.outDir.isEmpty()
                                      ? fs::path(argumentBytes(o.outFile)).parent_path().string()
                                      : argumentBytes(o.outDir);
    std::optional<FileSystemSync> outSync;
    if (writesFiles(o)) {
        outSync.emplace(outFolder);
        // A run stopped by a signal leaves no temporary beside its files.
        removeTemporariesOnSignals();
    }
    RunFiles runFiles(pictures, o);
    MemoryBudget budget(o.memoryBytes);
    HeightsFile heights(files, heightsFilePath());
    if (const std::optional<int> status = readHeightRecords(pictures, o, heightsTable, heights))
        return *status;
    InputFiles pictureFiles;
    if (std::any_of(pictures.begin(), pictures.end(), [](const Picture& p) {
            return p.path == kStandardInputPicture ||
                   std::count(p.pages.begin(), p.pages.end(), kStandardInputPicture) > 0;
        })) {
        pictureFiles.readStandardInput();
        // A failed read is told as that picture's, and the run goes on with the others.
        for (Picture& p : pictures)
            if (p.path == kStandardInputPicture) p.error = pictureFiles.standardInputError();
    }

    StandardOutput out;
    // The CSV table of -o FILE, written once the run is over.
    std::string table;
    const bool tableToFile = o.picture.format == OutputFormat::Csv && !o.outFile.isEmpty();
    RunOutputs outputs{files, runFiles, outSync ? &*outSync : nullptr, out,
                       tableToFile ? &table : nullptr};
    RunTally tally;
    int status =
        analyseInOrder(pictures, {o, heights, heightsTable, pictureFiles, budget}, outputs, tally);
    if (tableToFile && !out.failed() &&
        !files.replace(argumentBytes(o.outFile), csvHeader(o.picture.csvMarks) + table)) {
        writeStderr("scriptal-report: " + shownPath(argumentBytes(o.outFile)) + ": " +
                    messageText(kFileNotWritten, french) + "\n");
        status = kUnreadable;
    } else if (tableToFile && !out.failed()) {
        ++tally.filesWritten;
    }
    // The files are on the disk before the run says it succeeded; if the system cannot tell,
    // none is known written.
    if (tally.filesWritten > 0 && !outSync->finish()) {
        writeStderr(
            "scriptal-report: " + (outFolder.empty() ? std::string(".") : shownPath(outFolder)) +
            ": " + messageText(kFileNotWritten, french) + "\n");
        status = kUnreadable;
        tally.filesWritten = 0;
    }
    const int total = static_cast<int>(pictures.size());
    if (!o.quiet && total > 1 && !out.failed()) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        writeStderr(summaryText(tally, total, seconds, writesFiles(o), french));
    }
    return status;
}

}  // namespace scriptal
