// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/delivery.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <string_view>
#include <system_error>

#include "batch/output_names.h"
#include "batch/tool_messages.h"
#include "picture/decoding_memory.h"
#include "platform/cp1252.h"
#include "report/report_text.h"

namespace scriptal {
namespace {

// Copies: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kNotRegularFile = kMessages.notRegularFile;
constexpr Bilingual kMemoryFull = kMessages.memoryFull;
constexpr Bilingual kFileNotWritten = kMessages.fileNotWritten;
constexpr Bilingual kNotRegularTarget = kMessages.notRegularTarget;
constexpr Bilingual kTooLargeForMemory = kMessages.tooLargeForMemory;
constexpr Bilingual kWriterPages = kMessages.writerPages;
constexpr Bilingual kFolderUnreadable = kMessages.folderUnreadable;
constexpr Bilingual kNameTooLong = kMessages.nameTooLong;
constexpr Bilingual kUnreadableFile = kMessages.unreadableFile;
constexpr Bilingual kStandardInputUnreadable = kMessages.standardInputUnreadable;

// MB of `bytes`, rounded up or down.
int64_t megabytes(int64_t bytes, bool up) {
    // Adding 2^20 - 1 before the shift rounds up: 1,048,577 bytes give 2 MB up and 1 MB down. The
    // message of a picture too large rounds its need up and the budget down, so a need above the
    // budget is never printed as the same number.
    return (bytes + (up ? (int64_t{1} << 20) - 1 : 0)) >> 20;
}

// The picture files, but one of them already read whole, whose bytes the picture's loading
// takes (moved, not copied) instead of reading it again; everything else as `files` does it.
class FilesWithOneRead : public Files {
  public:
    // Only references are kept, so the files, the path and the bytes must all outlive this object.
    FilesWithOneRead(Files& files, const std::string& path, std::optional<std::string>& bytes)
        : files_(files), path_(path), bytes_(bytes) {}
    bool exists(const std::string& path) const override { return files_.exists(path); }
    std::optional<int64_t> length(const std::string& path) const override {
        return files_.length(path);
    }
    std::optional<std::string> readAll(const std::string& path) const override {
        return files_.readAll(path);
    }
    std::optional<std::string> readAtMost(const std::string& path,
                                          int64_t maxBytes) const override {
        return files_.readAtMost(path, maxBytes);
    }
    std::optional<std::string> readStart(const std::string& path, int64_t count) const override {
        return files_.readStart(path, count);
    }
    // The one read that the held bytes can answer. It keeps the contract of a read from disk:
    // `limitOf` sees only the first `startBytes` bytes and sets the largest size accepted.
    PiecesRead readBoundedByStart(const std::string& path, int64_t startBytes,
                                  const std::function<int64_t(std::string_view)>& limitOf,
                                  std::string& bytes) const override {
        // Another path, or bytes already taken, falls through to the real files.
        if (path != path_ || !bytes_)
            return files_.readBoundedByStart(path, startBytes, limitOf, bytes);
        // A negative `startBytes` counts as 0, and substr stops at the end of a shorter file. With
        // 10 bytes held and a limit of 8 the answer is TooLarge, and the bytes stay held; a limit
        // of 10 accepts them.
        const std::string_view all(*bytes_);
        if (static_cast<int64_t>(all.size()) >
            limitOf(all.substr(0, static_cast<size_t>(std::max<int64_t>(startBytes, 0)))))
            return PiecesRead::TooLarge;
        // Possible in a const method because `bytes_` is a reference: the caller's string is what
        // is emptied.
        bytes = std::move(*bytes_);
        bytes_.reset();  // taken: a read after it goes to the file
        return PiecesRead::Read;
    }
    PiecesRead readPieces(const std::string& path, int64_t maxBytes,
                          const std::function<void(std::string_view)>& piece) const override {
        return files_.readPieces(path, maxBytes, piece);
    }
    bool entryExists(const std::string& path) const override { return files_.entryExists(path); }
    bool append(const std::string& path, const std::string& bytes) override {
        return files_.append(path, bytes);
    }
    bool replace(const std::string& path, const std::string& bytes) override {
        return files_.replace(path, bytes);
    }

