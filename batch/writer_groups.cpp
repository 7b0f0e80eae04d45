// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/writer_groups.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace scriptal {
namespace {

// A group table larger than this is no table of pages, bytes.
constexpr std::streamoff kMostTableBytes = std::streamoff{64} << 20;

// The fields of one CSV record from `at`, which it leaves after the record; quoted fields may
// hold commas, quotes and line ends.
std::vector<std::string> csvRecord(const std::string& text, size_t& at) {
    // Starting with one empty field makes an empty record come back as a single empty field, which
    // is how parseColumnPairs tells a blank line.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            if (c != '"') {
                fields.back() += c;
            } else if (at + 1 < text.size() && text[at + 1] == '"') {
                fields.back() += '"';
                // The second quote of the pair is stepped over here, or it would close the field:
                // "a""b" in quotes gives a"b.
                ++at;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            // A quote opens quoting in mid-field too: ab"c,d" is the one field abc,d.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            // The break skips the loop's own step, so the line end is passed here; left in place,
            // it would give parseColumnPairs an empty record for ever.
            ++at;
            break;
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace

Picture writerOf(const std::string& name, std::vector<std::string> pages) {
    Picture writer;
    writer.path = name;
    // A name, not a path: no folder in it, and never empty.
    writer.outputStem = name.empty() ? "writer" : name;
    // The cast keeps UTF-8 bytes above 0x7f, negative where char is signed, from counting as
    // control characters. The name a/b gives the stem a_b, while the path keeps the name as it
    // was.
    for (char& c : writer.outputStem)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    writer.pages = std::move(pages);
    return writer;
}

std::vector<Picture> writersOf(const std::vector<std::pair<std::string, std::string>>& table) {
    std::vector<std::pair<std::string, std::vector<std::string>>> writers;
    // Holds indices into `writers`, which stay good when the vector grows and moves its elements.
    std::map<std::string, size_t> at;
    for (const auto& [picture, writer] : table) {
        // A writer already known keeps its first index: (p1, A), (p2, B), (p3, A) gives A with p1
        // and p3, then B with p2. A picture listed twice is kept twice.
        const auto [found, added] = at.emplace(writer, writers.size());
        if (added) writers.push_back({writer, {}});
        writers[found->second].second.push_back(picture);
    }
    std::vector<Picture> pictures;
    for (auto& [name, pages] : writers) pictures.push_back(writerOf(name, std::move(pages)));
    return pictures;
}

std::optional<std::vector<std::pair<std::string, std::string>>> readColumnPairs(
    const std::string& path, const std::string& first, const std::string& second,
    GroupTableError& error, size_t& badRow) {
    error = GroupTableError::None;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);
        // The size is checked before the text is allocated, so an oversized file costs no memory.
        if (size >= 0 && size <= kMostTableBytes) {
            text.resize(static_cast<size_t>(size));
            in.read(text.data(), size);
        }
        // A bad size joins a failed open or a short read as one stream failure, tested once below.
        if (size < 0 || size > kMostTableBytes || !in) in.setstate(std::ios::failbit);
    }
    if (!in) {
        error = GroupTableError::Unreadable;
        return std::nullopt;
    }
    return parseColumnPairs(text, first, second, error, badRow);
}

std::optional<std::vector<std::pair<std::string, std::string>>> parseColumnPairs(
    const std::string& text, const std::string& first, const std::string& second,
    GroupTableError& error, size_t& badRow) {
    error = GroupTableError::None;
    size_t at = 0;
    const std::vector<std::string> header = csvRecord(text, at);
    const auto column = [&](const std::string& name) {
        // A name not found gives header.size(). The match is exact, case and spaces included, and
        // the first of two equal names wins.
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const size_t firstAt = column(first), secondAt = column(second);
    if (firstAt == header.size() || secondAt == header.size()) {
        error = GroupTableError::NoColumns;
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> rows;
    // Counts records, not lines of text: a line end inside quotes adds nothing, a blank line adds
    // one.
    for (size_t row = 2; at < text.size(); ++row) {
        const std::vector<std::string> fields = csvRecord(text, at);
        if (fields.size() == 1 && fields[0].empty()) continue;  // a blank line
        // With the header writer,page,picture the wanted columns are 2 and 0, so a row needs at
        // least three fields. One bad row refuses the whole table.
        if (std::max(firstAt, secondAt) >= fields.size() || fields[firstAt].empty() ||
            fields[secondAt].empty()) {
            error = GroupTableError::BadRow;
            badRow = row;
            return std::nullopt;
        }
        rows.emplace_back(fields[firstAt], fields[secondAt]);
    }
    return rows;
}

std::optional<std::vector<std::pair<std::string, std::string>>> readGroupTable(
    const std::string& path, GroupTableError& error, size_t& badRow) {
    return readColumnPairs(path, "picture", "writer", error, badRow);
}

std::optional<std::vector<std::pair<std::string, std::string>>> parseGroupTable(
    const std::string& text, GroupTableError& error, size_t& badRow) {
    return parseColumnPairs(text, "picture", "writer", error, badRow);
}

}  // namespace scriptal
