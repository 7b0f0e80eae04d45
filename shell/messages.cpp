// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/messages.h"

#include "platform/box_centring.h"

namespace scriptal {

// Shows short texts to the user, either in message boxes that are answered or in a modeless notice
// that stays up while work goes on. showProgressNotice and hideProgressNotice belong in pairs,
// since the first also turns on the busy cursor and only the second turns it off.
void showNotice(Desktop& desktop, const std::string& text) {
    desktop.dialogs().messageBox(text, MessageKind::Notice);
}

bool confirm(Desktop& desktop, const std::string& text) {
    // Whatever answer is not Yes counts as a refusal.
    return desktop.dialogs().messageBox(text, MessageKind::Confirmation) == MessageAnswer::Yes;
}

DialogSpec progressNoticeBox(const Rect& desk, int screenWidth, const std::string& text) {
    DialogSpec box;
    box.box = 0;
    box.title = kMessages.programName;
    box.width = 391;
    box.height = 85;
    box.x = centredBoxX(desk, screenWidth, box.width);
    // With a height of 85, this leaves 15 px between the box and the desk's bottom.
    box.y = desk.y + desk.height - 100;
    box.controls.push_back(
        makeControl(100, ControlKind::StaticText, " " + text, 20, 20, 330, 20, kCentred));
    return box;
}

void showProgressNotice(ShellState& state, Desktop& desktop, const std::string& text) {
    desktop.system().busyCursor(true);
    const Rect desk{state.deskLeft, state.deskTop, state.deskWidth, state.deskHeight};
    desktop.dialogs().showModeless(progressNoticeBox(desk, state.screenWidthPx, text));
}

void hideProgressNotice(ShellState&, Desktop& desktop) {
    // The number must match the one progressNoticeBox gives its box.
    desktop.dialogs().closeBox(0);
    desktop.system().busyCursor(false);
}

}  // namespace scriptal
