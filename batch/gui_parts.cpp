// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/gui_parts.h"

namespace scriptal {

// Bundles version, codec and forms in one static, valid until the program ends.
const GuiParts& qtGuiParts() {
    static const GuiParts parts{SCRIPTAL_VERSION, &qtImageCodec(), &qtDesignedForms()};
    return parts;
}

}  // namespace scriptal
