// The Windows menu's arrangements of the document windows inside the desk.
#pragma once

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// Applies the arrangement lastArrangement: Rows, Columns, Tile, Cascade, Iconize all or
// Restore all.
void arrangeWindows(ShellState& state, Desktop& desktop);
// Tiles the document windows.
void tileWindows(ShellState& state, Desktop& desktop);
// Restores every iconized document window and gives it back its full title.
void restoreAllWindows(ShellState& state, Desktop& desktop);

}  // namespace scriptal
