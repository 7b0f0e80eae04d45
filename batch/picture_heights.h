// SPDX-License-Identifier: GPL-3.0-or-later
// The real heights a run knows before any analysis: the --heights table, by path as given, and
// the records of the desktop's heights file, by bare file name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/heights_file.h"
#include "batch/batch_options.h"
#include "batch/run_pictures.h"

namespace scriptal {

// The table of --heights: each picture's real height in cm, by its path as given, so that
// a/page1.png and b/page1.png are two pictures.
class HeightsTable {
  public:
    HeightsTable() = default;
    explicit HeightsTable(std::map<std::string, double> heightsCm)
        : heightsCm_(std::move(heightsCm)) {}
    // The height given for the picture at `path` (bytes, as given), if one is.
    std::optional<double> heightCm(const std::string& path) const;
    bool empty() const { return heightsCm_.empty(); }

  private:
    std::map<std::string, double> heightsCm_;
};

// Reads the --heights table named in `options`: a CSV whose first row names the columns
// `picture` and `height_cm`, a height 0.1 to 1000 cm with a decimal point; of a picture listed
// twice, the last row counts. Returns the exit status of a refused run (a table that cannot be
// read, 3; a row without a picture or a height in range, 2), told on standard error.
std::optional<int> readHeightsTable(const BatchOptions& options, HeightsTable& table);

// Reads, once for the run, the records of the desktop's heights file for the pictures, and
// writers' pages, that may need them (neither --height nor a row of the table), telling on standard
// error a file that cannot be read and each record out of range. Returns the exit status of a
// refused run (a file past kMostHeightsFileBytes, 3).
std::optional<int> readHeightRecords(const std::vector<Picture>& pictures,
                                     const BatchOptions& options, const HeightsTable& table,
                                     HeightsFile& heights);

}  // namespace scriptal
