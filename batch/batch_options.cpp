// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "analysis/analysis_options.h"
#include "batch/batch_help.h"
#include "batch/command_line_bytes.h"
#include "batch/tool_messages.h"
#include "platform/usable_resources.h"

namespace scriptal {
namespace {

// Copies: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kMemoryOption = kMessages.memoryOption;
constexpr Bilingual kHeightOutOfRange = kMessages.heightOutOfRange;

// The most workers a CPU the process may use gets: some wait for the file system.
constexpr int kJobsPerCpu = 4;

std::optional<OutputFormat> formatNamed(const QString& name) {
    static const std::map<QString, OutputFormat> kFormats = {
        {"text", OutputFormat::Text}, {"json", OutputFormat::Json}, {"csv", OutputFormat::Csv},
        {"pdf", OutputFormat::Pdf},   {"html", OutputFormat::Html}, {"svg", OutputFormat::Svg}};
    const auto found = kFormats.find(name);
    if (found == kFormats.end()) return std::nullopt;
    return found->second;
}

}  // namespace

bool writesFiles(const BatchOptions& o) {
    return !o.outFile.isEmpty() || !o.outDir.isEmpty();
}

std::optional<double> realHeightCmOf(QString text) {
    text.replace(',', '.');
    bool ok = false;
    const double h = text.trimmed().toDouble(&ok);
    if (!ok || !isRealHeightCm(h)) return std::nullopt;
    return h;
}

std::optional<int> parseBatchOptions(const QStringList& args, BatchOptions& options) {
    // The language the command line asks for, found before the parser reads it (asksFrench),
    // so that the help and the parser's own errors are in it.
    bool french = options.picture.french;
    const BatchToolTexts& texts = kBatchToolTexts;
    const auto usage = [&](const Bilingual& text) {
        return usageError(messageArgs(text, french), french);
    };
    QCommandLineParser parser;
    addBatchToolOptions(parser, french);
    if (!parser.parse(args)) return usageError(parser.errorText(), french);
    if (parser.isSet("help") || parser.isSet("help-all")) {
        const std::string text = batchToolHelp(parser, parser.isSet("help-all"), french);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kAllReported;
    }
    if (parser.isSet("version")) {
        std::printf("scriptal-report %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return kAllReported;
    }
    const QString language = parser.value("lang");
    if (language != "fr" && language != "en") return usage(texts.langTakes);
    options.picture.french = french = language == "fr";
    if (parser.isSet("height")) {
        options.picture.height = realHeightCmOf(parser.value("height"));
        if (!options.picture.height)
            return usageError(messageArgs(kHeightOutOfRange, french).arg(parser.value("height")),
                              french);
    }
    options.heights = parser.value("heights");
    if (parser.isSet("margins") && parser.isSet("no-margins")) return usage(texts.marginsExclude);
    if (parser.isSet("direction") && parser.isSet("no-direction"))
        return usage(texts.directionExclude);
    options.picture.options.interpretMargins = parser.isSet("no-margins") ? 0 : 1;
    options.picture.options.interpretDirection = parser.isSet("no-direction") ? 0 : 1;
    options.picture.options.removeIsolatedPixels = parser.isSet("clean") ? 1 : 0;
    const QString formatName = parser.value("format");
    const std::optional<OutputFormat> named = formatNamed(formatName);
    if (!named) return usage(texts.formatTakes);
    if (parser.isSet("json") && parser.isSet("format") && formatName != "json")
        return usageError(messageArgs(texts.jsonAndFormatExclude, french).arg(formatName), french);
    options.picture.format = parser.isSet("json") ? OutputFormat::Json : *named;
    // The designed reports are dated by SOURCE_DATE_EPOCH where it is set, as reproducible
    // builds set it, so that the same picture gives the same bytes.
    if (isDesignedFormat(options.picture.format) &&
        qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH")) {
        const QString epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH");
        bool ok = false;
        const qlonglong seconds = epoch.toLongLong(&ok);
        // Up to the end of year 9999, which a date can still be written with.
        if (!ok || seconds < 0 || seconds > 253402300799LL)
            return usageError(messageArgs(kMessages.sourceDateEpochInvalid, french).arg(epoch),
                              french);
        options.picture.analysedAtEpochSeconds = seconds;
    }
    if (parser.isSet("marks") && options.picture.format != OutputFormat::Csv)
        return usage(texts.marksGoWithCsv);
    options.picture.csvMarks = parser.isSet("marks");
    options.recursive = parser.isSet("recursive");
    options.quiet = parser.isSet("quiet");
    options.from = parser.value("from");
    options.pictures = parser.positionalArguments();
    options.writer = parser.value("writer");
    options.groupBy = parser.value("group-by");
    if (parser.isSet("writer") && options.writer.isEmpty()) return usage(texts.writerTakesName);
    if (parser.isSet("writer") && parser.isSet("group-by"))
        return usage(texts.writerAndGroupByExclude);
    if (parser.isSet("group-by") && (!options.pictures.isEmpty() || !options.from.isEmpty()))
        return usage(texts.groupByNamesPictures);
    if (options.pictures.isEmpty() && options.from.isEmpty() && options.groupBy.isEmpty())
        return usage(texts.noPictureGiven);
    options.outFile = parser.value("output");
    if (options.outFile == "-") options.outFile.clear();
    options.outDir = parser.value("out-dir");
    if (parser.isSet("save-prepared")) {
        options.picture.savePreparedFolder = argumentBytes(parser.value("save-prepared"));
        std::error_code ec;
        std::filesystem::create_directories(options.picture.savePreparedFolder, ec);
        if (!std::filesystem::is_directory(options.picture.savePreparedFolder, ec))
            return usageError(
                messageArgs(texts.savePreparedNotMade, french).arg(parser.value("save-prepared")),
                french);
    }
    if (!options.outFile.isEmpty() && !options.outDir.isEmpty())
        return usage(texts.outputAndOutDirExclude);
    if (options.picture.format == OutputFormat::Csv && !options.outDir.isEmpty())
        return usage(texts.csvIsOneTable);
    // The analyses are bound by the processors: more workers than a few a CPU only add threads
    // to wake.
    const ControlGroupFiles groups = readControlGroupFiles();
    const int cpus = usableCpus(groups);
    options.jobs = cpus;
    if (parser.isSet("jobs")) {
        bool ok = false;
        options.jobs = parser.value("jobs").toInt(&ok);
        if (!ok || options.jobs < 1) return usage(texts.jobsTakes);
        options.jobs = std::min(options.jobs, kJobsPerCpu * cpus);
    }
    // Half: the rest is the run's own (threads, results waiting, the libraries) and others'.
    options.memoryBytes =
        static_cast<int64_t>(std::min<uint64_t>(usableMemory(groups) / 2, INT64_MAX));
    if (parser.isSet("memory")) {
        bool ok = false;
        const qlonglong megabytes = parser.value("memory").toLongLong(&ok);
        if (!ok || megabytes < 1 || megabytes > (INT64_MAX >> 20)) return usage(kMemoryOption);
        options.memoryBytes = megabytes << 20;
    }
    return std::nullopt;
}

}  // namespace scriptal
