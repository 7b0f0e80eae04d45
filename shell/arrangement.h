// The Windows menu's arrangements of the document windows inside the desk.
#pragma once

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// Applies the arrangement W_RANGE_OPT: Rows, Columns, Tile, Cascade, Iconize all or
// Restore all.
void P_RANGE_FENETRES(ShellState& state, Desktop& desktop);
// Tiles the document windows.
void P_MOSAIQUE(ShellState& state, Desktop& desktop);
// Restores every iconized document window and gives it back its full title.
void P_RESTAURE(ShellState& state, Desktop& desktop);

}  // namespace scriptal
