// SPDX-License-Identifier: GPL-3.0-or-later
// A --from list of picture paths, and standard input read straight from its descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace scriptal {

// The largest list of --from read, bytes: some 2 million paths of some 128 bytes.
inline constexpr int64_t kMostListBytes = int64_t{256} << 20;

// Reads standard input into `buffer`: the bytes read, 0 at its end, or nothing on a read
// error, its errno in `error` (a directory given as input: EISDIR). Straight from the
// descriptor: the standard streams' set-up alone cost every run more than reading the input
// does, and they tell a read error from the end no better than by a flag.
std::optional<size_t> readFromStandardInput(std::span<char> buffer, int& error);

// The paths of --from, read as a stream: one a line, empty lines skipped. A line longer than
// any path the system opens is kept cut, still too long, so that it is told as such.
// `nulLine` receives the number of the first line that holds a NUL byte, 0 when none does;
// `error` the errno of a failed read of standard input.
PiecesRead listedPaths(const std::string& from, std::vector<std::string>& paths, size_t& nulLine,
                       int& error);

}  // namespace scriptal
