// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_tool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "analysis/analysis_options.h"
#include "analysis/heights_file.h"
#include "batch/batch_progress.h"
#include "batch/memory_budget.h"
#include "batch/picture_analysis.h"
#include "batch/run_pictures.h"
#include "batch/writer_groups.h"
#include "picture/decoding_memory.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"
#include "platform/file_system_sync.h"
#include "platform/lines.h"
#include "platform/message_catalogue.h"
#include "platform/usable_resources.h"
#include "report/report_text.h"

namespace scriptal {
namespace {

enum ExitStatus { kAllReported = 0, kNotAnalysed = 1, kUsage = 2, kUnreadable = 3 };

// The command line's paths are kept as QStrings through argumentText(), so that bytes that
// are not UTF-8 come back unchanged from argumentBytes().
struct BatchOptions {
    PictureOptions picture;
    QStringList pictures;  // as given: files and folders
    QString from;          // a file of picture paths, "-" for standard input
    bool recursive = false;
    bool quiet = false;
    QString outFile;  // "" for standard output
    QString outDir;
    int jobs = 1;
    int64_t memoryBytes = 0;  // the workers' budget
    QString writer;           // --writer: every picture one writer's
    QString groupBy;          // --group-by: a table of picture and writer
};

// A byte that is not part of valid UTF-8 stands for itself as a lone low surrogate, which
// no valid UTF-8 decodes to.
constexpr char16_t kStrayByte = 0xDC00;

// The length of the valid UTF-8 sequence at the start of `s`, 0 when there is none.
size_t utf8SequenceLength(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const size_t n = b(0) < 0x80   ? 1
                     : b(0) < 0xC2 ? 0
                     : b(0) < 0xE0 ? 2
                     : b(0) < 0xF0 ? 3
                     : b(0) < 0xF5 ? 4
                                   : 0;
    if (n == 0 || n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (n == 3 && b(0) == 0xE0 && b(1) < 0xA0) return 0;
    if (n == 3 && b(0) == 0xED && b(1) >= 0xA0) return 0;
    if (n == 4 && b(0) == 0xF0 && b(1) < 0x90) return 0;
    if (n == 4 && b(0) == 0xF4 && b(1) >= 0x90) return 0;
    return n;
}

QString argumentText(std::string_view bytes) {
    QString text;
    while (!bytes.empty()) {
        const size_t n = utf8SequenceLength(bytes);
        if (n == 0) {
            text += QChar(static_cast<char16_t>(kStrayByte + static_cast<uint8_t>(bytes[0])));
            bytes.remove_prefix(1);
        } else {
            text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(n));
            bytes.remove_prefix(n);
        }
    }
    return text;
}

std::string argumentBytes(const QString& text) {
    std::string bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= kStrayByte + 0x80 && c <= kStrayByte + 0xFF &&
            (i == 0 || !text[i - 1].isHighSurrogate())) {
            bytes += static_cast<char>(c - kStrayByte);
        } else {
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            bytes += text.mid(i, n).toStdString();
            i += n - 1;
        }
    }
    return bytes;
}

namespace fs = std::filesystem;

// The catalogue's texts that the tool writes, copied: a reference to a member would bring the
// whole catalogue, menus included, into the tool.
constexpr Bilingual kNotRegularFile = kMessages.notRegularFile;
constexpr Bilingual kMemoryFull = kMessages.memoryFull;
constexpr Bilingual kStandardOutput = kMessages.standardOutput;
constexpr Bilingual kFileNotWritten = kMessages.fileNotWritten;
constexpr Bilingual kNotRegularTarget = kMessages.notRegularTarget;
constexpr Bilingual kTooLargeForMemory = kMessages.tooLargeForMemory;
constexpr Bilingual kMemoryOption = kMessages.memoryOption;
constexpr Bilingual kTargetIsAPicture = kMessages.targetIsAPicture;
constexpr Bilingual kTargetIsAnotherReport = kMessages.targetIsAnotherReport;
constexpr Bilingual kOneDocumentOnStandardOutput = kMessages.oneDocumentOnStandardOutput;
constexpr Bilingual kBatchSummary = kMessages.batchSummary;
constexpr Bilingual kBatchSummaryWritten = kMessages.batchSummaryWritten;
constexpr Bilingual kHeightsFileUnreadable = kMessages.heightsFileUnreadable;
constexpr Bilingual kOneHeightAssumed = kMessages.oneHeightAssumed;
constexpr Bilingual kHeightsAssumed = kMessages.heightsAssumed;
constexpr Bilingual kHeightsFileTooLarge = kMessages.heightsFileTooLarge;
constexpr Bilingual kListTooLarge = kMessages.listTooLarge;
constexpr Bilingual kListUnreadable = kMessages.listUnreadable;
constexpr Bilingual kOutDirNotMade = kMessages.outDirNotMade;
constexpr Bilingual kHeightOutOfRange = kMessages.heightOutOfRange;
constexpr Bilingual kRecordOutOfRange = kMessages.recordOutOfRange;
constexpr Bilingual kListNulByte = kMessages.listNulByte;
constexpr Bilingual kWriterPages = kMessages.writerPages;
constexpr Bilingual kGroupTableColumns = kMessages.groupTableColumns;
constexpr Bilingual kGroupTableRow = kMessages.groupTableRow;
constexpr Bilingual kFolderUnreadable = kMessages.folderUnreadable;
constexpr Bilingual kNameTooLong = kMessages.nameTooLong;
constexpr Bilingual kUnreadableFile = kMessages.unreadableFile;

// A catalogue text for standard error: UTF-8.
std::string messageText(const Bilingual& text, bool french) {
    return fromCp1252(inLanguage(text, french));
}

