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
    const int n = state.W_FEN_OUV;
    const int bandW = vertical ? state.W_W_DESK / n : state.W_W_DESK;
    const int bandH = vertical ? state.W_H_DESK : state.W_H_DESK / n;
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

void P_MOSAIQUE(ShellState&, Desktop& desktop) {
    desktop.windows().tile();
}

void P_RESTAURE(ShellState& state, Desktop& desktop) {
    for (int w = 2; w <= kLastDocumentWindow; ++w) {
        if (!desktop.windows().exists(w) || !desktop.windows().iconized(w)) continue;
        desktop.windows().restore(w);
        desktop.windows().retitle(w, state.X_TAB_TITRE[w]);
    }
}

void P_RANGE_FENETRES(ShellState& state, Desktop& desktop) {
    state.W_FEN_OUV = 0;
    for (int w = 2; w <= kLastDocumentWindow; ++w)
        if (openWindow(desktop, w)) ++state.W_FEN_OUV;
    const bool any = state.W_FEN_OUV > 0;

    switch (state.W_RANGE_OPT) {
        case W_BANDHOR:
            if (any) bands(state, desktop, false);
            break;
        case W_BANDVER:
            if (any) bands(state, desktop, true);
            break;
        case W_MOSA:
            if (any) P_MOSAIQUE(state, desktop);
            break;
        case W_CASCADE:
            if (any) desktop.windows().cascade();
            break;
        case W_ICOTOU:
            for (int w = 2; w <= kLastDocumentWindow; ++w) {
                if (!openWindow(desktop, w)) continue;
                desktop.windows().minimize(w);
                desktop.windows().retitle(w, shortTitle(state, w));
            }
            break;
        case W_RESTAU:
            P_RESTAURE(state, desktop);
            break;
        default:
            break;
    }
}

}  // namespace scriptal
