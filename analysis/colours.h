// The 16 colours of the feedback drawn over a manuscript's picture.
#pragma once

#include "platform/desktop.h"

namespace scriptal {

// The colour of index 0..15 (black, dark red, ... white).
Rgb colourOf(int index);

// Selects colour trunc(i) for the following drawing; indices outside 0..15 change nothing.
void selectColour(Drawing& drawing, double i);

}  // namespace scriptal