void writeStderr(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

int usageError(const QString& text) {
    writeStderr("scriptal-report: " + shownPath(argumentBytes(text)) + "\n" +
                "Try 'scriptal-report --help'.\n");
    return kUsage;
}

// The largest list of --from read, bytes: some 2 million paths of some 128 bytes.
constexpr int64_t kMostListBytes = int64_t{256} << 20;

// The paths of --from, read as a stream: one a line, empty lines skipped. A line longer than
// any path the system opens is kept cut, still too long, so that it is told as such.
// `nulLine` receives the number of the first line that holds a NUL byte, 0 when none does.
PiecesRead listedPaths(const std::string& from, std::vector<std::string>& paths, size_t& nulLine) {
    size_t number = 0;
    LineSplitter lines(
        [&](std::string_view line) {
            ++number;
            if (nulLine == 0 && line.find('\0') != std::string_view::npos) nulLine = number;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!line.empty()) paths.emplace_back(line);
        },
        PATH_MAX);
    PiecesRead read = PiecesRead::Read;
    if (from == "-") {
        std::array<char, 1 << 16> buffer;
        int64_t total = 0;
        while (std::cin.read(buffer.data(), buffer.size()) || std::cin.gcount() > 0) {
            total += std::cin.gcount();
            if (total > kMostListBytes) return PiecesRead::TooLarge;
            lines.add({buffer.data(), static_cast<size_t>(std::cin.gcount())});
        }
        if (std::cin.bad()) return PiecesRead::Unreadable;
    } else {
        read = LocalFiles().readPieces(from, kMostListBytes,
                                       [&](std::string_view piece) { lines.add(piece); });
    }
    lines.finish();
    return read;
}

// A file of the run that cannot be read or written: nothing is done.
int fileError(const std::string& utf8) {
    writeStderr("scriptal-report: " + utf8 + "\n");
    return kUnreadable;
}

// The picture whose file is `identity`, if one is.
// The files of the run's pictures, and of its writers' pages, by identity: their paths.
using PictureFiles = std::map<FileIdentity, const std::string*>;
PictureFiles pictureFilesOf(const std::vector<Picture>& pictures) {
    PictureFiles files;
    for (const Picture& p : pictures) {
        if (p.identity) files.emplace(*p.identity, &p.path);
        for (size_t i = 0; i < p.pageIdentities.size(); ++i)
            if (p.pageIdentities[i]) files.emplace(*p.pageIdentities[i], &p.pages[i]);
    }
    return files;
}

// The path of the picture whose file `identity` is, or nullptr.
const std::string* pictureWith(const std::optional<FileIdentity>& identity,
                               const PictureFiles& pictureFiles) {
    if (!identity) return nullptr;
    const auto found = pictureFiles.find(*identity);
    return found == pictureFiles.end() ? nullptr : found->second;
}

// The extension of the files written with --out-dir.
const char* extension(OutputFormat format) {
    switch (format) {
        case OutputFormat::Json:
            return ".json";
        case OutputFormat::Pdf:
            return ".pdf";
        case OutputFormat::Html:
            return ".html";
        case OutputFormat::Svg:
            return ".svg";
        case OutputFormat::Text:
        case OutputFormat::Csv:
            break;
    }
    return ".TXT";
}

// Whether the run writes files, with -o or --out-dir, rather than standard output alone.
bool writesFiles(const BatchOptions& o) {
    return !o.outFile.isEmpty() || !o.outDir.isEmpty();
}

// The name of a picture's file in --out-dir.
std::string outputName(const Picture& picture, OutputFormat format) {
    return picture.outputStem + extension(format);
}

// The output file of a picture, "" for standard output.
std::string outputTarget(const Picture& picture, const BatchOptions& o) {
    if (!o.outFile.isEmpty()) return argumentBytes(o.outFile);
    if (o.outDir.isEmpty()) return {};
    return (fs::path(argumentBytes(o.outDir)) / outputName(picture, o.picture.format)).string();
}

// Refuses a run that would write one file twice or write over one of its pictures; nothing
// is analysed nor written then. The pictures carry the identities of their files.
int refuseOverwrites(const std::vector<Picture>& pictures, const BatchOptions& o) {
    PictureFiles pictureFiles;  // needed only for outputs that exist
    const auto findPictureFiles = [&] { pictureFiles = pictureFilesOf(pictures); };
    if (!o.outFile.isEmpty()) {
        findPictureFiles();
        if (pictureWith(identityOf(argumentBytes(o.outFile)), pictureFiles))
            return usageError("-o names one of the pictures: " + o.outFile);
        return 0;
    }
    // Each picture's output file, and what is there now: only a name the folder holds can be
    // one of the pictures, so that a new folder needs no look at each target.
    const fs::path folder = argumentBytes(o.outDir);
    std::error_code ec;
    std::unordered_set<std::string> held;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        held.insert(it->path().filename().string());
    const bool listed = !ec;
    std::vector<std::string> targets(pictures.size());
    std::vector<std::optional<FileIdentity>> there(pictures.size());
    inParallel(pictures.size(), o.jobs, [&](size_t i) {
        // A path that could not be looked at is unreadable: only JSON writes a file of it.
        if (pictures[i].error != 0 && o.picture.format != OutputFormat::Json) return;
        const std::string name = outputName(pictures[i], o.picture.format);
        targets[i] = (folder / name).string();
        if (!listed || held.contains(name)) there[i] = identityOf(targets[i]);
    });
    if (std::any_of(there.begin(), there.end(), [](const auto& t) { return t.has_value(); }))
        findPictureFiles();
    // The pictures by target, in the input order within one, so that each target is told once
    // and in the order of the targets' names.
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return targets[a] < targets[b]; });
    int status = 0;
    for (size_t first = 0, end; first < order.size(); first = end) {
        const std::string& target = targets[order[first]];
        end = first + 1;
        while (end < order.size() && targets[order[end]] == target) ++end;
        if (target.empty()) continue;  // none
        if (const std::string* picture = pictureWith(there[order[first]], pictureFiles)) {
            writeStderr("scriptal-report: " + shownPath(target) + " would replace the picture " +
                        shownPath(*picture) + "\n");
            status = kUsage;
        }
        if (end - first < 2) continue;
        std::vector<const Picture*> same;  // of distinct paths
        for (size_t k = first; k < end; ++k) {
            const Picture& p = pictures[order[k]];
            if (std::none_of(same.begin(), same.end(),
                             [&](const Picture* q) { return q->path == p.path; }))
                same.push_back(&p);
        }
        if (same.size() < 2) continue;
        std::string names;
        for (const Picture* p : same) names += (names.empty() ? "" : ", ") + shownPath(p->path);
        writeStderr("scriptal-report: " + names + " would all be written to " + shownPath(target) +
                    "\n");
        status = kUsage;
    }
    return status;
}

