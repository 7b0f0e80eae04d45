// SPDX-License-Identifier: GPL-3.0-or-later
// The Load command: a picture into the lowest free manuscript slot.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// True when `path` ends in a readable picture extension (kPictureExtensions), in any letter case.
bool hasPictureExtension(const std::string& path);

// The file name of `path` without its folder, Windows-1252.
std::string fileNameOf(const std::string& path);

// The Load command: a picture larger than the page is reduced to fit it.
void loadPicture(ShellState& state, Desktop& desktop);
// Loads each of `paths` (named on the command line, dropped on the frame) through the checks
// of Load, into the lowest free slots; a refusal is said and the next file goes on.
void loadPictureFiles(ShellState& state, Desktop& desktop, const std::vector<std::string>& paths);

}  // namespace scriptal
