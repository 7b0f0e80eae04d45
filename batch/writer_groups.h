// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a run gathered into writers, each analysed as one writing: every picture under
// one name (--writer), or by a table of picture and writer (--group-by).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/run_pictures.h"

namespace scriptal {

// A writer's pseudo-picture: its name as path, an output stem made of it, its pages in order.
Picture writerOf(const std::string& name, std::vector<std::string> pages);

// The writers of a table of pictures and writers, in the order each writer first appears, each
// with its pages in the table's order.
std::vector<Picture> writersOf(const std::vector<std::pair<std::string, std::string>>& table);

// Why a table of pictures (--group-by, --heights) could not be taken.
enum class GroupTableError { None, Unreadable, NoColumns, BadRow };

// The rows (first, second) of a CSV table whose first row names the columns `first` and
// `second` (in any order, among others), RFC 4180 quoting; `badRow` the number of a row without
// those fields or with an empty one, the header being row 1.
std::optional<std::vector<std::pair<std::string, std::string>>> readColumnPairs(
    const std::string& path, const std::string& first, const std::string& second,
    GroupTableError& error, size_t& badRow);
// The same, of a table's text.
std::optional<std::vector<std::pair<std::string, std::string>>> parseColumnPairs(
    const std::string& text, const std::string& first, const std::string& second,
    GroupTableError& error, size_t& badRow);

// The rows (picture, writer) of a table with columns `picture` and `writer`, as readColumnPairs.
std::optional<std::vector<std::pair<std::string, std::string>>> readGroupTable(
    const std::string& path, GroupTableError& error, size_t& badRow);
// The same, of a table's text (the fuzz target's way in).
std::optional<std::vector<std::pair<std::string, std::string>>> parseGroupTable(
    const std::string& text, GroupTableError& error, size_t& badRow);

}  // namespace scriptal
