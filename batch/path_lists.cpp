// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/path_lists.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "batch/command_line_bytes.h"
#include "batch/tool_messages.h"
#include "batch/writer_groups.h"
#include "picture/file_size_limit.h"
#include "picture/picture_loader.h"

namespace scriptal {
namespace {

// Copies: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kListTooLarge = kMessages.listTooLarge;
constexpr Bilingual kListUnreadable = kMessages.listUnreadable;
constexpr Bilingual kTableUnreadable = kMessages.tableUnreadable;
constexpr Bilingual kListNulByte = kMessages.listNulByte;
constexpr Bilingual kGroupTableColumns = kMessages.groupTableColumns;
constexpr Bilingual kGroupTableRow = kMessages.groupTableRow;

bool isStandardInput(const std::string& path) {
    return path == kStandardInputPicture;
}

}  // namespace

void InputFiles::readStandardInput() {
    std::string bytes;
    // As of a file: no more than its header can need, nor than any picture file holds; one
    // byte past that is enough to refuse it as such.
    int64_t mostBytes = kLargestPictureFileBytes;
    bool headerSeen = false;
    std::array<char, 1 << 16> buffer;
    read_ = true;
    while (static_cast<int64_t>(bytes.size()) <= mostBytes) {
        const std::optional<size_t> n = readFromStandardInput(buffer, readError_);
        // What came before a failed read is no picture: none is kept, none analysed.
        if (!n) return;
        if (*n == 0) break;
        bytes.append(buffer.data(), *n);
        if (!headerSeen && static_cast<int64_t>(bytes.size()) >= kPictureHeaderBytes) {
            headerSeen = true;
            const std::optional<int64_t> needed = largestFileBytes(
                std::span(reinterpret_cast<const uint8_t*>(bytes.data()), kPictureHeaderBytes));
            mostBytes = std::min(needed.value_or(mostBytes), mostBytes);
        }
    }
    if (static_cast<int64_t>(bytes.size()) > mostBytes)
        bytes.resize(static_cast<size_t>(mostBytes) + 1);
    standardInput_ = std::move(bytes);
}

bool InputFiles::exists(const std::string& path) const {
    return isStandardInput(path) ? standardInput_.has_value() : LocalFiles::exists(path);
}

bool InputFiles::entryExists(const std::string& path) const {
    return isStandardInput(path) ? read_ : LocalFiles::entryExists(path);
}

std::optional<int64_t> InputFiles::length(const std::string& path) const {
    if (!isStandardInput(path)) return LocalFiles::length(path);
    if (!standardInput_) return std::nullopt;
    return static_cast<int64_t>(standardInput_->size());
}

std::optional<std::string> InputFiles::readAll(const std::string& path) const {
    return isStandardInput(path) ? standardInput_ : LocalFiles::readAll(path);
}

std::optional<std::string> InputFiles::readAtMost(const std::string& path, int64_t maxBytes) const {
    if (!isStandardInput(path)) return LocalFiles::readAtMost(path, maxBytes);
    return Files::readAtMost(path, maxBytes);
}

std::optional<std::string> InputFiles::readStart(const std::string& path, int64_t count) const {
    if (!isStandardInput(path)) return LocalFiles::readStart(path, count);
    if (!standardInput_) return std::nullopt;
    return standardInput_->substr(0, static_cast<size_t>(std::max<int64_t>(count, 0)));
}

PiecesRead InputFiles::readBoundedByStart(const std::string& path, int64_t startBytes,
                                          const std::function<int64_t(std::string_view)>& limitOf,
                                          std::string& bytes) const {
    // Standard input through the bytes already read, as any source other than a local file;
    // a failed read of it is no missing file.
    if (isStandardInput(path))
        return readError_ != 0 ? PiecesRead::Unreadable
                               : Files::readBoundedByStart(path, startBytes, limitOf, bytes);
    return LocalFiles::readBoundedByStart(path, startBytes, limitOf, bytes);
}

std::optional<int> gatherPictures(const BatchOptions& o, std::vector<Picture>& pictures) {
    const bool french = o.picture.french;
    std::vector<std::string> given;
    for (const QString& picture : o.pictures) given.push_back(argumentBytes(picture));
    // Standard input holds one stream: one picture, or the list.
    const auto readsInput =
        std::count(o.pictures.begin(), o.pictures.end(), "-") + (o.from == "-" ? 1 : 0);
    if (readsInput > 1)
        return usageError(messageArgs(kBatchToolTexts.standardInputTwice, french), french);
    if (!o.from.isEmpty()) {
        size_t nulLine = 0;
        int inputError = 0;
        const PiecesRead read = listedPaths(argumentBytes(o.from), given, nulLine, inputError);
        const std::string list = "--from " + shownPath(argumentBytes(o.from)) + ": ";
        if (read == PiecesRead::TooLarge)
            return fileError(
                list + messageArgs(kListTooLarge, french).arg(kMostListBytes >> 20).toStdString());
        // A list cut short by a failed read would run a part of it as if it were whole.
        if (read != PiecesRead::Read)
            return fileError(list + messageText(kListUnreadable, french) +
                             (inputError != 0 ? " " + systemSays(inputError, french) : ""));
        // A path cannot hold a NUL byte: the system would open a shorter one.
        if (nulLine != 0)
            return usageError(
                QString::fromStdString(list + messageText(kListNulByte, french)).arg(nulLine),
                french);
    }
    const QString noPicture = messageArgs(kBatchToolTexts.noPictureGiven, french);
    if (!o.groupBy.isEmpty()) {
        const std::string table = argumentBytes(o.groupBy);
        const std::string named = "--group-by " + shownPath(table) + ": ";
        GroupTableError error = GroupTableError::None;
        size_t badRow = 0;
        const auto rows = readGroupTable(table, error, badRow);
        if (error == GroupTableError::Unreadable)
            return fileError(named + messageText(kTableUnreadable, french));
        if (error == GroupTableError::NoColumns)
            return usageError(
                QString::fromStdString(named + messageText(kGroupTableColumns, french)), french);
        if (error == GroupTableError::BadRow)
            return usageError(
                QString::fromStdString(named + messageText(kGroupTableRow, french)).arg(badRow),
                french);
        pictures = writersOf(*rows);
        if (pictures.empty()) return usageError(noPicture, french);
        // Identities only to check what the run writes.
        if (writesFiles(o))
            for (Picture& writer : pictures)
                for (const std::string& page : writer.pages)
                    writer.pageIdentities.push_back(identityOf(page));
        return std::nullopt;
    }
    // Identities only to check what the run writes.
    pictures = runPictures(std::move(given), o.recursive, writesFiles(o), o.jobs);
    if (pictures.empty()) return usageError(noPicture, french);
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
    return std::nullopt;
}

}  // namespace scriptal
