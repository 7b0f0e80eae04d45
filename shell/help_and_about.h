// SPDX-License-Identifier: GPL-3.0-or-later
// Help, memory information, the about box and the splash pictures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// The user guide of the current language, shown in the desktop's help window, or handed to
// xdg-open on a desktop without one.
void openUserGuide(ShellState& state, Desktop& desktop);
// After a language switch: an open help window turns to the guide of the new language.
void showGuideOfLanguage(ShellState& state, Desktop& desktop);
// A number of bytes as the memory box shows it: "812 MB", "12.3 GB" ("12,3 Go" in French, with
// a no-break space between thousands), Windows-1252.
std::string byteSize(int64_t bytes, bool french);
// The memory information box: free disk space, free memory and the program's resident memory.
void memoryInformationBox(ShellState& state, Desktop& desktop);
// The about box: the program's icon, name and version, what it does, its licence and where its
// user guides are.
void aboutBox(ShellState& state, Desktop& desktop);
// The splash pictures VELM.BMP and SCRIPTAL.BMP of the current directory, when present.
void showSplashPictures(ShellState& state, Desktop& desktop);

}  // namespace scriptal