// What the writer does with one picture, in the input order, prepared by the worker that
// analysed it: the writer only prints, writes the file if no worker has, and counts, so that
// it keeps up with every worker.
struct Delivery {
    PictureOutcome outcome = PictureOutcome::Unreadable;
    HeightSource heightSource = HeightSource::Default;
    std::string target;                  // the file its output goes to, "" for none
    std::string fileBytes;               // what goes into `target`, until it is written
    bool toWrite = false;                // `target` is still to be written
    bool written = true;                 // false when `target` could not be written
    std::string messages;                // for standard error, UTF-8
    std::optional<std::string> printed;  // for standard output
    std::string csvRow;                  // for the table of -o FILE
    bool preparedPageSaved = true;       // false when --save-prepared could not write it
    bool pagesRead = true;               // false when a writer's page could not be read
};

// What a waiting result holds in memory, bytes.
size_t deliveryBytes(const Delivery& d) {
    return sizeof(Delivery) + d.fileBytes.size() + d.messages.size() +
           (d.printed ? d.printed->size() : 0) + d.csvRow.size();
}

// MB of `bytes`, rounded up or down.
int64_t megabytes(int64_t bytes, bool up) {
    return (bytes + (up ? (int64_t{1} << 20) - 1 : 0)) >> 20;
}

// Analyses a picture file once the memory its decoding claims is free in the budget; one that
// could never fit is not read.
PictureResult analyseInBudget(const Picture& picture, const BatchOptions& o,
                              const HeightsFile& heights, MemoryBudget& budget) {
    const LocalFiles files;
    const std::optional<std::string> start = files.readStart(picture.path, kClaimedSizeBytes);
    const int64_t needed =
        start ? decodingBytes(
                    std::span(reinterpret_cast<const uint8_t*>(start->data()), start->size()),
                    files.length(picture.path).value_or(0))
              : 0;
    const std::optional<MemoryBudget::Share> share = budget.take(needed);
    if (!share)
        return unreadablePicture(
            picture.path,
            toCp1252(QString::fromStdString(messageText(kTooLargeForMemory, o.picture.french))
                         .arg(megabytes(needed, true))
                         .arg(megabytes(budget.bytes(), false))
                         .toStdString()),
            o.picture);
    return analysePictureFile(picture.path, o.picture, &heights, picture.outputStem);
}

// What is told of a picture whose path could not be looked at or listed.
const Bilingual& pathErrorText(const Picture& picture) {
    if (picture.error == ENAMETOOLONG) return kNameTooLong;
    std::error_code ec;
    return fs::is_directory(picture.path, ec) ? kFolderUnreadable : kUnreadableFile;
}

// Analyses one picture and prepares what the writer will print and the file it will write.
// `first`: the run's first picture, which standard output's text and CSV begin with.
Delivery analyse(const Picture& picture, bool first, const BatchOptions& o,
                 const HeightsFile& heights, MemoryBudget& budget) {
    PictureResult r;
    std::optional<WriterResult> writer;
    try {
        if (!picture.pages.empty()) {
            writer = analyseWriterPages(picture.path, picture.pages, o.picture, &heights);
            r = std::move(writer->writer);
        } else if (picture.error != 0)
            r = unreadablePicture(picture.path,
                                  inLanguage(pathErrorText(picture), o.picture.french), o.picture);
        else if (picture.regular)
            r = analyseInBudget(picture, o, heights, budget);
        else
            r = unreadablePicture(picture.path, inLanguage(kNotRegularFile, o.picture.french),
                                  o.picture);
    } catch (const std::bad_alloc&) {
        r = unreadablePicture(picture.path, inLanguage(kMemoryFull, o.picture.french), o.picture);
    }
    const OutputFormat format = o.picture.format;
    Delivery d;
    d.outcome = r.outcome;
    d.heightSource = r.heightSource;
    // A writer's pages tell their own reasons.
    if (r.outcome != PictureOutcome::Report && !o.quiet)
        d.messages = shownPath(r.path) + ": " + fromCp1252(r.message) +
                     (r.reason.empty() || writer ? "" : " " + fromCp1252(r.reason)) + "\n";
    if (!r.preparedPageFailure.empty()) {
        d.messages += "scriptal-report: " + r.preparedPageFailure + "\n";
        d.preparedPageSaved = false;
    }
    if (writer) {
        // Each page that gave no report is told, and one that could not be read fails the run.
        for (const PictureResult& page : writer->pages) {
            if (!page.preparedPageFailure.empty()) {
                d.messages += "scriptal-report: " + page.preparedPageFailure + "\n";
                d.preparedPageSaved = false;
            }
            if (page.outcome == PictureOutcome::Unreadable) d.pagesRead = false;
            if (page.outcome != PictureOutcome::Report && !o.quiet)
                d.messages += shownPath(page.path) + ": " + fromCp1252(page.message) +
                              (page.reason.empty() ? "" : " " + fromCp1252(page.reason)) + "\n";
        }
        if (r.outcome == PictureOutcome::Report) {
            const int lines = writer->linesReported;
            r.lines.insert(
                r.lines.begin(),
                {toCp1252(QString::fromStdString(messageText(kWriterPages, o.picture.french))
                              .arg(QString::fromStdString(fromCp1252(r.name)))
                              .arg(writer->pages.size())
                              .arg(writer->pagesReported)
                              .arg(lines)
                              .toStdString()),
                 " "});
        }
    }
    if (format == OutputFormat::Csv) {
        // One table, written in order: into -o FILE at the end, or on standard output.
        if (!o.outFile.isEmpty())
            d.csvRow = std::move(r.csvRow);
        else
            d.printed = first ? csvHeader() + r.csvRow : std::move(r.csvRow);
        return d;
    }
    // Only JSON describes a run without a report.
    if (r.outcome != PictureOutcome::Report && format != OutputFormat::Json) return d;
    d.target = outputTarget(picture, o);
    if (!d.target.empty()) {
        d.fileBytes = format == OutputFormat::Json ? std::move(r.json)
                      : isDesignedFormat(format)   ? std::move(r.document)
                                                   : reportFileBytes(r.lines);
        d.toWrite = true;
        return d;
    }
    if (isDesignedFormat(format)) {
        d.printed = std::move(r.document);
    } else {
        d.printed = format == OutputFormat::Json ? std::move(r.json) : reportTerminalText(r.lines);
        if (!first && format == OutputFormat::Text) d.printed->insert(0, "\n");
    }
    return d;
}

