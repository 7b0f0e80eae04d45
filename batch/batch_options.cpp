// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string_view>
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

// The value of the option `name` as the command line gives it before the parser reads it:
// "--name value" or "--name=value", the last one before "--".
std::string_view earlyValue(int argc, char** argv, std::string_view name) {
    std::string_view value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg.size() == name.size() + 2 && arg.starts_with("--") && arg.substr(2) == name &&
            i + 1 < argc)
            value = argv[i + 1];
        else if (arg.starts_with("--") && arg.substr(2).starts_with(name) &&
                 arg.size() > name.size() + 2 && arg[name.size() + 2] == '=')
            value = arg.substr(name.size() + 3);
    }
    return value;
}

}  // namespace

bool asksDesignedFormat(int argc, char** argv) {
    const std::string_view value = earlyValue(argc, argv, "format");
    return value == "pdf" || value == "html" || value == "svg";
}

bool asksFrench(int argc, char** argv) {
    return earlyValue(argc, argv, "lang") == "fr";
}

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

std::optional<int> parseBatchOptions(const QStringList& args, BatchOptions& o) {
    // The language the command line asks for, found before the parser reads it (asksFrench),
    // so that the help and the parser's own errors are in it.
    bool french = o.picture.french;
    const BatchToolTexts& t = kBatchToolTexts;
    const auto usage = [&](const Bilingual& text) {
        return usageError(messageArgs(text, french), french);
    };
    QCommandLineParser p;
    addBatchToolOptions(p, french);
    if (!p.parse(args)) return usageError(p.errorText(), french);
    if (p.isSet("help") || p.isSet("help-all")) {
        const std::string text = batchToolHelp(p, p.isSet("help-all"), french);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kAllReported;
    }
    if (p.isSet("version")) {
        std::printf("scriptal-report %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return kAllReported;
    }
    const QString l = p.value("lang");
    if (l != "fr" && l != "en") return usage(t.langTakes);
    o.picture.french = french = l == "fr";
    if (p.isSet("height")) {
        o.picture.height = realHeightCmOf(p.value("height"));
        if (!o.picture.height)
            return usageError(messageArgs(kHeightOutOfRange, french).arg(p.value("height")),
                              french);
    }
    o.heights = p.value("heights");
    if (p.isSet("margins") && p.isSet("no-margins")) return usage(t.marginsExclude);
    if (p.isSet("direction") && p.isSet("no-direction")) return usage(t.directionExclude);
    o.picture.options.interpretMargins = p.isSet("no-margins") ? 0 : 1;
    o.picture.options.interpretDirection = p.isSet("no-direction") ? 0 : 1;
    o.picture.options.removeIsolatedPixels = p.isSet("clean") ? 1 : 0;
    const QString f = p.value("format");
    const std::optional<OutputFormat> named = formatNamed(f);
    if (!named) return usage(t.formatTakes);
    if (p.isSet("json") && p.isSet("format") && f != "json")
        return usageError(messageArgs(t.jsonAndFormatExclude, french).arg(f), french);
    o.picture.format = p.isSet("json") ? OutputFormat::Json : *named;
    // The designed reports are dated by SOURCE_DATE_EPOCH where it is set, as reproducible
    // builds set it, so that the same picture gives the same bytes.
    if (isDesignedFormat(o.picture.format) && qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH")) {
        const QString epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH");
        bool ok = false;
        const qlonglong seconds = epoch.toLongLong(&ok);
        // Up to the end of year 9999, which a date can still be written with.
        if (!ok || seconds < 0 || seconds > 253402300799LL)
            return usageError(messageArgs(kMessages.sourceDateEpochInvalid, french).arg(epoch),
                              french);
        o.picture.analysedAtEpochSeconds = seconds;
    }
    if (p.isSet("marks") && o.picture.format != OutputFormat::Csv) return usage(t.marksGoWithCsv);
    o.picture.csvMarks = p.isSet("marks");
    o.recursive = p.isSet("recursive");
    o.quiet = p.isSet("quiet");
    o.from = p.value("from");
    o.pictures = p.positionalArguments();
    o.writer = p.value("writer");
    o.groupBy = p.value("group-by");
    if (p.isSet("writer") && o.writer.isEmpty()) return usage(t.writerTakesName);
    if (p.isSet("writer") && p.isSet("group-by")) return usage(t.writerAndGroupByExclude);
    if (p.isSet("group-by") && (!o.pictures.isEmpty() || !o.from.isEmpty()))
        return usage(t.groupByNamesPictures);
    if (o.pictures.isEmpty() && o.from.isEmpty() && o.groupBy.isEmpty())
        return usage(t.noPictureGiven);
    o.outFile = p.value("output");
    if (o.outFile == "-") o.outFile.clear();
    o.outDir = p.value("out-dir");
    if (p.isSet("save-prepared")) {
        o.picture.savePreparedFolder = argumentBytes(p.value("save-prepared"));
        std::error_code ec;
        std::filesystem::create_directories(o.picture.savePreparedFolder, ec);
        if (!std::filesystem::is_directory(o.picture.savePreparedFolder, ec))
            return usageError(
                messageArgs(t.savePreparedNotMade, french).arg(p.value("save-prepared")), french);
    }
    if (!o.outFile.isEmpty() && !o.outDir.isEmpty()) return usage(t.outputAndOutDirExclude);
    if (o.picture.format == OutputFormat::Csv && !o.outDir.isEmpty()) return usage(t.csvIsOneTable);
    // The analyses are bound by the processors: more workers than a few a CPU only add threads
    // to wake.
    const int cpus = usableCpus();
    o.jobs = cpus;
    if (p.isSet("jobs")) {
        bool ok = false;
        o.jobs = p.value("jobs").toInt(&ok);
        if (!ok || o.jobs < 1) return usage(t.jobsTakes);
        o.jobs = std::min(o.jobs, kJobsPerCpu * cpus);
    }
    // Half: the rest is the run's own (threads, results waiting, the libraries) and others'.
    o.memoryBytes = static_cast<int64_t>(std::min<uint64_t>(usableMemory() / 2, INT64_MAX));
    if (p.isSet("memory")) {
        bool ok = false;
        const qlonglong mb = p.value("memory").toLongLong(&ok);
        if (!ok || mb < 1 || mb > (INT64_MAX >> 20)) return usage(kMemoryOption);
        o.memoryBytes = mb << 20;
    }
    return std::nullopt;
}

}  // namespace scriptal
