#include "shell/slots_and_windows.h"

#include <algorithm>
#include <vector>

#include "shell/menus.h"
#include "shell/messages.h"

namespace scriptal {

void resetAllSlots(ShellState& state) {
    for (ManuscriptSlot& s : state.slot) {
        s.slotNumber = -1;
        s.manuscript = Manuscript{};
    }
}

void findFreeSlot(ShellState& state) {
    state.freeSlot = -1;
    for (int k = kFirstSlot; k <= kLastSlot; ++k) {
        if (state.slot[k].slotNumber == -1) {
            state.freeSlot = k;
            return;
        }
    }
}

void emptySlot(ShellState& state, Desktop& desktop, int k) {
    ManuscriptSlot& slot = state.slot[k];
    if (slot.loaded()) desktop.drawing().releasePicture(imageWindowOf(k));
    slot.manuscript = Manuscript{};
    slot.slotNumber = -1;
}

bool isDocumentWindow(Desktop& desktop, int w) {
    return w >= 2 && w <= kLastDocumentWindow && desktop.windows().exists(w);
}

int countDocumentWindows(const ShellState&, Desktop& desktop) {
    int n = 0;
    for (int w = 2; w <= kLastDocumentWindow; ++w)
        if (desktop.windows().exists(w)) ++n;
    return n;
}

int countPictureWindows(const ShellState& state, Desktop& desktop) {
    int n = 0;
    for (int w = 2; w <= kLastDocumentWindow; w += 2)
        if (desktop.windows().exists(w) && state.slot[slotOfWindow(w)].loaded()) ++n;
    return n;
}

int pictureWindowWidth(const ShellState& state, Desktop& desktop, int k) {
    return state.slot[k].manuscript.raster.width() + 2 * desktop.windows().borderWidth();
}

int pictureWindowHeight(const ShellState& state, Desktop& desktop, int k) {
    const Windows& win = desktop.windows();
    return state.slot[k].manuscript.raster.height() + 2 * win.borderHeight() + win.captionHeight() -
           1;
}

std::string namePart(const std::string& fileName) {
    return fileName.substr(0, fileName.find('.'));
}

std::string shortTitle(const ShellState& state, int w) {
    const std::string& name = state.slot[slotOfWindow(w)].manuscript.name;
    if (w % 2 == 0) return name;
    return state.text(kMessages.reportWindowShortTitle) + namePart(name);
}

void openDocumentWindow(ShellState& state, Desktop& desktop, int w) {
    const int k = slotOfWindow(w);
    const bool image = w % 2 == 0;
    int width = state.deskWidth;
    int height = state.deskHeight;
    if (image) {
        width = std::min(state.deskWidth, pictureWindowWidth(state, desktop, k));
        height = std::min(state.deskHeight, pictureWindowHeight(state, desktop, k));
    }
    enableWindowsItems(state, desktop);
    desktop.windows().open(w, image ? WindowKind::Image : WindowKind::Report,
                           Rect{0, 0, width, height}, state.windowTitles[w]);
    if (image) return;

    desktop.system().busyCursor(true);
    std::vector<std::string> lines;
    if (state.reportLines) lines = state.reportLines(state, k);
    if (static_cast<int>(lines.size()) > kMaxReportLines) lines.resize(kMaxReportLines);
    state.slot[k].reportLineCount = static_cast<double>(lines.size());
    desktop.system().busyCursor(false);
    desktop.windows().setListLines(w, lines);
}

void repaintDocumentWindow(ShellState& state, Desktop& desktop, int w) {
    Windows& win = desktop.windows();
    desktop.drawing().target(w);
    if (win.iconized(w)) {
        win.retitle(w, shortTitle(state, w));
        return;
    }
    win.retitle(w, state.windowTitles[w]);
    // A report window's list follows its client area by itself; an image window shows its
    // picture again, wiping the drawing done over it.
    if (w % 2 == 0 && state.slot[slotOfWindow(w)].loaded()) desktop.drawing().drawPicture(w);
}

void closeDocumentWindow(ShellState& state, Desktop& desktop, int w) {
    Windows& win = desktop.windows();
    win.close(w);
    const int k = slotOfWindow(w);
    if (w % 2 == 0 && state.slot[k].loaded()) {
        emptySlot(state, desktop, k);
        if (win.exists(w + 1)) win.close(w + 1);
    }
    greyForOpenWindows(state, desktop);
}

void closeAllDocumentWindows(ShellState& state, Desktop& desktop) {
    const bool yes = confirm(desktop, state.text(kMessages.allDataLost));
    while (desktop.system().mouseButtonDown()) {
    }
    if (!yes) return;
    for (int i = 2; i <= kLastDocumentWindow; ++i) {
        if (!desktop.windows().exists(i)) continue;
        desktop.windows().close(i);
        const int k = slotOfWindow(i);
        if (state.slot[k].loaded()) emptySlot(state, desktop, k);
    }
    greyAnalysisItem(state, desktop);
    greyWindowsItems(state, desktop);
}

}  // namespace scriptal
