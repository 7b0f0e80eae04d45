// SPDX-License-Identifier: GPL-3.0-or-later
// Preparing a photographed or grey-scanned page before it is made 1-bit: the sheet cut out of a
// darker table, and a threshold that follows an uneven light. Two-colour pictures never come here.
#pragma once

#include <optional>

#include "picture/picture_decoder.h"
#include "picture/raster.h"

namespace scriptal {

// A box of pixels from the top-left corner, px, counting from 0.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelBox&) const = default;
};

// A sheet cut out of a picture: the cut picture, and where it lay in the picture.
struct SheetCut {
    GreyPicture sheet;
    PixelBox box;
};

// When the picture's border is clearly darker than its middle, the sheet cut out of it as
// cropToSheet cuts it; otherwise nothing.
std::optional<SheetCut> cutSheet(const GreyPicture& picture);

// When the picture's border is clearly darker than its middle (a sheet photographed on a table,
// a scanner's dark lid), the picture cut to the sheet's bounding box, with what is left of the
// table inside that box painted in the sheet's nearest paper level; otherwise the picture as it
// is.
GreyPicture cropToSheet(const GreyPicture& picture);

// Whether the paper's level is even enough over the picture for one global threshold: the
// paper levels (90th percentiles) of an 8 x 8 grid of blocks spread over at most three
// quarters of the contrast between the mean levels of Otsu's two classes. A picture under 64 px on
// a side is taken as even.
bool lightIsEven(const GreyPicture& picture);

// Sauvola's local threshold: a pixel is ink when its level is at or below
// m (1 + k (s / 128 - 1)), m and s the mean and standard deviation of the levels in a square
// window centred on it, sized to the picture (a sixteenth of its smaller side, at least 15 px).
Raster sauvolaRaster(const GreyPicture& picture);
// k: low, since reduced strokes are grey.
inline constexpr double kSauvolaSensitivity = 0.075;
// The side of Sauvola's window for a picture, px.
inline int sauvolaWindowPx(int width, int height) {
    const int smaller = width < height ? width : height;
    return 2 * (smaller / 32 > 7 ? smaller / 32 : 7) + 1;
}

// The 1-bit raster of a page that is not two-colour: Otsu's threshold where the light is even,
// Sauvola's where it is not.
Raster pageRaster(const GreyPicture& picture);

}  // namespace scriptal
