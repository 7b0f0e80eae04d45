// SPDX-License-Identifier: GPL-3.0-or-later
// Text read in pieces (Files::readPieces, a stream) cut into its lines.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace scriptal {

// Gives `line` each line of the pieces added, without its LF, once the piece that ends it has
// come; finish() gives the last line when the text does not end with LF. A line longer than
// `longestLine` bytes is cut to its first longestLine + 1, so that it is still seen to be too
// long, and a text of one huge line costs no memory.
template <typename Line>
class LineSplitter {
  public:
    explicit LineSplitter(Line line, size_t longestLine = std::numeric_limits<size_t>::max() - 1)
        : line_(std::move(line)), kept_(longestLine + 1) {}

    void add(std::string_view piece) {
        for (size_t end; (end = piece.find('\n')) != std::string_view::npos;) {
            if (partial_.empty()) {
                line_(piece.substr(0, std::min(end, kept_)));
            } else {
                keep(piece.substr(0, end));
                line_(std::string_view(partial_));
                partial_.clear();
            }
            piece.remove_prefix(end + 1);
        }
        keep(piece);
    }
    void finish() {
        if (!partial_.empty()) line_(std::string_view(partial_));
        partial_.clear();
    }

  private:
    void keep(std::string_view part) {
        partial_.append(part.substr(0, kept_ - std::min(kept_, partial_.size())));
    }

    Line line_;
    size_t kept_;          // the most bytes of a line kept
    std::string partial_;  // the start of a line that a later piece ends
};

}  // namespace scriptal