// Writes a delivery's file, whose bytes it then lets go, and tells a failure in its messages.
// The files of a run by identity, not by the names' bytes: its pictures', and those its writes
// named, so that on a folder that folds letter case no report replaces a picture, nor another
// picture's report. Of two reports whose names lead to one file the earlier picture's is kept,
// as one worker would keep it, whichever is written first.
class RunFiles : public TargetGuard {
  public:
    RunFiles(const std::vector<Picture>& pictures, const BatchOptions& o)
        : pictures_(pictureFilesOf(pictures)) {
        if (o.outDir.isEmpty()) return;
        for (size_t i = 0; i < pictures.size(); ++i)
            order_.emplace(outputTarget(pictures[i], o), i);
    }
    void naming(const std::string& path, FileIdentity written) override {
        std::lock_guard lock(mutex_);
        named_[written] = path;
    }
    bool mayReplace(const std::string& path, FileIdentity existing) override {
        std::lock_guard lock(mutex_);
        if (const auto p = pictures_.find(existing); p != pictures_.end()) {
            refusals_[path] = {*p->second, true};
            return false;
        }
        const auto named = named_.find(existing);
        if (named == named_.end()) return true;
        if (named->second != path && rank(path) > rank(named->second)) {
            refusals_[path] = {named->second, false};
            return false;
        }
        // A later picture's report, not yet delivered, is told when it is.
        if (named->second != path) displaced_[named->second] = path;
        named_.erase(named);  // replaced: its inode may come back as another file
        return true;
    }
    // Why the write for `path` was refused, for standard error.
    std::string refusal(const std::string& path, bool french) {
        std::lock_guard lock(mutex_);
        const auto& [other, picture] = refusals_[path];
        return refusalText(path, other, picture, french);
    }
    // Why the report written for `path` is not there, when an earlier picture's report took its
    // file since.
    std::optional<std::string> displacement(const std::string& path, bool french) {
        std::lock_guard lock(mutex_);
        const auto by = displaced_.find(path);
        if (by == displaced_.end()) return std::nullopt;
        return refusalText(path, by->second, false, french);
    }

  private:
    static std::string refusalText(const std::string& path, const std::string& other, bool picture,
                                   bool french) {
        return QString::fromStdString(
                   messageText(picture ? kTargetIsAPicture : kTargetIsAnotherReport, french))
            .arg(QString::fromStdString(path), QString::fromStdString(other))
            .toStdString();
    }
    // The first picture whose report `target` is.
    size_t rank(const std::string& target) const {
        const auto found = order_.find(target);
        return found == order_.end() ? SIZE_MAX : found->second;
    }

    PictureFiles pictures_;
    std::unordered_map<std::string, size_t> order_;  // filled once, then only read
    std::mutex mutex_;
    std::map<FileIdentity, std::string> named_;  // the files written, by the names they took
    std::map<std::string, std::pair<std::string, bool>> refusals_;  // the file found, a picture?
    std::map<std::string, std::string> displaced_;  // a report's name, the earlier one's
};

// Only -o writes in place what is no regular file (-o /dev/null): in --out-dir a link, a FIFO or
// a device under a picture's name is left alone.
void writeFile(Delivery& d, LocalFiles& files, RunFiles& runFiles, const BatchOptions& o) {
    const WriteResult result =
        o.outDir.isEmpty()
            ? (files.replace(d.target, d.fileBytes) ? WriteResult::Written : WriteResult::Failed)
            : files.replaceRegular(d.target, d.fileBytes, &runFiles);
    d.written = result == WriteResult::Written;
    std::string().swap(d.fileBytes);
    if (d.written || o.quiet) return;
    const bool french = o.picture.french;
    d.messages += "scriptal-report: " +
                  (result == WriteResult::Refused
                       ? runFiles.refusal(d.target, french)
                       : shownPath(d.target) + ": " +
                             messageText(result == WriteResult::NotRegularFile ? kNotRegularTarget
                                                                               : kFileNotWritten,
                                         french)) +
                  "\n";
}

// Standard output, which a run stops writing at its first failure.
class StandardOutput {
  public:
    // False when the text could not be written; a reader that closed the pipe is not told.
    bool write(const std::string& text, bool french) {
        if (failed_) return false;
        if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
            std::fflush(stdout) == 0)
            return true;
        failed_ = true;
        if (errno != EPIPE)
            writeStderr("scriptal-report: " + messageText(kStandardOutput, french) + ": " +
                        messageText(kFileNotWritten, french) + "\n");
        return false;
    }
    bool failed() const { return failed_; }

  private:
    bool failed_ = false;
};

// Prints one picture's messages and its output in the input order; false when its output
// could not be written. CSV rows of -o FILE go to `table`.
bool deliver(const Delivery& d, StandardOutput& out, bool french, std::string* table) {
    writeStderr(d.messages);
    if (!d.written) return false;
    if (table) *table += d.csvRow;
    return (!d.printed || out.write(*d.printed, french)) && d.preparedPageSaved && d.pagesRead;
}

// The full help: the options, the output forms and the exit statuses.
constexpr const char* kHelpDetails = R"(
Output forms (--format):
  text  the report, as UTF-8 with LF on standard output, as the desktop's text file
        (Windows-1252, CR LF) with -o or --out-dir (NAME.TXT).
  json  one JSON object per picture, on one line (NAME.json with --out-dir).
  csv   one table of one row per picture after a header row, UTF-8, CR LF, RFC 4180
        quoting, to standard output or to -o FILE.
  pdf   the designed report: title block, the page with its lines, the chart, the
        report's sections and marks (NAME.pdf with --out-dir; A4, or Letter in a
        locale that measures in inches).
  html  the designed report as one self-contained file (NAME.html).
  svg   the chart alone: the variables' classes and the profiles' marks (NAME.svg).
  pdf, html and svg make one document a picture: several pictures need --out-dir.

A folder given as a picture means the pictures in it (.bmp, .pcx, .png, .jpg, .jpeg, .tif,
.tiff, .gif, .webp), sorted by name; with -r those of its subfolders too, their output names
keeping the relative path with "/" turned into "_". A folder that cannot be read, given or met
with -r, is named on standard error, as a path too long for the system: exit status 3.

A picture is unreadable when it is damaged or truncated, when its header claims more than
10,000 pixels for each byte of the file, when it is a JPEG of more than 300 scans, or when it
has more than 32,767 pixels on a side or 100 million pixels.

