// The manuscript slots and their document windows: the free-slot search, opening, repainting
// and closing the image and report windows, and their titles.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// Empties every slot.
void resetAllSlots(ShellState& state);
// freeSlot <- the lowest free slot from 2 to 14, or -1 when none is free.
void findFreeSlot(ShellState& state);
// Frees slot k: its picture, record and bits, real height and heights-file flag, file name.
void emptySlot(ShellState& state, Desktop& desktop, int k);

// True when w is a document window number (2 to 28) whose window exists.
bool isDocumentWindow(Desktop& desktop, int w);
// Existing document windows; image windows whose slot holds a picture.
int countDocumentWindows(const ShellState& state, Desktop& desktop);
int countPictureWindows(const ShellState& state, Desktop& desktop);

// The outer size that shows slot k's picture whole: picture plus sizing borders and caption.
int pictureWindowWidth(const ShellState& state, Desktop& desktop, int k);
int pictureWindowHeight(const ShellState& state, Desktop& desktop, int k);

// The short title of an iconized document window: the file name for an image window,
// "Analyse "/"Analysis " and the file name up to its first "." for a report window.
std::string shortTitle(const ShellState& state, int w);
// The file name up to, not including, its first "." (all of it when it has none).
std::string namePart(const std::string& fileName);

// Opens document window w at the desk's top-left corner; a report window gets its lines.
void openDocumentWindow(ShellState& state, Desktop& desktop, int w);
// Repaints document window w.
void repaintDocumentWindow(ShellState& state, Desktop& desktop, int w);
// Closes document window w (the user confirmed); an image window frees its slot.
void closeDocumentWindow(ShellState& state, Desktop& desktop, int w);
// The command that closes every document window, after a confirmation.
void closeAllDocumentWindows(ShellState& state, Desktop& desktop);

}  // namespace scriptal
