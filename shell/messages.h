// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes and the progress notice; their texts are in the message catalogue.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// A notice (OK, stop icon) titled "Scriptal".
void showNotice(Desktop& desktop, const std::string& text);
// A confirmation (Yes and No, stop icon, No as default); true on Yes.
bool confirm(Desktop& desktop, const std::string& text);

// The progress notice: box 0, 391 x 85 px, centred horizontally on the desk with its top edge
// 100 px above the desk's bottom, its field 100 showing a space and `text`, centred.
DialogSpec progressNoticeBox(const Rect& desk, int screenWidth, const std::string& text);
// Shows the progress notice with the busy cursor and returns at once.
void showProgressNotice(ShellState& state, Desktop& desktop, const std::string& text);
// Closes the progress notice and shows the normal cursor.
void hideProgressNotice(ShellState& state, Desktop& desktop);

}  // namespace scriptal
