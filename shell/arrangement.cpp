// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/arrangement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

// Places the document windows on the desk according to lastArrangement. arrangeWindows counts the
// open ones, meaning those that exist and are not iconized, and hands over to one arrangement. The
// band layout divides by that shared count, while tile and cascade gather their own list of open
// windows. For those two, tileCells and cascadePlaces compute plain rectangles, which are then
// applied to the windows by matching index. Even window numbers with a loaded slot are treated as
// pictures and kept to the picture's size.
bool isOpenWindow(Desktop& desktop, int window) {
    return desktop.windows().exists(window) && !desktop.windows().iconized(window);
}

// Rows (vertical = false) or Columns (vertical = true): the open windows in equal bands,
// in the order of their numbers; an image window no larger than its picture.
void bands(ShellState& state, Desktop& desktop, bool vertical) {
    // Must not be zero, since it divides below; arrangeWindows calls this only with at least one
    // open window. It must also come from the same isOpenWindow test as the loop, or bands would
    // be missing or left empty.
    const int bandCount = state.openWindowCount;
    // The division drops the remainder. Three columns on a desk 1000 wide are 333 each, at 0, 333
    // and 666, and one pixel stays free at the right.
    const int bandWidth = vertical ? state.deskWidth / bandCount : state.deskWidth;
    const int bandHeight = vertical ? state.deskHeight : state.deskHeight / bandCount;
    int band = 0;
    for (int window = 2; window <= kLastDocumentWindow; ++window) {
        if (!isOpenWindow(desktop, window)) continue;
        // The place depends on the band alone, so a picture smaller than its band leaves a gap and
        // does not pull the next window closer.
        desktop.windows().move(window, vertical ? bandWidth * band : 0,
                               vertical ? 0 : bandHeight * band);
        int width = bandWidth;
        int height = bandHeight;
        const int slot = slotOfWindow(window);
        // A report window, or an image window whose slot is not loaded, takes the whole band.
        if (window % 2 == 0 && state.slot[slot].loaded()) {
            width = std::min(bandWidth, pictureWindowWidth(state, desktop, slot));
            height = std::min(bandHeight, pictureWindowHeight(state, desktop, slot));
        }
        desktop.windows().resize(window, width, height);
        // Counts just the windows placed, so closed and iconized ones leave no empty band.
        ++band;
    }
}

// Returned in ascending window number, which fixes the order of the tiles and of the cascade.
std::vector<int> openWindows(Desktop& desktop) {
    std::vector<int> open;
    for (int window = 2; window <= kLastDocumentWindow; ++window)
        if (isOpenWindow(desktop, window)) open.push_back(window);
    return open;
}

// The outer size a window asks for: an image window its picture's, a report window the desk's.
Rect wantedSize(ShellState& state, Desktop& desktop, int window) {
    // The callers use the width and height alone; the zero position is a filler.
    const int slot = slotOfWindow(window);
    if (window % 2 == 0 && state.slot[slot].loaded())
        return {0, 0, pictureWindowWidth(state, desktop, slot),
                pictureWindowHeight(state, desktop, slot)};
    return {0, 0, state.deskWidth, state.deskHeight};
}

}  // namespace

// Five windows on a desk of 1200 x 800 give 3 columns and 2 rows, each 400 high. The first row has
// three cells 400 wide, the second has two cells 600 wide. Cells come row by row from the left, in
// the order tileWindows assigns them.
std::vector<Rect> tileCells(int count, int deskWidth, int deskHeight) {
    std::vector<Rect> cells;
    // A count of zero would give zero columns and a division by zero below.
    if (count <= 0) return cells;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // Division rounded up, so a partly filled row counts. It also leaves at least one window for
    // the last row, which keeps inRow above zero.
    const int rows = (count + columns - 1) / columns;
    const int cellHeight = deskHeight / rows;
    for (int row = 0; row < rows; ++row) {
        // The last row shares the whole width among the windows left.
        const int inRow = row < rows - 1 ? columns : count - columns * (rows - 1);
        const int cellWidth = deskWidth / inRow;
        for (int column = 0; column < inRow; ++column)
            cells.push_back({column * cellWidth, row * cellHeight, cellWidth, cellHeight});
    }
    return cells;
}