In --out-dir only a regular file or nothing may stand under a report's name: a link, a FIFO
or a device there fails its picture, untouched. -o writes such a file in place (-o /dev/null).
On a folder that folds letter case, a report never replaces the file of a picture or of another
report of the run found under its name in another case: it fails, by the file's identity.

The analyses share --memory: a picture whose decoding would pass it, by the pixels its header
claims, waits; one that could never fit is too large for the memory available (exit 3).

Exit status: 0 every picture reported; 1 one was rejected or impossible to analyse; 2 a usage
error (a --height outside 0.1 to 1000 cm, a --from line holding a NUL byte among them); 3 a
file could not be read or written (this wins over 1): a picture, a folder, a report, the --from
list, the --out-dir folder that could not be made, or a heights file past 64 MiB or a --from
list past 256 MiB, which are not read; or a picture was too large for the memory available.
)";

// The height typed on the command line, in cm: a number of kLowestRealHeightCm to
// kHighestRealHeightCm, with a decimal point or a decimal comma.
std::optional<double> heightOption(QString text) {
    text.replace(',', '.');
    bool ok = false;
    const double h = text.trimmed().toDouble(&ok);
    if (!ok || !isRealHeightCm(h)) return std::nullopt;
    return h;
}

std::optional<OutputFormat> formatNamed(const QString& name) {
    static const std::map<QString, OutputFormat> kFormats = {
        {"text", OutputFormat::Text}, {"json", OutputFormat::Json}, {"csv", OutputFormat::Csv},
        {"pdf", OutputFormat::Pdf},   {"html", OutputFormat::Html}, {"svg", OutputFormat::Svg}};
    const auto found = kFormats.find(name);
    if (found == kFormats.end()) return std::nullopt;
    return found->second;
}

void quietRuntimeDir(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("QStandardPaths: XDG_RUNTIME_DIR")) return;
    writeStderr(qFormatLogMessage(type, context, message).toStdString() + "\n");
}

// Whether the command line asks for a designed form, which draws text and so needs a
// QGuiApplication; read before the application exists, as parse() reads it after.
bool asksDesignedFormat(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        std::string_view value;
        if (arg == "--format" && i + 1 < argc)
            value = argv[i + 1];
        else if (arg.starts_with("--format="))
            value = arg.substr(9);
        if (value == "pdf" || value == "html" || value == "svg") return true;
    }
    return false;
}

// The most workers a CPU the process may use gets: some wait for the file system.
constexpr int kJobsPerCpu = 4;

