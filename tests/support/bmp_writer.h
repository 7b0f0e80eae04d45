// A minimal 1-bit BMP encoder for test and benchmark pictures (black at palette index 0).
#pragma once

#include <string>

#include "picture/raster.h"

namespace scriptal::testing {

std::string encodeBmp1(const Raster& raster);

}  // namespace scriptal::testing
