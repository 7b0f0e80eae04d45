// SPDX-License-Identifier: GPL-3.0-or-later
// The manuscript slots and their document windows: the free-slot search, opening, repainting
// and closing the image and report windows, and their titles.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// Empties every slot.
void resetAllSlots(ShellState& state);
// The lowest free slot from 2 to 14, nothing when none is free.
std::optional<int> findFreeSlot(const ShellState& state);
// Frees `slot`: its picture, record and bits, real height and heights-file flag, file name.
void emptySlot(ShellState& state, Desktop& desktop, int slot);

// True when `window` is a document window number (2 to 28) whose window exists.
bool isDocumentWindow(Desktop& desktop, int window);
// Existing document windows; image windows whose slot holds a picture.
int countDocumentWindows(const ShellState& state, Desktop& desktop);
int countPictureWindows(const ShellState& state, Desktop& desktop);

// The outer size that shows the picture of `slot` whole: picture plus sizing borders and caption.
int pictureWindowWidth(const ShellState& state, Desktop& desktop, int slot);
int pictureWindowHeight(const ShellState& state, Desktop& desktop, int slot);

// The short title of an iconized document window: the file name for an image window,
// "Analyse "/"Analysis " and the file name up to its first "." for a report window.
std::string shortTitle(const ShellState& state, int window);
// The file name up to, not including, its first "." (all of it when it has none).
std::string namePart(const std::string& fileName);

// Opens document `window` at the desk's top-left corner; a report window gets its lines.
void openDocumentWindow(ShellState& state, Desktop& desktop, int window);
// Repaints document `window`.
void repaintDocumentWindow(ShellState& state, Desktop& desktop, int window);
// Closes document `window` (the user confirmed); an image window frees its slot.
void closeDocumentWindow(ShellState& state, Desktop& desktop, int window);
// The command that closes every document window, after a confirmation.
void closeAllDocumentWindows(ShellState& state, Desktop& desktop);

}  // namespace scriptal
