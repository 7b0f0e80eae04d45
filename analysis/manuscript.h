// SPDX-License-Identifier: GPL-3.0-or-later
// What an analysis needs of a manuscript slot.
#pragma once

#include <string>

#include "picture/picture_resolution.h"
#include "picture/raster.h"
#include "picture/writing_page.h"

namespace scriptal {

struct Manuscript {
    std::string name;                   // file name without directory, extension included
    Raster raster;                      // the loaded picture; the cleaning may change it
    double realHeightCm = 0;            // real height of the picture, cm; 0 until known
    bool heightsLookedUp = false;       // the heights file was consulted for this manuscript
    PictureResolution resolution = {};  // as the picture file states it
    // How the page was brought to the analysis, and its windows; none for a picture analysed
    // as it is.
    PagePreparation preparation = {};
    // The share of the picture's height that the raster covers: the raster's real height is
    // realHeightCm times this.
    double heightShare = 1;
    int imageWindow = 0;  // window number of its image window (2k - 2)
};

}  // namespace scriptal
