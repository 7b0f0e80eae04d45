/*
 * Looks up drawing colours in one fixed table of sixteen and handles a bad index in two ways:
 * colourOf throws, while selectColour leaves the drawing's colour as it was.
 */
#include "analysis/colours.h"

#include <array>

namespace scriptal {
namespace {

constexpr std::array<Rgb, 16> kColours = {{{0, 0, 0},
                                           {128, 0, 0},
                                           {0, 128, 0},
                                           {128, 128, 0},
                                           {0, 0, 128},
                                           {128, 0, 128},
                                           {0, 128, 128},
                                           {192, 192, 192},
                                           {128, 128, 128},
                                           {255, 0, 0},
                                           {0, 255, 0},
                                           {255, 255, 0},
                                           {0, 0, 255},
                                           {255, 0, 255},
                                           {0, 255, 255},
                                           {255, 255, 255}}};

}  // namespace

Rgb colourOf(int index) {
    // A negative index converts to a huge size_t, so at() throws std::out_of_range for it as for
    // 16.
    return kColours.at(static_cast<size_t>(index));
}

void selectColour(Drawing& drawing, double i) {
    // The negated test also turns away NaN, whose cast to int would be undefined; -0.5 passes and
    // becomes 0, 15.9 becomes 15.
    if (!(i > -1.0 && i < 16.0)) return;
    const int index = static_cast<int>(i);  // truncated toward zero
    if (index < 0 || index > 15) return;
    drawing.setColor(kColours[index]);
}

}  // namespace scriptal
