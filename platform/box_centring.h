// SPDX-License-Identifier: GPL-3.0-or-later
// The position that centres a dialog box on the desk, kept on the screen.
#pragma once

#include "platform/desktop.h"

namespace scriptal {

// Left edge, screen px, of a box `width` px wide centred on `desk`; moved left so that the
// box ends at the screen's right edge at most, and never left of 0.
int centredBoxX(const Rect& desk, int screenWidth, int width);
// Top edge, screen px, of a box `height` px high centred on `desk`, kept on the screen likewise.
int centredBoxY(const Rect& desk, int screenHeight, int height);

}  // namespace scriptal