  private:
    Files& files_;
    const std::string& path_;
    std::optional<std::string>& bytes_;
};

// Analyses a picture file once the memory its decoding claims is free in the budget; one that
// could never fit is not read. A file shorter than the start read for its claim is read once.
PictureResult analyseInBudget(const Picture& picture, const PictureOptions& options,
                              const RunSources& sources) {
    Files& files = sources.pictureFiles;
    // A start shorter than the count asked for means the file ended there, so it is whole. A file
    // of exactly kClaimedSizeBytes is not taken as whole, since more could follow.
    std::optional<std::string> start = files.readStart(picture.path, kClaimedSizeBytes);
    const bool whole = start && static_cast<int64_t>(start->size()) < kClaimedSizeBytes;
    // The claim is worked out from the start and the file's length, which counts as 0 when it
    // cannot be had. An unreadable start claims nothing: the picture still goes to
    // analysePictureFile, whose own reading decides what is told.
    const int64_t needed =
        start ? decodingBytes(
                    std::span(reinterpret_cast<const uint8_t*>(start->data()), start->size()),
                    whole ? static_cast<int64_t>(start->size())
                          : files.length(picture.path).value_or(0))
              : 0;
    // Held in a local until the function returns, so the share covers the whole analysis and not
    // just the reading.
    const std::optional<MemoryBudget::Share> share = sources.budget.take(needed);
    if (!share)
        return unreadablePicture(picture.path,
                                 toCp1252(messageArgs(kTooLargeForMemory, options.french)
                                              .arg(megabytes(needed, true))
                                              .arg(megabytes(sources.budget.bytes(), false))
                                              .toStdString()),
                                 options);
    if (!whole)
        return analysePictureFile(picture.path, options, &sources.heightsFile, picture.outputStem);
    // `once` and `start` live in this call, and `fromBytes` points to `once`: a copy of these
    // options must not be kept after the analysis returns.
    const FilesWithOneRead once(files, picture.path, start);
    PictureOptions fromBytes = options;
    fromBytes.pictureFiles = &once;
    return analysePictureFile(picture.path, fromBytes, &sources.heightsFile, picture.outputStem);
}

// What is told of a picture whose path could not be looked at or listed, or of standard input
// that could not be read (Windows-1252).
std::string pathErrorText(const Picture& picture, bool french) {
    if (picture.path == kStandardInputPicture)
        return inLanguage(kStandardInputUnreadable, french) + " " +
               toCp1252(systemSays(picture.error, french));
    // Told apart before the folder test, which would ask the system about the same overlong path.
    // The error code given to is_directory keeps it from throwing; a path it cannot look at is
    // told as an unreadable file.
    if (picture.error == ENAMETOOLONG) return inLanguage(kNameTooLong, french);
    std::error_code ec;
    return inLanguage(
        std::filesystem::is_directory(picture.path, ec) ? kFolderUnreadable : kUnreadableFile,
        french);
}

}  // namespace

// Counts the texts by their length, not their capacity. The figure drops once writeDeliveryFile
// has released the file's bytes.
size_t deliveryBytes(const Delivery& d) {
    return sizeof(Delivery) + d.fileBytes.size() + d.messages.size() +
           (d.printed ? d.printed->size() : 0) + d.csvRow.size();
}

// Works in three steps: the options of this picture, its analysis, then the result moved into the
// one place its format and target call for. The report itself is not written here: `fileBytes`
// wait for writeDeliveryFile, `printed` and `csvRow` for deliver.
Delivery prepareDelivery(const Picture& picture, bool first, const RunSources& sources) {
    const BatchOptions& o = sources.options;
    // A height of the --heights table is the picture's, or a writer's page's, as --height would
    // give it; a writer's path is its name, and --height wins.
    PictureOptions options = o.picture;
    if (picture.pages.empty() && !options.height)
        options.height = sources.heightsTable.heightCm(picture.path);
    // The table is captured by reference, so `sources` must outlive the analysis. With an empty
    // table the function is left as the options had it.
    if (!picture.pages.empty() && !sources.heightsTable.empty())
        options.pageHeightCm = [&table = sources.heightsTable](const std::string& page) {
            return table.heightCm(page);
        };
    options.pictureFiles = &sources.pictureFiles;
    PictureResult r;
    // Set only for a writer's pages, and tested below to tell such a result from a single
    // picture's.
    std::optional<WriterResult> writer;
    // Running out of memory costs this picture alone: it becomes an unreadable result and the run
    // can go on. If it happens among a writer's pages, `writer` stays empty and no page is told
    // separately.
    try {
        if (!picture.pages.empty()) {
            writer = analyseWriterPages(picture.path, picture.pages, options, &sources.heightsFile);
            // Moved out, so from here on `r` is the writer's result and only the pages and counts
            // of `writer` may be used.
            r = std::move(writer->writer);
        } else if (picture.error != 0)
            r = unreadablePicture(picture.path, pathErrorText(picture, options.french), options);
        else if (picture.regular)
            r = analyseInBudget(picture, options, sources);
        else
            r = unreadablePicture(picture.path, inLanguage(kNotRegularFile, options.french),
                                  options);
    } catch (const std::bad_alloc&) {
        r = unreadablePicture(picture.path, inLanguage(kMemoryFull, options.french), options);
    }
    const OutputFormat format = o.picture.format;
    Delivery d;
    d.outcome = r.outcome;
    d.heightSource = r.heightSource;
    // A writer's pages tell their own reasons.
    if (r.outcome != PictureOutcome::Report && !o.quiet)
        d.messages = shownPath(r.path) + ": " + fromCp1252(r.message) +
                     (r.reason.empty() || writer ? "" : " " + fromCp1252(r.reason)) + "\n";
    // Told even with --quiet, and the flag makes deliver return false although the report may be
    // good.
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
            // Set whatever --quiet says: the option silences the message, not the failure.
            if (page.outcome == PictureOutcome::Unreadable) d.pagesRead = false;
            if (page.outcome != PictureOutcome::Report && !o.quiet)
                d.messages += shownPath(page.path) + ": " + fromCp1252(page.message) +
                              (page.reason.empty() ? "" : " " + fromCp1252(page.reason)) + "\n";
        }
        // The heading goes before the report's lines, so it shows in the text output only; the
        // JSON, the CSV row and the designed document are not built from `lines` here.
        if (r.outcome == PictureOutcome::Report) {
            r.lines.insert(r.lines.begin(),
                           {toCp1252(messageArgs(kWriterPages, o.picture.french)
                                         .arg(QString::fromStdString(fromCp1252(r.name)))
                                         .arg(writer->pages.size())
                                         .arg(writer->pagesReported)
                                         .arg(writer->linesReported)
                                         .toStdString()),
                            " "});
        }
    }
    // Comes before the test for a missing report, so a picture without one still hands on its row.
    // `first` must be true for exactly one picture, the first in order, or the header would be
    // missing or repeated; for -o, runBatchTool adds the header itself.
    if (format == OutputFormat::Csv) {
        // One table, written in order: into -o FILE at the end, or on standard output.
        if (!o.outFile.isEmpty())
            d.csvRow = std::move(r.csvRow);
        else
            d.printed = first ? csvHeader(o.picture.csvMarks) + r.csvRow : std::move(r.csvRow);
        return d;
    }
    // Only JSON describes a run without a report, and the designed reports a page refused.
    if (r.outcome != PictureOutcome::Report && format != OutputFormat::Json && r.document.empty())
        return d;
    // An empty target means standard output.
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
        // A blank line separates text reports; JSON gets no separator.
        if (!first && format == OutputFormat::Text) d.printed->insert(0, "\n");
    }
    return d;
}

