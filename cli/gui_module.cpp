// SPDX-License-Identifier: GPL-3.0-or-later
// libscriptal-gui.so, the batch tool's module of the parts that need Qt Gui: the only symbol it
// exports gives them.
#include "batch/gui_parts.h"

extern "C" const scriptal::GuiParts* scriptal_gui_parts() {
    return &scriptal::qtGuiParts();
}
