// SPDX-License-Identifier: GPL-3.0-or-later
// The heights file: the real height, in cm, given for each picture file name, one record a
// line: a double quote, the name, a double quote and a comma, the height as decimal text,
// CR LF. The file only grows; the last record of a name is the valid one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/manuscript.h"
#include "platform/files.h"

namespace scriptal {

// A height as the file and the options dialog write it: "5", "5.5", "0.5", "-3"; the fewest
// digits that read back to the same value, never an exponent.
std::string formatHeight(double height);

// Where a picture's real height came from: typed (the options dialog, the batch tool's
// --height), the heights file, or the default of 5 cm.
enum class HeightSource { Option, HeightsFile, Resolution, Default };
// The height typed in the options dialog: leading spaces skipped, then the longest decimal
// number at the start (optional sign, digits, optional point and digits; ".5" reads 0.5);
// 0 when the text does not start with one.
double parseHeight(const std::string& text);

enum class HeightsReading {
    Read,
    Missing,     // no file: nothing is found, and nothing is wrong
    Unreadable,  // an entry is there but cannot be read: nothing is found
    TooLarge,    // the file holds more than kMostHeightsFileBytes: nothing is found
};

// The largest heights file read, bytes: some 3 million records of some 20 bytes, where one
// record is written each time a height is confirmed; a larger file is not read at all.
inline constexpr int64_t kMostHeightsFileBytes = int64_t{64} << 20;

class HeightsFile {
  public:
    HeightsFile(Files& files, std::string path) : files_(files), path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // Reads the file once and keeps the last record of each of `names`: the later lookups
    // read it no more, and find nothing for other names.
    HeightsReading keepRecords(const std::vector<std::string>& names);
    // The height of the last record whose name equals `name` exactly (same bytes, same
    // case); lines that are not records are skipped. Nothing when the file is missing or
    // unreadable; `reading`, when given, tells which.
    std::optional<double> lookup(const std::string& name, HeightsReading* reading = nullptr) const;
    // Appends one whole record, or nothing. A name holding a double quote, CR or LF, or a
    // height that is not finite, cannot be recorded: false, and the file is left alone.
    bool record(const std::string& name, double height);

  private:
    // Calls found(name, height) for each record, in the file's order, as the file is read
    // under a shared lock.
    template <typename Found>
    HeightsReading forEachRecord(Found found) const;

    Files& files_;
    std::string path_;
    // Looks a name up by its bytes, whether held as a string or viewed in the file's bytes.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    using KeptHeights =
        std::unordered_map<std::string, std::optional<double>, NameHash, std::equal_to<>>;
    std::optional<KeptHeights> kept_;  // from keepRecords()
    HeightsReading keptReading_ = HeightsReading::Missing;
};

// Looks the manuscript up in the heights file (none when `file` is null) and marks it as
// looked up; realHeightCm changes only when a record of its name is found. False when the
// file is there but could not be read (or is too large to be), which the user is to be told.
bool lookUpRealHeight(Manuscript& m, const HeightsFile* file);
// Appends the manuscript's record; nothing when there is no heights file. False when the
// record could not be written, which the user is to be told.
bool recordRealHeight(const Manuscript& m, HeightsFile* file);
// The height proposed for a manuscript that has no record, cm: the one its file's resolution
// gives when that is a scan's, else kDefaultRealHeightCm.
double proposedRealHeightCm(const Manuscript& m);

}  // namespace scriptal
