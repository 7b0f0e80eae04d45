#include "shell/arrangement.h"

#include <algorithm>

#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

bool isOpenWindow(Desktop& desktop, int window) {
    return desktop.windows().exists(window) && !desktop.windows().iconized(window);
}

// Rows (vertical = false) or Columns (vertical = true): the open windows in equal bands,
// in the order of their numbers; an image window no larger than its picture.
void bands(ShellState& state, Desktop& desktop, bool vertical) {
    const int bandCount = state.openWindowCount;
    const int bandWidth = vertical ? state.deskWidth / bandCount : state.deskWidth;
    const int bandHeight = vertical ? state.deskHeight : state.deskHeight / bandCount;
    int band = 0;
    for (int window = 2; window <= kLastDocumentWindow; ++window) {
        if (!isOpenWindow(desktop, window)) continue;
        desktop.windows().move(window, vertical ? bandWidth * band : 0,
                               vertical ? 0 : bandHeight * band);
        int width = bandWidth;
        int height = bandHeight;
        const int slot = slotOfWindow(window);
        if (window % 2 == 0 && state.slot[slot].loaded()) {
            width = std::min(bandWidth, pictureWindowWidth(state, desktop, slot));
            height = std::min(bandHeight, pictureWindowHeight(state, desktop, slot));
        }
        desktop.windows().resize(window, width, height);
        ++band;
    }
}

}  // namespace

void tileWindows(ShellState&, Desktop& desktop) {
    desktop.windows().tile();
}

void restoreAllWindows(ShellState& state, Desktop& desktop) {
    for (int window = 2; window <= kLastDocumentWindow; ++window) {
        if (!desktop.windows().exists(window) || !desktop.windows().iconized(window)) continue;
        desktop.windows().restore(window);
        desktop.windows().retitle(window, state.windowTitles[window]);
    }
}

void arrangeWindows(ShellState& state, Desktop& desktop) {
    state.openWindowCount = 0;
    for (int window = 2; window <= kLastDocumentWindow; ++window)
        if (isOpenWindow(desktop, window)) ++state.openWindowCount;
    const bool any = state.openWindowCount > 0;

    switch (state.lastArrangement) {
        case kRowsCommand:
            if (any) bands(state, desktop, false);
            break;
        case kColumnsCommand:
            if (any) bands(state, desktop, true);
            break;
        case kTileCommand:
            if (any) tileWindows(state, desktop);
            break;
        case kCascadeCommand:
            if (any) desktop.windows().cascade();
            break;
        case kIconizeAllCommand:
            for (int window = 2; window <= kLastDocumentWindow; ++window) {
                if (!isOpenWindow(desktop, window)) continue;
                desktop.windows().minimize(window);
                desktop.windows().retitle(window, shortTitle(state, window));
            }
            break;
        case kRestoreAllCommand:
            restoreAllWindows(state, desktop);
            break;
        default:
            break;
    }
}

}  // namespace scriptal
