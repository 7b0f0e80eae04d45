// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt Gui parts linked into the program: the desktop's, the tests' and the module's own.
#include "batch/gui_parts.h"

namespace scriptal {

const ImageCodec* imageCodec() {
    return qtGuiParts().codec;
}

const DesignedForms* designedForms() {
    return qtGuiParts().forms;
}

}  // namespace scriptal
