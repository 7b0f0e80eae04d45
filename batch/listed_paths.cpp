// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/listed_paths.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "batch/run_pictures.h"
#include "platform/lines.h"

namespace scriptal {

// Turns a list of paths, from a file or standard input, into strings. Both sources feed their
// bytes piecewise through one callback into a line splitter, whose own callback numbers, trims and
// stores the lines. A read interrupted by a signal is retried, so only real errors reach the
// caller.
std::optional<size_t> readFromStandardInput(std::span<char> buffer, int& error) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) {
            error = errno;
            return std::nullopt;
        }
    }
}

namespace {

// Gives standard input's bytes to `piece`, a piece at a time, until its end or past
// `maxBytes` (TooLarge, with nothing more given); Unreadable on a read error, its errno in
// `error`.
PiecesRead readStandardInputPieces(int64_t maxBytes, int& error,
                                   const std::function<void(std::string_view)>& piece) {
    std::array<char, 1 << 16> buffer;
    int64_t total = 0;
    for (;;) {
        const std::optional<size_t> n = readFromStandardInput(buffer, error);
        if (!n) return PiecesRead::Unreadable;
        if (*n == 0) return PiecesRead::Read;
        total += static_cast<int64_t>(*n);
        // Checked before the piece is passed on: a total of exactly maxBytes is accepted, and the
        // piece that crosses it is dropped whole.
        if (total > maxBytes) return PiecesRead::TooLarge;
        piece({buffer.data(), *n});
    }
}

}  // namespace

PiecesRead listedPaths(const std::string& from, std::vector<std::string>& paths, size_t& nulLine,
                       int& error) {
    size_t number = 0;
    LineSplitter lines(
        [&](std::string_view line) {
            ++number;
            // The first hit is kept by testing for 0, so the caller must pass nulLine as 0. Empty
            // lines count in the number too.
            if (nulLine == 0 && line.find('\0') != std::string_view::npos) nulLine = number;
            // Stripped before the empty test, so a line holding only a carriage return is skipped
            // as well.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!line.empty()) paths.emplace_back(line);
        },
        PATH_MAX);
    const auto add = [&](std::string_view piece) { lines.add(piece); };
    const PiecesRead read = from == kStandardInputPicture
                                ? readStandardInputPieces(kMostListBytes, error, add)
                                : LocalFiles().readPieces(from, kMostListBytes, add);
    // Paths stored before the failure stay in the vector, so the caller must check the result
    // before using them.
    if (read == PiecesRead::TooLarge || read == PiecesRead::Unreadable) return read;
    lines.finish();
    return read;
}

}  // namespace scriptal
