// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/page_view.h"

#include <optional>
#include <string>

#include "picture/picture_decoder.h"
#include "picture/picture_loader.h"
#include "shell/messages.h"

namespace scriptal {
namespace {

// The outline's colour: apart from the analysis's red, grey, blue and green.
constexpr Rgb kWindowOutline{255, 0, 255};

}  // namespace

// The gate for the other functions here: windows exist only for a page that was prepared, so a
// loaded picture analysed as it is gives false.
bool hasPreparedPage(const ShellState& state, int slot) {
    return state.slot[slot].loaded() && !state.slot[slot].manuscript.preparation.windows.empty();
}

void showPageItems(ShellState& state, Desktop& desktop, int slot) {
    if (!hasPreparedPage(state, slot)) return;
    const ManuscriptSlot& shown = state.slot[slot];
    // The check marks are copied from the slot's two flags at this moment, so this must run again
    // after either flag changes.
    desktop.menus().setWindowItems(
        imageWindowOf(slot),
        {{kShowPictureCommand, state.text(kMessages.showPictureItem), shown.showingPicture},
         {kOutlineWindowsCommand, state.text(kMessages.outlineWindowsItem),
          shown.outliningWindows}});
}

void switchPageView(ShellState& state, Desktop& desktop, int window, int command) {
    // Image windows have even numbers from 2 up; an odd number such as 3 is refused before it can
    // be turned into a slot index.
    if (window < 2 || window > kLastDocumentWindow || window % 2 != 0) return;
    const int slot = slotOfWindow(window);
    if (!hasPreparedPage(state, slot)) return;
    ManuscriptSlot& shown = state.slot[slot];
    if (command == kOutlineWindowsCommand) {
        shown.outliningWindows = !shown.outliningWindows;
    } else if (command == kShowPictureCommand && shown.showingPicture) {
        // A null picture with an empty place takes the source picture away, which leaves the
        // prepared page to be shown.
        desktop.drawing().showSourcePicture(window, nullptr, {});
        shown.showingPicture = false;
    } else if (command == kShowPictureCommand) {
        // Decoded as the loading decoded it, so that the sheet's place holds.
        const std::optional<std::string> bytes =
            desktop.files().readAtMost(shown.picturePath, kLargestPictureFileBytes);
        const std::optional<GreyPicture> picture =
            bytes ? decodePicture(
                        std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()))
                  : std::nullopt;
        // A file that can't be read and one that can't be decoded both end here, before the flag
        // changes, so the check mark still matches the view.
        if (!picture) {
            showNotice(desktop, state.text(kMessages.unreadableFile));
            return;
        }
        desktop.drawing().showSourcePicture(window, &*picture, shown.manuscript.preparation.sheet);
        shown.showingPicture = true;
    }
    showPageItems(state, desktop, slot);
    desktop.windows().repaint(window);
}

void outlineAnalysisWindows(const ShellState& state, Desktop& desktop, int window) {
    const int slot = slotOfWindow(window);
    if (!hasPreparedPage(state, slot) || !state.slot[slot].outliningWindows) return;
    Drawing& drawing = desktop.drawing();
    drawing.target(window);
    drawing.setColor(kWindowOutline);
    // Both corners belong to the box, hence the minus 1: x 10 with width 5 runs from 10 to 14.
    for (const PixelBox& box : state.slot[slot].manuscript.preparation.windows)
        drawing.rectangle(box.x, box.y, box.x + box.width - 1, box.y + box.height - 1);
}

}  // namespace scriptal