std::vector<Rect> cascadePlaces(const std::vector<Rect>& sizes, int step, int deskWidth,
                                int deskHeight) {
    // The offset starts again from the corner once it passes half the desk.
    const int room = std::min(deskWidth, deskHeight) / 2;
    // With a step of 20 on a desk of 1000 x 600, room is 300 and a run has 16 places, at offsets 0
    // to 300; the seventeenth window starts at 0 again. A step of zero or less puts them all in
    // the corner.
    const int perRun = step > 0 ? std::max(1, room / step + 1) : 1;
    std::vector<Rect> places;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int offset = static_cast<int>(i % perRun) * step;
        // The size is cut by the offset so that the right and lower edges stay on the desk.
        places.push_back({offset, offset, std::min(sizes[i].width, deskWidth - offset),
                          std::min(sizes[i].height, deskHeight - offset)});
    }
    return places;
}

void tileWindows(ShellState& state, Desktop& desktop) {
    const std::vector<int> open = openWindows(desktop);
    // There is one cell for each open window, so the same index serves both lists. With none open
    // both are empty and nothing moves.
    const std::vector<Rect> cells =
        tileCells(static_cast<int>(open.size()), state.deskWidth, state.deskHeight);
    for (size_t i = 0; i < open.size(); ++i) {
        const Rect wanted = wantedSize(state, desktop, open[i]);
        desktop.windows().move(open[i], cells[i].x, cells[i].y);
        desktop.windows().resize(open[i], std::min(cells[i].width, wanted.width),
                                 std::min(cells[i].height, wanted.height));
    }
}

void cascadeWindows(ShellState& state, Desktop& desktop) {
    const std::vector<int> open = openWindows(desktop);
    // Sizes are gathered for all windows first, in the order of `open`, so that places[i] belongs
    // to open[i].
    std::vector<Rect> sizes;
    for (int window : open) sizes.push_back(wantedSize(state, desktop, window));
    const std::vector<Rect> places =
        cascadePlaces(sizes, desktop.windows().captionHeight(), state.deskWidth, state.deskHeight);
    for (size_t i = 0; i < open.size(); ++i) {
        desktop.windows().move(open[i], places[i].x, places[i].y);
        desktop.windows().resize(open[i], places[i].width, places[i].height);
        desktop.windows().bringToTop(open[i]);  // the last window on top, each caption seen
    }
}

void restoreAllWindows(ShellState& state, Desktop& desktop) {
    for (int window = 2; window <= kLastDocumentWindow; ++window) {
        if (!desktop.windows().exists(window) || !desktop.windows().iconized(window)) continue;
        desktop.windows().restore(window);
        // Iconizing replaced the title by a short one; windowTitles still holds the full one.
        desktop.windows().retitle(window, state.windowTitles[window]);
    }
}

void arrangeWindows(ShellState& state, Desktop& desktop) {
    state.openWindowCount = 0;
    for (int window = 2; window <= kLastDocumentWindow; ++window)
        if (isOpenWindow(desktop, window)) ++state.openWindowCount;
    // Guards the band layout against dividing by zero.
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
            if (any) cascadeWindows(state, desktop);
            break;
        case kIconizeAllCommand:
            for (int window = 2; window <= kLastDocumentWindow; ++window) {
                // Windows already iconized are passed over and keep the title they have.
                if (!isOpenWindow(desktop, window)) continue;
                desktop.windows().minimize(window);
                desktop.windows().retitle(window, shortTitle(state, window));
            }
            break;
        // Not tied to `any`: iconized windows are not counted as open, so the count may be zero
        // just when there is something to restore.
        case kRestoreAllCommand:
            restoreAllWindows(state, desktop);
            break;
        default:
            break;
    }
}

}  // namespace scriptal
