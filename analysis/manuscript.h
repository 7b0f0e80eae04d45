// What an analysis needs of a manuscript slot.
#pragma once

#include <string>

#include "platform/raster.h"

namespace scriptal {

struct Manuscript {
    std::string name;     // X_NOM_FICHIER: file name without directory, extension included
    Raster raster;        // the loaded picture; the cleaning may change it
    double D_H_R = 0;     // real height of the picture, cm; 0 until known
    bool B_LU = false;    // the heights file was consulted for this manuscript
    int imageWindow = 0;  // window number of its image window (2k - 2)
};

}  // namespace scriptal
