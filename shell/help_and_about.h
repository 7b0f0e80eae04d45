// SPDX-License-Identifier: GPL-3.0-or-later
// Help, memory information, the about box and the splash pictures.
#pragma once

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// The user guide of the current language, shown in the desktop's help window, or handed to
// xdg-open on a desktop without one.
void openUserGuide(ShellState& state, Desktop& desktop);
// After a language switch: an open help window turns to the guide of the new language.
void showGuideOfLanguage(ShellState& state, Desktop& desktop);
// The memory information box: free disk space, free and occupied memory, bytes.
void memoryInformationBox(ShellState& state, Desktop& desktop);
// The about box: the program's name and version and its icon.
void aboutBox(ShellState& state, Desktop& desktop);
// The splash pictures VELM.BMP and SCRIPTAL.BMP of the current directory, when present.
void showSplashPictures(ShellState& state, Desktop& desktop);

}  // namespace scriptal
