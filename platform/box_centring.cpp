// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/box_centring.h"

namespace scriptal {
namespace {

// Centres a box on the desk along one axis, then clamps it to the screen; both public functions
// share it.
int centre(int deskOrigin, int deskSize, int screenSize, int size) {
    int p = (deskSize - size) / 2 + deskOrigin;
    if (p + size > screenSize) p = screenSize - size;
    // Must come last: size 700 on a 640 screen gives -60 above, then 0.
    if (p < 0) p = 0;
    return p;
}

}  // namespace

int centredBoxX(const Rect& desk, int screenWidth, int width) {
    return centre(desk.x, desk.width, screenWidth, width);
}

int centredBoxY(const Rect& desk, int screenHeight, int height) {
    return centre(desk.y, desk.height, screenHeight, height);
}

}  // namespace scriptal
