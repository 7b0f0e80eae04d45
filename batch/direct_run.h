// SPDX-License-Identifier: GPL-3.0-or-later
// The runs scriptal-report does itself, without Qt, so that they start in a fraction of the
// full tool's time: --version, and the text, JSON or CSV of a few 1-bit pages given in plain
// forms.
// Every other run is the full tool's (runBatchTool, in the tool's module), which then does it
// from the start: a direct run decides before it writes anything.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/picture_analysis.h"

namespace scriptal {

// The most pictures a direct run takes: beyond a few the full tool's start no longer counts.
inline constexpr size_t kMostDirectPictures = 4;

// A run the executable may do itself, read from its command line.
struct DirectRun {
    bool version = false;  // --version alone
    bool french = false;
    bool quiet = false;
    OutputFormat format = OutputFormat::Text;  // text, JSON or CSV
    std::vector<std::string> pictures;         // bytes, as given
    std::string from;                          // a --from list's path; "" for none
};

// The direct run of a command line (program name first), whose arguments may only be -q,
// --quiet, -j N, --jobs N, --lang fr|en, --format text|json|csv or --json, one --from LIST,
// picture paths, or
// --version alone, each in that form; nothing for any other command line, and for a run
// without -q while standard error is a terminal, where the full tool shows its progress.
std::optional<DirectRun> directRunOf(int argc, const char* const* argv, bool stderrIsTerminal);

// Does the run: prints its reports, JSON or CSV and returns the exit status, or returns nothing,
// having written nothing, when the full tool is to do it: a picture that is no regular file, none
// or more than kMostDirectPictures, more than one without -q (the closing line), an unreadable
// list, a heights file or record that would be told, a picture read otherwise than as a 1-bit
// page that fits the page matrix, or one without a report. `xdgDataHome` and `home` are the
// environment's XDG_DATA_HOME and HOME (null when unset), where the heights file lies.
std::optional<int> runDirectly(const DirectRun& run, const char* xdgDataHome, const char* home);

}  // namespace scriptal