// The -o file is simply replaced, while a file of --out-dir goes through replaceRegular with
// `runFiles`, which can also answer that the target is refused or not a regular file.
void writeDeliveryFile(Delivery& d, LocalFiles& files, RunFiles& runFiles, const BatchOptions& o) {
    const WriteResult result =
        o.outDir.isEmpty()
            ? (files.replace(d.target, d.fileBytes) ? WriteResult::Written : WriteResult::Failed)
            : files.replaceRegular(d.target, d.fileBytes, &runFiles);
    d.written = result == WriteResult::Written;
    // Swapping with an empty string gives the memory back at once, where clear() could keep the
    // capacity while the delivery waits its turn.
    std::string().swap(d.fileBytes);
    // With --quiet the reason is dropped, but `written` stays false and deliver still reports the
    // failure.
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

// Must be called in the order of the pictures, since rows and printed text are added as they come.
// Messages go out first, even when the file failed.
bool deliver(const Delivery& d, StandardOutput& out, bool french, std::string* table) {
    writeStderr(d.messages);
    if (!d.written) return false;
    if (table) *table += d.csvRow;
    // The output is written before the page flags are looked at, so a report is still printed when
    // one of its pages failed; the result is then false all the same.
    return (!d.printed || out.write(*d.printed, french)) && d.preparedPageSaved && d.pagesRead;
}

}  // namespace scriptal
