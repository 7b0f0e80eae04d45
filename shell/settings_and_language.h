// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file SCRIPTAL.INF (language, analysis options, picture directory) and the
// language box.
//
// Layout, 248 bytes, integers little-endian: "VELM_INF1.001.00SCRIPTAL" and two zero bytes at
// 0; the language at 64 (255 French, 0 English; nonzero reads as French); the margins,
// direction and isolated-pixel options as 16-bit words at 66, 68 and 70; zeros from 72 to 199;
// the picture directory and a zero byte at 200 (47 bytes at most). A save leaves the bytes at
// 26 to 63, 65 and after the directory's terminator as they were read. A directory longer than
// its field is saved empty there, and whole in the preferences, read back when the field is
// empty or a prefix of it.
#pragma once

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// The picture folder when none is known: the user's pictures folder, else the home folder,
// else the program's.
std::string defaultPictureFolder(const ShellState& state, Desktop& desktop);
// Reads the settings file, or sets the defaults when it is missing or shorter than 248 bytes.
void readSettings(ShellState& state, Desktop& desktop);
// Writes the settings into the block (the form a save writes).
void fillSettingsBlock(ShellState& state);
// Save setup: writes the settings file whole, or says that it could not.
void saveSettings(ShellState& state, Desktop& desktop);
// The language box; a change rebuilds the menus.
void languageBox(ShellState& state, Desktop& desktop);

}  // namespace scriptal
