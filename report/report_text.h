// SPDX-License-Identifier: GPL-3.0-or-later
// The report as text: the bytes of the text file and of the clipboard, and the terminal's text.
#pragma once

#include <string>
#include <vector>

namespace scriptal {

// Windows-1252 lines, each followed by CR LF, the last one included.
std::string reportFileBytes(const std::vector<std::string>& lines);
// The same lines as UTF-8, each followed by LF, for reading in a terminal.
std::string reportTerminalText(const std::vector<std::string>& lines);

}  // namespace scriptal
