// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution a JPEG file states in its Exif block only: scanners and archives often write
// no JFIF density, and Qt's JPEG reader reads none from Exif.
#pragma once

#include <cstdint>
#include <span>

namespace scriptal {

// The vertical resolution of the Exif block's first image directory (YResolution in its
// ResolutionUnit, inches when it states none), px/m rounded; 0 when the bytes are no JPEG, hold
// no Exif block, or state no usable resolution.
int exifPixelsPerMetreY(std::span<const uint8_t> bytes);

// The Orientation of the Exif block's first image directory, 1 to 8 (1: stored upright, 6:
// to be turned 90 degrees clockwise to show); 1 when the bytes state none.
int exifOrientation(std::span<const uint8_t> bytes);

}  // namespace scriptal
