// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's standard output.
#pragma once

#include <string>

namespace scriptal {

// Standard output, which a run stops writing at its first failure.
class StandardOutput {
  public:
    // False when the text could not be written; a reader that closed the pipe is not told.
    bool write(const std::string& text, bool french);
    bool failed() const { return failed_; }

  private:
    bool failed_ = false;
};

}  // namespace scriptal
