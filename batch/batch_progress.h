// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's progress line on a terminal: "[i/n] FILE", rewritten in place.
#pragma once

#include <cstdio>
#include <string>

namespace scriptal {

// The progress text for picture `current` (from 1) of `total`, given as UTF-8. Control
// characters of the name become "?"; when `columns` > 0 the text is cut to `columns` - 1
// characters, the name losing its beginning to "...", so that it never wraps.
std::string progressText(int current, int total, const std::string& file, int columns);

class BatchProgress {
  public:
    // Shows progress on `stream` only when it is a terminal, so logs and pipes stay clean;
    // never without a stream (nullptr).
    explicit BatchProgress(std::FILE* stream);
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;
    ~BatchProgress() { clear(); }

    bool enabled() const { return enabled_; }
    // Shows the picture at hand in place of the line shown before.
    void show(int current, int total, const std::string& file);
    // Erases the line shown, if any: before any other output to the terminal, and at the end.
    void clear();

  private:
    std::FILE* stream_;
    bool enabled_;
    bool shown_ = false;
};

}  // namespace scriptal
