// SPDX-License-Identifier: GPL-3.0-or-later
// The image window of a prepared page (a scan or a photo brought to the analysis's scale): it
// shows the 1-bit page as prepared, or the picture as loaded in its place, and can outline the
// windows the page is analysed in. Both are items of the window's context menu.
#pragma once

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// True when `slot` holds a prepared page, which has windows to show.
bool hasPreparedPage(const ShellState& state, int slot);
// Gives the image window of `slot` its items, in the current language, checked as the slot's
// view stands; a picture analysed as it is gets none.
void showPageItems(ShellState& state, Desktop& desktop, int slot);
// The item `command` (kShowPictureCommand or kOutlineWindowsCommand) chosen in image window
// `window`: switches its view and draws the window again. The picture is read again from its
// file; a file that no longer reads says so and the page stays.
void switchPageView(ShellState& state, Desktop& desktop, int window, int command);
// Outlines the analysis windows over image window `window` when its slot asks for it.
void outlineAnalysisWindows(const ShellState& state, Desktop& desktop, int window);

}  // namespace scriptal
