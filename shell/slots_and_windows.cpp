// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/slots_and_windows.h"

#include <algorithm>
#include <vector>

#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/page_view.h"

namespace scriptal {

// Keeps the manuscript slots and their windows in step: slot k owns image window 2k - 2 and report
// window 2k - 1, so slot 14 has windows 26 and 27. Opening reads the titles, desk size and slot
// contents already held in the shared state, and fits an image window to its zoomed picture.
// Closing an image window empties its slot and takes the report window with it, while closing a
// report window leaves the slot loaded. The closing commands regrey the menus last, after windows
// and slots have settled.
void resetAllSlots(ShellState& state) {
    for (ManuscriptSlot& each : state.slot) {
        each.slotNumber = -1;
        each.manuscript = Manuscript{};
        each.pictureFolder.clear();
    }
}

std::optional<int> findFreeSlot(const ShellState& state) {
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot)
        if (state.slot[slot].slotNumber == -1) return slot;
    return std::nullopt;
}

// The release depends on `loaded()`, so it has to come before the slot number goes back to -1. A
// slot that is already free passes through without a release, which lets quitProgram call this for
// every slot.
void emptySlot(ShellState& state, Desktop& desktop, int slot) {
    ManuscriptSlot& emptied = state.slot[slot];
    if (emptied.loaded()) desktop.drawing().releasePicture(imageWindowOf(slot));
    emptied.manuscript = Manuscript{};
    emptied.pictureFolder.clear();
    emptied.picturePath.clear();
    emptied.showingPicture = emptied.outliningWindows = false;
    emptied.slotNumber = -1;
}

bool isDocumentWindow(Desktop& desktop, int window) {
    return window >= 2 && window <= kLastDocumentWindow && desktop.windows().exists(window);
}

int countDocumentWindows(const ShellState&, Desktop& desktop) {
    int count = 0;
    for (int window = 2; window <= kLastDocumentWindow; ++window)
        if (desktop.windows().exists(window)) ++count;
    return count;
}

// Steps by two because image windows have the even numbers.
int countPictureWindows(const ShellState& state, Desktop& desktop) {
    int count = 0;
    for (int window = 2; window <= kLastDocumentWindow; window += 2)
        if (desktop.windows().exists(window) && state.slot[slotOfWindow(window)].loaded()) ++count;
    return count;
}

// Multiplies before dividing, so the zoom rounds down only once: 333 pixels at 50 percent give
// 16650 / 100 = 166, and borders of 4 make 174.
int pictureWindowWidth(const ShellState& state, Desktop& desktop, int slot) {
    const int zoom = desktop.windows().zoomPercent(imageWindowOf(slot));
    return state.slot[slot].manuscript.raster.width() * zoom / 100 +
           2 * desktop.windows().borderWidth();
}

int pictureWindowHeight(const ShellState& state, Desktop& desktop, int slot) {
    const Windows& win = desktop.windows();
    const int zoom = win.zoomPercent(imageWindowOf(slot));
    return state.slot[slot].manuscript.raster.height() * zoom / 100 + 2 * win.borderHeight() +
           win.captionHeight() - 1;
}

// Without a "." `find` gives npos and `substr` keeps the whole name; "page.1.bmp" gives "page",
// and ".bmp" gives an empty string.
std::string namePart(const std::string& fileName) {
    return fileName.substr(0, fileName.find('.'));
}

std::string shortTitle(const ShellState& state, int window) {
    const std::string& name = state.slot[slotOfWindow(window)].manuscript.name;
    if (window % 2 == 0) return name;
    return state.text(kMessages.reportWindowShortTitle) + namePart(name);
}

// The caller must have filled `windowTitles[window]` and, for an image window, the slot's raster,
// since both are read here. A report window takes the whole desk.
void openDocumentWindow(ShellState& state, Desktop& desktop, int window) {
    const int slot = slotOfWindow(window);
    const bool image = window % 2 == 0;
    int width = state.deskWidth;
    int height = state.deskHeight;
    if (image) {
        width = std::min(state.deskWidth, pictureWindowWidth(state, desktop, slot));
        height = std::min(state.deskHeight, pictureWindowHeight(state, desktop, slot));
    }
    enableWindowsItems(state, desktop);
    desktop.windows().open(window, image ? WindowKind::Image : WindowKind::Report,
                           Rect{0, 0, width, height}, state.windowTitles[window]);
    if (image) return;

    desktop.system().busyCursor(true);
    std::vector<std::string> lines;
    if (state.reportLines) lines = state.reportLines(state, slot);
    // Cut before the count is stored, so `reportLineCount` matches the lines handed to the list;
    // 250 built lines are kept and counted as 200. With no hook set, the list is empty and the
    // count 0.
    if (static_cast<int>(lines.size()) > kMaxReportLines) lines.resize(kMaxReportLines);
    state.slot[slot].reportLineCount = static_cast<int>(lines.size());
    desktop.system().busyCursor(false);
    desktop.windows().setListLines(window, lines);
}

void repaintDocumentWindow(ShellState& state, Desktop& desktop, int window) {
    Windows& win = desktop.windows();
    desktop.drawing().target(window);
    // An iconized window gets only its short title and no drawing; the full title comes back at
    // the first repaint after it is restored.
    if (win.iconized(window)) {
        win.retitle(window, shortTitle(state, window));
        return;
    }
    win.retitle(window, state.windowTitles[window]);
    // A report window's list follows its client area by itself; an image window shows its
    // picture again, wiping the drawing done over it.
    if (window % 2 == 0 && state.slot[slotOfWindow(window)].loaded()) {
        desktop.drawing().drawPicture(window);
        outlineAnalysisWindows(state, desktop, window);
    }
}

void closeDocumentWindow(ShellState& state, Desktop& desktop, int window) {
    Windows& win = desktop.windows();
    win.close(window);
    const int slot = slotOfWindow(window);
    // Closing window 6, for example, frees slot 4 and then closes report window 7 if it is open,
    // as a report has no picture to describe once its slot is empty.
    if (window % 2 == 0 && state.slot[slot].loaded()) {
        emptySlot(state, desktop, slot);
        if (win.exists(window + 1)) win.close(window + 1);
    }
    greyForOpenWindows(state, desktop);
}

void closeAllDocumentWindows(ShellState& state, Desktop& desktop) {
    const bool yes = confirm(desktop, state.text(kMessages.allDataLost));
    // Waits for the mouse button to come up, whatever the answer was, so no window closes while it
    // is still held down.
    while (desktop.system().mouseButtonDown()) {
    }
    if (!yes) return;
    for (int window = 2; window <= kLastDocumentWindow; ++window) {
        if (!desktop.windows().exists(window)) continue;
        desktop.windows().close(window);
        const int slot = slotOfWindow(window);
        // The image window comes first in the count and empties the slot, so its report window,
        // one number later, finds the slot free and is simply closed.
        if (state.slot[slot].loaded()) emptySlot(state, desktop, slot);
    }
    greyAnalysisItem(state, desktop);
    greyWindowsItems(state, desktop);
}

}  // namespace scriptal
