// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows menu's arrangements of the document windows inside the desk.
#pragma once

#include <vector>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// Applies the arrangement lastArrangement: Rows, Columns, Tile, Cascade, Iconize all or
// Restore all.
void arrangeWindows(ShellState& state, Desktop& desktop);
// Tile: the open document windows in a grid of equal cells that do not overlap, in the order
// of their numbers; an image window no larger than its picture.
void tileWindows(ShellState& state, Desktop& desktop);
// Cascade: each open window at its picture's size (a report window at the desk's), clamped to
// the desk, one title bar lower and to the right of the one before.
void cascadeWindows(ShellState& state, Desktop& desktop);

// The cells of Tile for `count` windows on a desk of deskWidth x deskHeight px: about as many
// columns as rows, the last row shared among the windows left.
std::vector<Rect> tileCells(int count, int deskWidth, int deskHeight);
// The places of Cascade for windows of outer `sizes`: offset by `step` px each, clamped to the
// desk.
std::vector<Rect> cascadePlaces(const std::vector<Rect>& sizes, int step, int deskWidth,
                                int deskHeight);
// Restores every iconized document window and gives it back its full title.
void restoreAllWindows(ShellState& state, Desktop& desktop);

}  // namespace scriptal