int parse(const QStringList& args, BatchOptions& o) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Writes the graphological report of each handwritten picture (BMP, PCX, PNG, JPEG, TIFF,\n"
        "GIF or WebP; of an animation or a multi-page file, the first picture).");
    // Qt's --help-all would speak of its own options, which the tool has none of.
    const QCommandLineOption help(QStringList{"?", "h", "help"}, "Show the options and exit.");
    const QCommandLineOption helpAll(
        "help-all", "Show the options, the output forms and the exit statuses, and exit.");
    p.addOptions({help, helpAll});
    p.addVersionOption();
    const QCommandLineOption lang("lang", "Report language: fr or en (default en).", "fr|en", "en");
    const QCommandLineOption height(
        "height",
        "Real height of the pictures in cm, 0.1 to 1000 (default: the heights file, else the "
        "scan's resolution, else 5).",
        "CM");
    const QCommandLineOption margins("margins", "Interpret the margins (default).");
    const QCommandLineOption noMargins("no-margins", "Do not interpret the margins.");
    const QCommandLineOption direction("direction", "Interpret the line direction (default).");
    const QCommandLineOption noDirection("no-direction", "Do not interpret the line direction.");
    const QCommandLineOption clean("clean", "Remove isolated pixels before the analysis.");
    const QCommandLineOption out(
        QStringList{"o", "output"},
        "Write the report of the one picture to FILE (- for standard output; "
        "with --format csv, the table).",
        "FILE");
    const QCommandLineOption outDir(
        "out-dir", "Write one NAME.TXT per picture into DIR, made when missing.", "DIR");
    const QCommandLineOption json("json", "Describe each run as JSON instead of the report.");
    const QCommandLineOption jobs(
        QStringList{"j", "jobs"},
        "Pictures analysed in parallel (default: the CPUs the run may use; at most 4 a CPU).", "N");
    const QCommandLineOption memory(
        "memory",
        "Memory the analyses share, MB (default: half of what the run may use); a picture that "
        "would pass it waits.",
        "MB");
    const QCommandLineOption format(
        "format", "Output form: text, json, csv, pdf, html or svg (default text).",
        "text|json|csv|pdf|html|svg", "text");
    const QCommandLineOption recursive(QStringList{"r", "recursive"},
                                       "Folders given: their subfolders' pictures too.");
    const QCommandLineOption from("from", "Read picture paths from FILE, one a line (- for stdin).",
                                  "FILE");
    const QCommandLineOption quiet(QStringList{"q", "quiet"},
                                   "No progress, no message per picture, no summary.");
    const QCommandLineOption writer(
        "writer",
        "Count every picture given into one report, of the writer NAME (its pages' lines, "
        "measurements and marks together).",
        "NAME");
    const QCommandLineOption groupBy(
        "group-by",
        "Read the pictures from FILE, a CSV table with columns picture and writer, and give "
        "one report per writer.",
        "FILE");
    const QCommandLineOption savePrepared(
        "save-prepared",
        "Write each page prepared for the analysis (a scan or photo brought to the writing's "
        "scale, 1-bit) into DIR as NAME.prepared.png, made when missing.",
        "DIR");
    p.addOptions(
        {lang, height, margins, noMargins, direction, noDirection, clean, out, outDir, json, jobs});
    p.addOptions({format, recursive, from, quiet, memory, savePrepared, writer, groupBy});
    p.addPositionalArgument(
        "PICTURE", "BMP, PCX, PNG, JPEG, TIFF, GIF or WebP pictures of handwriting, or folders.",
        "PICTURE...");
    if (!p.parse(args)) return usageError(p.errorText());
    if (p.isSet(help) || p.isSet(helpAll)) {
        std::string text = p.helpText().toStdString();
        if (p.isSet(helpAll)) text += kHelpDetails;
        std::fwrite(text.data(), 1, text.size(), stdout);
        return -1;
    }
    if (p.isSet("version")) {
        std::printf("scriptal-report %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return -1;
    }
    const QString l = p.value(lang);
    if (l != "fr" && l != "en") return usageError("--lang takes fr or en");
    o.picture.french = l == "fr";
    if (p.isSet(height)) {
        o.picture.height = heightOption(p.value(height));
        if (!o.picture.height)
            return usageError(
                QString::fromStdString(messageText(kHeightOutOfRange, o.picture.french))
                    .arg(p.value(height)));
    }
    if (p.isSet(margins) && p.isSet(noMargins))
        return usageError("--margins and --no-margins exclude each other");
    if (p.isSet(direction) && p.isSet(noDirection))
        return usageError("--direction and --no-direction exclude each other");
    o.picture.options.interpretMargins = p.isSet(noMargins) ? 0 : 1;
    o.picture.options.interpretDirection = p.isSet(noDirection) ? 0 : 1;
    o.picture.options.removeIsolatedPixels = p.isSet(clean) ? 1 : 0;
    const QString f = p.value(format);
    const std::optional<OutputFormat> named = formatNamed(f);
    if (!named) return usageError("--format takes text, json, csv, pdf, html or svg");
    if (p.isSet(json) && p.isSet(format) && f != "json")
        return usageError("--json and --format " + f + " exclude each other");
    o.picture.format = p.isSet(json) ? OutputFormat::Json : *named;
    o.recursive = p.isSet(recursive);
    o.quiet = p.isSet(quiet);
    o.from = p.value(from);
    o.pictures = p.positionalArguments();
    o.writer = p.value(writer);
    o.groupBy = p.value(groupBy);
    if (p.isSet(writer) && o.writer.isEmpty()) return usageError("--writer takes a name");
    if (p.isSet(writer) && p.isSet(groupBy))
        return usageError("--writer and --group-by exclude each other");
    if (p.isSet(groupBy) && (!o.pictures.isEmpty() || !o.from.isEmpty()))
        return usageError("--group-by names the pictures itself: give no picture nor --from");
    if (o.pictures.isEmpty() && o.from.isEmpty() && o.groupBy.isEmpty())
        return usageError("no picture given");
    o.outFile = p.value(out);
    if (o.outFile == "-") o.outFile.clear();
    o.outDir = p.value(outDir);
    if (p.isSet(savePrepared)) {
        o.picture.savePreparedFolder = argumentBytes(p.value(savePrepared));
        std::error_code ec;
        fs::create_directories(o.picture.savePreparedFolder, ec);
        if (!fs::is_directory(o.picture.savePreparedFolder, ec))
            return usageError("--save-prepared: not a directory, nor could it be made: " +
                              p.value(savePrepared));
    }
    if (!o.outFile.isEmpty() && !o.outDir.isEmpty())
        return usageError("-o and --out-dir exclude each other");
    if (o.picture.format == OutputFormat::Csv && !o.outDir.isEmpty())
        return usageError("--format csv writes one table: to standard output or -o FILE");
    // The analyses are bound by the processors: more workers than a few a CPU only add threads
    // to wake.
    const int cpus = usableCpus();
    o.jobs = cpus;
    if (p.isSet(jobs)) {
        bool ok = false;
        o.jobs = p.value(jobs).toInt(&ok);
        if (!ok || o.jobs < 1) return usageError("-j takes a positive number");
        o.jobs = std::min(o.jobs, kJobsPerCpu * cpus);
    }
    // Half: the rest is the run's own (threads, results waiting, the libraries) and others'.
    o.memoryBytes = static_cast<int64_t>(std::min<uint64_t>(usableMemory() / 2, INT64_MAX));
    if (p.isSet(memory)) {
        bool ok = false;
        const qlonglong mb = p.value(memory).toLongLong(&ok);
        if (!ok || mb < 1 || mb > (INT64_MAX >> 20))
            return usageError(QString::fromStdString(messageText(kMemoryOption, o.picture.french)));
        o.memoryBytes = mb << 20;
    }
    return 0;
}

// The pictures of the run, checked before any work; 0, or the exit status of a refused run.
int gatherPictures(BatchOptions& o, std::vector<Picture>& pictures) {
    std::vector<std::string> given;
    for (const QString& picture : o.pictures) given.push_back(argumentBytes(picture));
    if (!o.from.isEmpty()) {
        size_t nulLine = 0;
        const PiecesRead read = listedPaths(argumentBytes(o.from), given, nulLine);
        const std::string list = "--from " + shownPath(argumentBytes(o.from)) + ": ";
        if (read == PiecesRead::TooLarge)
            return fileError(list +
                             QString::fromStdString(messageText(kListTooLarge, o.picture.french))
                                 .arg(kMostListBytes >> 20)
                                 .toStdString());
        if (read != PiecesRead::Read)
            return fileError(list + messageText(kListUnreadable, o.picture.french));
        // A path cannot hold a NUL byte: the system would open a shorter one.
        if (nulLine != 0)
            return usageError(
                QString::fromStdString(list + messageText(kListNulByte, o.picture.french))
                    .arg(nulLine));
    }
    if (!o.groupBy.isEmpty()) {
        const std::string table = argumentBytes(o.groupBy);
        const std::string named = "--group-by " + shownPath(table) + ": ";
        GroupTableError error = GroupTableError::None;
        size_t badRow = 0;
        const auto rows = readGroupTable(table, error, badRow);
        if (error == GroupTableError::Unreadable)
            return fileError(named + messageText(kListUnreadable, o.picture.french));
        if (error == GroupTableError::NoColumns)
            return usageError(
                QString::fromStdString(named + messageText(kGroupTableColumns, o.picture.french)));
        if (error == GroupTableError::BadRow)
            return usageError(
                QString::fromStdString(named + messageText(kGroupTableRow, o.picture.french))
                    .arg(badRow));
        pictures = writersOf(*rows);
        if (pictures.empty()) return usageError("no picture given");
        // Identities only to check what the run writes.
        if (writesFiles(o))
            for (Picture& writer : pictures)
                for (const std::string& page : writer.pages)
                    writer.pageIdentities.push_back(identityOf(page));
    } else {
        // Identities only to check what the run writes.
        pictures = runPictures(std::move(given), o.recursive, writesFiles(o), o.jobs);
        if (pictures.empty()) return usageError("no picture given");
        if (!o.writer.isEmpty()) {
            std::vector<std::string> pages;
            std::vector<std::optional<FileIdentity>> identities;
            for (Picture& page : pictures) {
                pages.push_back(std::move(page.path));
                identities.push_back(page.identity);
            }
            pictures = {writerOf(argumentBytes(o.writer), std::move(pages))};
            pictures.front().pageIdentities = std::move(identities);
        }
    }
    if (!o.outFile.isEmpty() && o.picture.format != OutputFormat::Csv && pictures.size() != 1)
        return usageError("-o takes exactly one picture");
    // Documents back to back are no document: a viewer shows the last, the XML is invalid.
    if (isDesignedFormat(o.picture.format) && !writesFiles(o) && pictures.size() > 1)
        return usageError(
            QString::fromStdString(messageText(kOneDocumentOnStandardOutput, o.picture.french))
                .arg(QString(extension(o.picture.format) + 1)));
    if (writesFiles(o))
        if (const int status = refuseOverwrites(pictures, o); status != 0) return status;
    if (!o.outDir.isEmpty()) {
        const std::string dir = argumentBytes(o.outDir);
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec))
            return fileError("--out-dir " + shownPath(dir) + ": " +
                             messageText(kOutDirNotMade, o.picture.french));
    }
    return 0;
}

