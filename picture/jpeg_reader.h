// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files decoded by libjpeg to grey, at 1/2, 1/4 or 1/8 of their size when asked: the
// decoder then skips most of the transform, and the pixels are never held whole in colour.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "picture/picture_decoder.h"

namespace scriptal {

// What decodeJpegGrey gives: the picture, or why there is none; `decoded` false for a JPEG
// whose colours libjpeg does not bring to grey (CMYK, YCCK), left to another reader.
struct JpegReading {
    bool decoded = false;
    std::optional<GreyPicture> picture;
    DecodeError error = DecodeError::None;
    // libjpeg's first message (a warning of corrupt data, the error that stopped it), printable
    // ASCII; empty when it said nothing.
    std::string libraryMessage;
    // The resolution the JFIF header states, px/m of the full size; 0 when it states none.
    int jfifPixelsPerMetreY = 0;
};

// The size a JPEG's frame header claims, as stored (before any Exif turn); nothing when libjpeg
// cannot read the header.
std::optional<ClaimedSize> jpegClaimedSize(std::span<const uint8_t> bytes);

// Decodes a JPEG at `eighths` / 8 of its size (1 to 8; each side rounded up) to grey
// (luminanceOf its RGB), turned upright by its Exif orientation; the picture's resolution is
// left to the caller. A file libjpeg cannot read to its end is Truncated; one it read with a
// warning of lost data (data cut short, corrupt data other than stray bytes before a marker)
// is Damaged.
JpegReading decodeJpegGrey(std::span<const uint8_t> bytes, int eighths);

}  // namespace scriptal
