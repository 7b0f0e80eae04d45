#include "shell/arrangement.h"

#include <algorithm>

#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

bool openWindow(Desktop& desktop, int w) {
    return desktop.windows().exists(w) && !desktop.windows().iconized(w);
}

// Rows (vertical = false) or Columns (vertical = true): the open windows in equal bands,
// in the order of their numbers; an image window no larger than its picture.
void bands(ShellState& state, Desktop& desktop, bool vertical) {
    const int n = state.openWindowCount;
    const int bandW = vertical ? state.deskWidth / n : state.deskWidth;
    const int bandH = vertical ? state.deskHeight : state.deskHeight / n;
    int i = 0;
    for (int w = 2; w <= kLastDocumentWindow; ++w) {
        if (!openWindow(desktop, w)) continue;
        desktop.windows().move(w, vertical ? bandW * i : 0, vertical ? 0 : bandH * i);
        int width = bandW;
        int height = bandH;
        const int k = slotOfWindow(w);
        if (w % 2 == 0 && state.slot[k].loaded()) {
            width = std::min(bandW, pictureWindowWidth(state, desktop, k));
            height = std::min(bandH, pictureWindowHeight(state, desktop, k));
        }
        desktop.windows().resize(w, width, height);
        ++i;
    }
}

}  // namespace

void tileWindows(ShellState&, Desktop& desktop) {
    desktop.windows().tile();
}

void restoreAllWindows(ShellState& state, Desktop& desktop) {
    for (int w = 2; w <= kLastDocumentWindow; ++w) {
        if (!desktop.windows().exists(w) || !desktop.windows().iconized(w)) continue;
        desktop.windows().restore(w);
        desktop.windows().retitle(w, state.windowTitles[w]);
    }
}

void arrangeWindows(ShellState& state, Desktop& desktop) {
    state.openWindowCount = 0;
    for (int w = 2; w <= kLastDocumentWindow; ++w)
        if (openWindow(desktop, w)) ++state.openWindowCount;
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
            for (int w = 2; w <= kLastDocumentWindow; ++w) {
                if (!openWindow(desktop, w)) continue;
                desktop.windows().minimize(w);
                desktop.windows().retitle(w, shortTitle(state, w));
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
