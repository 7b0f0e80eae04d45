// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the event handling of the frame and document windows, and quitting.
#pragma once

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// The start-up sequence: screen and memory, splash pictures, data model,
// settings, frame and menus, empty slots, the modal-wait handler. `state.settingsFile` names
// the settings file.
void startShell(ShellState& state, Desktop& desktop);
// The program's directory: `programPath` up to, not including, its last separator.
std::string directoryOf(const std::string& programPath);

// Handles one desktop event (close request, minimize, maximize, resize, move, menu command,
// repaint, key down).
void handleEvent(ShellState& state, Desktop& desktop, const Event& event);
// Handles the events pending on `desktop`, in order, until none is left or the program quits.
void processPendingEvents(ShellState& state, Desktop& desktop);
// The modal-wait handler: repaints document windows and drops every other event.
void handleModalWaitEvent(ShellState& state, Desktop& desktop, const Event& event);

// Measures the desk: the frame's client area in screen coordinates.
void measureDesk(ShellState& state, Desktop& desktop);
// Keeps image `window` no larger than its picture: a window too large in either direction
// takes exactly the picture's size plus borders and caption.
void clampImageWindow(ShellState& state, Desktop& desktop, int window);

// Closes every window, frees every slot and ends the program (exit code 0).
void quitProgram(ShellState& state, Desktop& desktop);

}  // namespace scriptal
