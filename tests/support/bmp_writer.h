// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal 1-bit BMP encoder for test and benchmark pictures (black at palette index 0).
#pragma once

#include <cstdint>
#include <string>

#include "picture/raster.h"

namespace scriptal::testing {

std::string encodeBmp1(const Raster& raster);

// A BMP file's bytes stating `pixelsPerMetre` on both axes (biXPelsPerMeter, biYPelsPerMeter).
std::string withBmpResolution(std::string bmp, int32_t pixelsPerMetre);

}  // namespace scriptal::testing
