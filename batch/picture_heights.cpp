// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/picture_heights.h"

#include <string_view>
#include <unordered_set>

#include "analysis/analysis_options.h"
#include "batch/command_line_bytes.h"
#include "batch/tool_messages.h"
#include "batch/writer_groups.h"
#include "platform/cp1252.h"

namespace scriptal {
namespace {

// Copies: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kHeightsFileUnreadable = kMessages.heightsFileUnreadable;
constexpr Bilingual kHeightsFileTooLarge = kMessages.heightsFileTooLarge;
constexpr Bilingual kRecordOutOfRange = kMessages.recordOutOfRange;
constexpr Bilingual kTableUnreadable = kMessages.tableUnreadable;

}  // namespace

std::optional<double> HeightsTable::heightCm(const std::string& path) const {
    const auto found = heightsCm_.find(path);
    if (found == heightsCm_.end()) return std::nullopt;
    return found->second;
}

std::optional<int> readHeightsTable(const BatchOptions& o, HeightsTable& table) {
    if (o.heights.isEmpty()) return std::nullopt;
    const bool french = o.picture.french;
    const std::string path = argumentBytes(o.heights);
    const std::string named = "--heights " + shownPath(path) + ": ";
    GroupTableError error = GroupTableError::None;
    size_t badRow = 0;
    const auto rows = readColumnPairs(path, "picture", "height_cm", error, badRow);
    if (error == GroupTableError::Unreadable)
        return fileError(named + messageText(kTableUnreadable, french));
    if (error == GroupTableError::NoColumns)
        return usageError(QString::fromStdString(
                              named + messageText(kBatchToolTexts.heightsTableColumns, french)),
                          french);
    std::map<std::string, double> heightsCm;
    for (size_t i = 0; rows && i < rows->size() && error == GroupTableError::None; ++i) {
        const auto& [picture, height] = (*rows)[i];
        if (const std::optional<double> cm = realHeightCmOf(QString::fromStdString(height)))
            heightsCm[picture] = *cm;
        else
            badRow = i + 2;  // the header is row 1
    }
    if (error == GroupTableError::BadRow || badRow != 0)
        return usageError(
            QString::fromStdString(named + messageText(kBatchToolTexts.heightsTableRow, french))
                .arg(badRow),
            french);
    table = HeightsTable(std::move(heightsCm));
    return std::nullopt;
}

std::optional<int> readHeightRecords(const std::vector<Picture>& pictures, const BatchOptions& o,
                                     const HeightsTable& table, HeightsFile& heights) {
    if (o.picture.height) return std::nullopt;
    const bool french = o.picture.french;
    // The files whose records may count: each picture's, or a writer's pages' (a writer's path
    // is its name). A name that Windows-1252 cannot spell has no record: the file holds no such
    // name.
    std::vector<const std::string*> files;
    for (const Picture& p : pictures) {
        if (p.pages.empty()) files.push_back(&p.path);
        for (const std::string& page : p.pages) files.push_back(&page);
    }
    std::vector<std::optional<std::string>> spelt(files.size());
    inParallel(files.size(), o.jobs, [&](size_t i) {
        const std::string& path = *files[i];
        if (!table.heightCm(path) && path != kStandardInputPicture)
            spelt[i] = toCp1252Exactly(fileName(path));
    });
    std::vector<std::string> names;
    for (std::optional<std::string>& name : spelt)
        if (name) names.push_back(std::move(*name));
    if (names.empty() && !table.empty()) return std::nullopt;
    const HeightsReading read = heights.keepRecords(names);
    // Every result would change: the run stops before any work.
    if (read == HeightsReading::TooLarge)
        return fileError(shownPath(heights.path()) + ": " +
                         messageArgs(kHeightsFileTooLarge, french)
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
                    messageArgs(kRecordOutOfRange, french)
                        .arg(QString::fromStdString(shownPath(fromCp1252(name))),
                             QString::number(*h, 'g', 6))
                        .toStdString() +
                    "\n");
    }
    return std::nullopt;
}

}  // namespace scriptal