// The closing line; with `heightsAssumed` pictures analysed at 5 cm, it says how many. A run
// that writes files says how many it wrote (`filesWritten`), which a failed write leaves below
// the pictures reported.
std::string summaryText(const std::array<int, 4>& outcomes, int total, double seconds,
                        int heightsAssumed, std::optional<int> filesWritten, bool french) {
    QString text = QString::fromStdString(
        messageText(filesWritten ? kBatchSummaryWritten : kBatchSummary, french));
    QString time = QString::number(seconds, 'f', 1);
    if (french) time.replace('.', ',');
    text = text.arg(total).arg(outcomes[0]);
    if (filesWritten) text = text.arg(*filesWritten);
    text = text.arg(outcomes[1]).arg(outcomes[2]).arg(outcomes[3]).arg(time);
    if (heightsAssumed == 1)
        text += " " + QString::fromStdString(messageText(kOneHeightAssumed, french));
    else if (heightsAssumed > 1)
        text +=
            " " + QString::fromStdString(messageText(kHeightsAssumed, french)).arg(heightsAssumed);
    return "scriptal-report: " + text.toStdString() + "\n";
}

// The most the results waiting for their turn may hold, bytes: some hundred text reports or a
// few dozen designed ones, so that a slow picture or a slow reader of the output holds up the
// workers before the memory grows with the run.
constexpr size_t kMostWaitingBytes = size_t{8} << 20;
// Results the writer takes at one wake-up, at most: a few ms of 1-bit pages.
constexpr size_t kResultsPerWakeUp = 16;

}  // namespace

