// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/standard_output.h"

#include <cerrno>
#include <cstdio>

#include "batch/plain_messages.h"

namespace scriptal {
namespace {

// Copies: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kStandardOutput = kMessages.standardOutput;
constexpr Bilingual kFileNotWritten = kMessages.fileNotWritten;

}  // namespace

bool StandardOutput::write(const std::string& text, bool french) {
    if (failed_) return false;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return true;
    failed_ = true;
    if (errno != EPIPE)
        writeStderr("scriptal-report: " + messageText(kStandardOutput, french) + ": " +
                    messageText(kFileNotWritten, french) + "\n");
    return false;
}

}  // namespace scriptal
