// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/heights_file.h"

#include "analysis/analysis_options.h"
#include "platform/lines.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace scriptal {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a decimal number (sign, digits, point, digits; at least one digit) at the start of
// `text`; `used` receives the length read, 0 when there is none.
double readNumber(std::string_view text, size_t& used) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    bool nonZeroInteger = false;
    while (i < text.size() && isDigit(text[i])) {
        nonZeroInteger = nonZeroInteger || text[i] != '0';
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) ++j;
        digits += j - i - 1;
        // A point with no digit on either side is not part of the number.
        if (digits != 0) i = j;
    }
    if (digits == 0) {
        used = 0;
        return 0;
    }
    used = i;
    double value = 0;
    const auto res =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    if (res.ec == std::errc::result_out_of_range)
        value = nonZeroInteger ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

// One line of the file, without its line end: "NAME",HEIGHT.
bool parseRecord(std::string_view line, std::string_view& name, double& height) {
    if (line.empty() || line[0] != '"') return false;
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ',')
        return false;
    std::string_view field = line.substr(close + 2);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    size_t used = 0;
    const double value = readNumber(field, used);
    if (used == 0) return false;
    for (size_t i = used; i < field.size(); ++i)
        if (field[i] != ' ') return false;
    name = line.substr(1, close - 1);
    height = value;
    return true;
}

}  // namespace

std::string formatHeight(double height) {
    if (height == 0) return "0";  // also -0
    // Fixed notation of a double takes at most 309 integer digits and 1074 decimals.
    char buffer[1100];
    const auto res =
        std::to_chars(buffer, buffer + sizeof buffer, height, std::chars_format::fixed);
    return std::string(buffer, res.ptr);
}

double parseHeight(const std::string& text) {
    std::string_view t(text);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    size_t used = 0;
    return readNumber(t, used);
}

// No record is longer, bytes: a name of the longest a file system allows (255 bytes), and the
// height; a longer line is no record.
constexpr size_t kLongestRecordBytes = 4096;

template <typename Found>
HeightsReading HeightsFile::forEachRecord(Found found) const {
    // Something else than a regular file under the name (a folder) cannot be read either.
    if (!files_.exists(path_))
        return files_.entryExists(path_) ? HeightsReading::Unreadable : HeightsReading::Missing;
    LineSplitter lines(
        [&](std::string_view line) {
            if (line.size() > kLongestRecordBytes) return;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            std::string_view recordName;
            double height = 0;
            if (parseRecord(line, recordName, height)) found(recordName, height);
        },
        kLongestRecordBytes);
    const PiecesRead read = files_.readPieces(path_, kMostHeightsFileBytes,
                                              [&](std::string_view piece) { lines.add(piece); });
    if (read == PiecesRead::TooLarge) return HeightsReading::TooLarge;
    if (read != PiecesRead::Read) return HeightsReading::Unreadable;
    lines.finish();
    return HeightsReading::Read;
}

HeightsReading HeightsFile::keepRecords(const std::vector<std::string>& names) {
    kept_.emplace();
    for (const std::string& name : names) kept_->emplace(name, std::nullopt);
    keptReading_ = forEachRecord([this](std::string_view name, double height) {
        if (const auto at = kept_->find(name); at != kept_->end()) at->second = height;
    });
    // A file that could not be read whole gives no record for any name.
    if (keptReading_ != HeightsReading::Read) kept_->clear();
    return keptReading_;
}

std::optional<double> HeightsFile::lookup(const std::string& name, HeightsReading* reading) const {
    if (kept_) {
        if (reading) *reading = keptReading_;
        const auto at = kept_->find(name);
        return at == kept_->end() ? std::nullopt : at->second;
    }
    std::optional<double> found;
    const HeightsReading read = forEachRecord([&](std::string_view recordName, double height) {
        if (recordName == name) found = height;
    });
    if (reading) *reading = read;
    return read == HeightsReading::Read ? found : std::nullopt;
}

bool HeightsFile::record(const std::string& name, double height) {
    if (name.find_first_of("\"\r\n") != std::string::npos || !std::isfinite(height)) return false;
    if (!files_.append(path_, "\"" + name + "\"," + formatHeight(height) + "\r\n")) return false;
    if (kept_) (*kept_)[name] = height;  // the record is the last of its name
    return true;
}

bool lookUpRealHeight(Manuscript& m, const HeightsFile* file) {
    HeightsReading reading = HeightsReading::Missing;
    if (file) {
        if (const std::optional<double> h = file->lookup(m.name, &reading)) m.realHeightCm = *h;
    }
    m.heightsLookedUp = true;
    return reading == HeightsReading::Read || reading == HeightsReading::Missing;
}

bool recordRealHeight(const Manuscript& m, HeightsFile* file) {
    return !file || file->record(m.name, m.realHeightCm);
}

double proposedRealHeightCm(const Manuscript& m) {
    return heightFromResolutionCm(m.resolution).value_or(kDefaultRealHeightCm);
}

}  // namespace scriptal
