// SPDX-License-Identifier: GPL-3.0-or-later
// What an analysis needs of a manuscript slot.
#pragma once

#include <string>

#include "picture/picture_resolution.h"
#include "picture/raster.h"

namespace scriptal {

struct Manuscript {
    std::string name;                   // file name without directory, extension included
    Raster raster;                      // the loaded picture; the cleaning may change it
    double realHeightCm = 0;            // real height of the picture, cm; 0 until known
    bool heightsLookedUp = false;       // the heights file was consulted for this manuscript
    PictureResolution resolution = {};  // as the picture file states it
    int imageWindow = 0;                // window number of its image window (2k - 2)
};

}  // namespace scriptal
