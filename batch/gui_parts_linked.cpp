// SPDX-License-Identifier: GPL-3.0-or-later
// The designed forms linked into the program: the desktop's, the tests' and the module's own;
// the image codec beside them is picture/image_codec_linked.cpp.
#include "batch/gui_parts.h"

namespace scriptal {

const DesignedForms* designedForms() {
    return qtGuiParts().forms;
}

}  // namespace scriptal