int runBatchTool(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // The designed forms draw with fonts, which need a QGuiApplication: on the offscreen
    // platform, unless one is chosen, so that no display is needed.
    std::unique_ptr<QCoreApplication> app;
    if (asksDesignedFormat(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt would warn of a missing runtime folder, which the tool never uses.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qInstallMessageHandler(quietRuntimeDir);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("scriptal");
    QCoreApplication::setApplicationVersion(SCRIPTAL_VERSION);

    // The arguments as given: QCoreApplication's would turn bytes that are not UTF-8 into
    // replacement characters, and those paths could not be opened.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << argumentText(argv[i]);
    BatchOptions o;
    if (const int status = parse(arguments, o); status != 0)
        return status < 0 ? kAllReported : status;
    std::vector<Picture> pictures;
    if (const int status = gatherPictures(o, pictures); status != 0) return status;
    const bool french = o.picture.french;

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
    // Read once for the whole run, and only when a picture may need it.
    if (!o.picture.height) {
        // A name that Windows-1252 cannot spell has no record: the file holds no such name.
        std::vector<std::optional<std::string>> spelt(pictures.size());
        inParallel(pictures.size(), o.jobs,
                   [&](size_t i) { spelt[i] = toCp1252Exactly(fileName(pictures[i].path)); });
        std::vector<std::string> names;
        for (std::optional<std::string>& name : spelt)
            if (name) names.push_back(std::move(*name));
        const HeightsReading read = heights.keepRecords(names);
        // Every result would change: the run stops before any work.
        if (read == HeightsReading::TooLarge)
            return fileError(shownPath(heights.path()) + ": " +
                             QString::fromStdString(messageText(kHeightsFileTooLarge, french))
                                 .arg(kMostHeightsFileBytes >> 20)
                                 .toStdString());
        // Every result changes too, so it is told even with -q.
        if (read == HeightsReading::Unreadable)
            writeStderr("scriptal-report: " + shownPath(heights.path()) + ": " +
                        messageText(kHeightsFileUnreadable, french) + "\n");
        // A record out of range counts as none; each is told once, in the input order.
        std::unordered_set<std::string_view> told;
        for (const std::string& name : names) {
            const std::optional<double> h = heights.lookup(name);
            if (!h || isRealHeightCm(*h) || !told.insert(name).second) continue;
            writeStderr("scriptal-report: " + shownPath(heights.path()) + ": " +
                        QString::fromStdString(messageText(kRecordOutOfRange, french))
                            .arg(QString::fromStdString(shownPath(fromCp1252(name))),
                                 QString::number(*h, 'g', 6))
                            .toStdString() +
                        "\n");
        }
    }
    const int total = static_cast<int>(pictures.size());
    const int workers = std::min(o.jobs, total);
    // Results wait here until every earlier picture has been delivered, so the output keeps
    // the input order. A worker takes the next picture while the waiting results hold less
    // than kMostWaitingBytes, and always the one the writer awaits: a worker held up on one
    // picture does not stop the others.
    // The files are written in the input order by the writer, and by the workers when there
    // is no picture they may take: a new file may wait for the file system's locks and reads,
    // which then hold up no worker, and few threads contend for the folder.
    std::mutex mutex;
    std::condition_variable frontReady;           // the writer's: the result it awaits is there
    std::condition_variable workReady;            // the workers': a picture or a file to take
    std::deque<std::optional<Delivery>> pending;  // results from `written` on
    size_t waitingBytes = 0;                      // of the results in `pending`
    int next = 0;                                 // the next picture to analyse
    int nextFile = 0;                             // the next result whose file is to be written
    int written = 0;                              // the results delivered
    // The result whose file is the next to write, when it is there (mutex held).
    const auto fileToWrite = [&]() -> Delivery* {
        const size_t slot = static_cast<size_t>(nextFile - written);
        if (nextFile >= total || slot >= pending.size() || !pending[slot]) return nullptr;
        return &*pending[slot];
    };
    // Takes that result and writes its file if it has one (mutex held on entry and exit).
    const auto writeNextFile = [&](std::unique_lock<std::mutex>& lock, Delivery& d) {
        const int index = nextFile++;
        if (fileToWrite()) workReady.notify_one();
        if (!d.toWrite) return;
        const size_t before = deliveryBytes(d);
        lock.unlock();
        writeFile(d, files, runFiles, o);
        lock.lock();
        d.toWrite = false;
        waitingBytes = waitingBytes - before + deliveryBytes(d);
        workReady.notify_one();  // room was made
        if (index == written) frontReady.notify_one();
    };

    // The writer is woken for kResultsPerWakeUp results in a row, for the run's last pictures,
    // and when a worker is about to wait or end: one wake-up a batch, not one a picture.
    const auto wakeWriter = [&] {
        if (!pending.empty() && pending.front()) frontReady.notify_one();
    };
    const auto readyInARow = [&] {
        size_t n = 0;
        while (n < pending.size() && n < kResultsPerWakeUp && pending[n]) ++n;
        return n;
    };
    auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            bool analyses = false;
            Delivery* file = nullptr;
            const auto canGoOn = [&] {
                analyses = next < total && (next == written || waitingBytes < kMostWaitingBytes);
                return analyses || (file = fileToWrite()) != nullptr || next >= total;
            };
            if (!canGoOn()) {
                wakeWriter();
                workReady.wait(lock, canGoOn);
            }
            if (file) {
                writeNextFile(lock, *file);
                continue;
            }
            if (!analyses) {  // every picture is taken, and no file is there to write
                wakeWriter();
                return;
            }
            const int index = next++;
            lock.unlock();
            Delivery r = analyse(pictures[index], index == 0, o, heights, budget);
            lock.lock();
            const size_t slot = static_cast<size_t>(index - written);
            if (pending.size() <= slot) pending.resize(slot + 1);
            waitingBytes += deliveryBytes(r);
            pending[slot] = std::move(r);
            // Only the result awaited lets the writer, or a worker with no picture, go on.
            if (next >= total || readyInARow() >= kResultsPerWakeUp) wakeWriter();
            if (index == nextFile) workReady.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < workers; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: fewer workers
        }
    }
    // Without any worker this thread analyses each picture before delivering it.
    const bool alone = pool.empty();

    // The picture awaited, on a terminal only; erased before anything else is written.
    BatchProgress progress(o.quiet ? nullptr : stderr);
    StandardOutput out;
    // The CSV table of -o FILE, written once the run is over.
    std::string table;
    const bool tableToFile = o.picture.format == OutputFormat::Csv && !o.outFile.isEmpty();
    std::array<int, 4> outcomes{};  // reported, rejected, impossible, unreadable
    int heightsAssumed = 0;         // pictures analysed at 5 cm for want of a known height
    int status = kAllReported;
    int filesWritten = 0;
    while (written < total) {
        progress.show(written + 1, total, shownPath(pictures[written].path));
        Delivery r;
        if (alone) {
            r = analyse(pictures[written], written == 0, o, heights, budget);
            if (r.toWrite) writeFile(r, files, runFiles, o);
            ++written;
        } else {
            std::unique_lock lock(mutex);
            // The writer writes the file it awaits itself when no worker has taken it.
            frontReady.wait(lock, [&] {
                return !pending.empty() && pending.front() &&
                       (!pending.front()->toWrite || nextFile == written);
            });
            if (nextFile == written) writeNextFile(lock, *pending.front());
            waitingBytes -= deliveryBytes(*pending.front());
            r = std::move(*pending.front());
            pending.pop_front();
            ++written;
        }
        workReady.notify_all();
        progress.clear();
        if (r.written && !r.target.empty() && !o.outDir.isEmpty()) {
            if (const auto displaced = runFiles.displacement(r.target, french)) {
                r.written = false;
                if (!o.quiet) r.messages += "scriptal-report: " + *displaced + "\n";
            }
        }
        const bool ok = deliver(r, out, french, tableToFile ? &table : nullptr);
        if (!r.target.empty() && r.written) {
            ++filesWritten;
            outSync->fileWritten();
        }
        const PictureOutcome outcome = r.outcome;
        ++outcomes[static_cast<size_t>(outcome)];
        heightsAssumed +=
            outcome != PictureOutcome::Unreadable && r.heightSource == HeightSource::Default;
        if (outcome == PictureOutcome::Unreadable || !ok)
            status = kUnreadable;
        else if (outcome != PictureOutcome::Report && status == kAllReported)
            status = kNotAnalysed;
        if (out.failed()) {
            // Nothing more can go out: the workers take no other picture, nor another file.
            std::lock_guard lock(mutex);
            next = nextFile = total;
            workReady.notify_all();
            break;
        }
    }
    for (auto& t : pool) t.join();
    if (tableToFile && !out.failed() &&
        !files.replace(argumentBytes(o.outFile), csvHeader() + table)) {
        writeStderr("scriptal-report: " + shownPath(argumentBytes(o.outFile)) + ": " +
                    messageText(kFileNotWritten, french) + "\n");
        status = kUnreadable;
    } else if (tableToFile && !out.failed()) {
        ++filesWritten;
    }
    // The files are on the disk before the run says it succeeded; if the system cannot tell,
    // none is known written.
    if (filesWritten > 0 && !outSync->finish()) {
        writeStderr(
            "scriptal-report: " + (outFolder.empty() ? std::string(".") : shownPath(outFolder)) +
            ": " + messageText(kFileNotWritten, french) + "\n");
        status = kUnreadable;
        filesWritten = 0;
    }
    if (!o.quiet && total > 1 && !out.failed()) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        writeStderr(summaryText(outcomes, total, seconds, heightsAssumed,
                                writesFiles(o) ? std::optional(filesWritten) : std::nullopt,
                                french));
    }
    return status;
}

}  // namespace scriptal
