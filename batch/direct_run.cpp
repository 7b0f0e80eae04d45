// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/direct_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <new>
#include <span>
#include <string_view>
#include <utility>

#include "analysis/analysis_options.h"
#include "analysis/heights_file.h"
#include "batch/listed_paths.h"
#include "batch/picture_analysis.h"
#include "batch/plain_messages.h"
#include "batch/run_pictures.h"
#include "batch/standard_output.h"
#include "picture/file_size_limit.h"
#include "picture/picture_decoder.h"
#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/user_data_paths.h"
#include "report/report_text.h"

namespace scriptal {
namespace {

// The forms a direct run writes, by their --format names.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 3> kFormats = {
    {{"text", OutputFormat::Text}, {"json", OutputFormat::Json}, {"csv", OutputFormat::Csv}}};

// A worker count as the full tool surely reads it alike: 1 to 9999, no sign, no leading zero.
bool isPlainCount(std::string_view text) {
    return !text.empty() && text.size() <= 4 && text[0] >= '1' && text[0] <= '9' &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the picture's header claims a BMP or PCX that fits the page matrix: any other would
// be decoded in full, with memory the full tool's budget may refuse, only to be handed over.
bool claimsAFittingPage(const Files& files, const std::string& path) {
    const std::optional<std::string> header = files.readStart(path, kPictureHeaderBytes);
    if (!header) return false;
    const std::optional<ClaimedSize> claimed =
        claimedSize(std::span(reinterpret_cast<const uint8_t*>(header->data()), header->size()));
    return claimed && claimed->width <= kPageWidthPx && claimed->height <= kPageHeightPx;
}

// Whether the heights file tells nothing of these pictures' names that the full tool would
// report: it is read or missing, and no record it holds for them is out of range.
bool heightsNeedNoWord(HeightsFile& heights, const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths)
        if (std::optional<std::string> name = toCp1252Exactly(fileName(path)))
            names.push_back(std::move(*name));
    const HeightsReading read = heights.keepRecords(names);
    if (read != HeightsReading::Read && read != HeightsReading::Missing) return false;
    for (const std::string& name : names)
        if (const std::optional<double> h = heights.lookup(name); h && !isRealHeightCm(*h))
            return false;
    return true;
}

}  // namespace

// Hand-read beside the full tool's QCommandLineParser, which this start would not afford:
// only the plain forms below, anything else is the parser's.
std::optional<DirectRun> directRunOf(int argc, const char* const* argv, bool stderrIsTerminal) {
    DirectRun run;
    if (argc == 2 &&
        (std::string_view(argv[1]) == "--version" || std::string_view(argv[1]) == "-v")) {
        run.version = true;
        return run;
    }
    bool fromGiven = false, formatGiven = false, jsonGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "-j" || arg == "--jobs" || arg == "--lang" ||
                                arg == "--format" || arg == "--from";
        if (takesValue && i + 1 == argc) return std::nullopt;
        const std::string_view value = takesValue ? argv[++i] : "";
        if (arg == "-q" || arg == "--quiet") {
            run.quiet = true;
        } else if (arg == "-j" || arg == "--jobs") {
            if (!isPlainCount(value)) return std::nullopt;
        } else if (arg == "--lang") {
            if (value != "fr" && value != "en") return std::nullopt;
            run.french = value == "fr";
        } else if (arg == "--format") {
            const auto named = std::find_if(kFormats.begin(), kFormats.end(),
                                            [&](const auto& form) { return form.first == value; });
            if (named == kFormats.end()) return std::nullopt;
            run.format = named->second;
            formatGiven = true;
        } else if (arg == "--json") {
            jsonGiven = true;
        } else if (arg == "--from") {
            if (fromGiven || value.empty() || value.starts_with('-')) return std::nullopt;
            fromGiven = true;
            run.from = value;
        } else if (arg.empty() || arg.starts_with('-')) {
            return std::nullopt;
        } else {
            run.pictures.emplace_back(arg);
        }
    }
    // --json beside --format is the parser's to refuse or allow.
    if (jsonGiven && formatGiven) return std::nullopt;
    if (jsonGiven) run.format = OutputFormat::Json;
    if (stderrIsTerminal && !run.quiet) return std::nullopt;
    if (run.pictures.empty() && !fromGiven) return std::nullopt;
    return run;
}

std::optional<int> runDirectly(const DirectRun& run, const char* xdgDataHome, const char* home) {
    if (run.version) {
        std::printf("scriptal-report %s\n", SCRIPTAL_VERSION);
        return kAllReported;
    }
    std::vector<std::string> paths = run.pictures;
    if (!run.from.empty()) {
        size_t nulLine = 0;
        int error = 0;
        if (listedPaths(run.from, paths, nulLine, error) != PiecesRead::Read || nulLine != 0)
            return std::nullopt;
    }
    if (paths.empty() || paths.size() > kMostDirectPictures || (paths.size() > 1 && !run.quiet))
        return std::nullopt;
    LocalFiles files;
    for (const std::string& path : paths)
        if (!files.exists(path)) return std::nullopt;  // a regular file
    const std::optional<std::string> heightsPath = plainHeightsFilePath(xdgDataHome, home);
    if (!heightsPath) return std::nullopt;
    HeightsFile heights(files, *heightsPath);
    if (!heightsNeedNoWord(heights, paths)) return std::nullopt;

    // The full tool's memory budget is left out: a page that fits the matrix claims less than
    // 2 MB, below any budget (half the memory usable) of a process that loads Qt.
    for (const std::string& path : paths)
        if (!claimsAFittingPage(files, path)) return std::nullopt;
    PictureOptions options;
    options.french = run.french;
    options.format = run.format;
    options.pictureFiles = &files;
    std::vector<std::string> texts;
    for (const std::string& path : paths) {
        PictureResult result;
        try {
            result = analysePictureFile(path, options, &heights);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        if (result.outcome != PictureOutcome::Report || result.prepared) return std::nullopt;
        const bool first = texts.empty();
        texts.push_back(run.format == OutputFormat::Json ? std::move(result.json)
                        : run.format == OutputFormat::Csv
                            ? (first ? csvHeader() : "") + std::move(result.csvRow)
                            : (first ? "" : "\n") + reportTerminalText(result.lines));
    }
    StandardOutput out;
    for (const std::string& text : texts)
        if (!out.write(text, run.french)) return kUnreadable;
    return kAllReported;
}

}  // namespace scriptal
