// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's menu bar in French and English, the greying of its items and the dispatch of a
// chosen item.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// The menu array of one language, Windows-1252.
std::array<std::string, kLastMenuIndex + 1> menuArray(bool french);

// Fills the menu texts of one language and installs them as the frame's menu bar, every item
// enabled.
void installMenuBar(ShellState& state, Desktop& desktop, bool french);
// The menus of the current language.
void createMenus(ShellState& state, Desktop& desktop);

void greyAnalysisItem(ShellState& state, Desktop& desktop);    // grey the analysis item
void enableAnalysisItem(ShellState& state, Desktop& desktop);  // enable it
void greyWindowsItems(ShellState& state, Desktop& desktop);    // grey the seven Windows items
void enableWindowsItems(ShellState& state, Desktop& desktop);  // enable them

// Greys the Windows items when no document window exists and the analysis item when no image
// window of a loaded picture exists.
void greyForOpenWindows(ShellState& state, Desktop& desktop);

// Carries out menu command `command`.
// The recent files, latest first (at most kRecentFileCount), kept in the preferences.
std::vector<std::string> recentFiles(Desktop& desktop);
// Puts `path` first in the recent files and shows them again.
void rememberRecentFile(ShellState& state, Desktop& desktop, const std::string& path);
// Shows the recent files in the File menu, greyed where the file is gone.
void showRecentFiles(ShellState& state, Desktop& desktop);

void dispatchMenuCommand(ShellState& state, Desktop& desktop, int command);

// The output menu of the analysis command: its entry chosen goes to chosenOutput (0 for none or
// the heading) and entries 1 to 4 are handed to the analysis command's outputs.
void outputMenu(ShellState& state, Desktop& desktop);

}  // namespace scriptal
