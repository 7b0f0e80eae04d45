// SPDX-License-Identifier: GPL-3.0-or-later
// The reading of PNG, JPEG, TIFF, GIF and WebP pictures, by Qt Gui's image readers and libjpeg:
// behind this interface, so that a program that reads only BMP and PCX pictures neither links
// nor loads those libraries. The desktop has it linked in; the batch tool loads it, with the
// first picture that needs it, from its module (libscriptal-gui.so).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "picture/picture_decoder.h"

namespace scriptal {

struct ImageCodec {
    // decodeWithImageReader of a file whose format (imageReaderFormat) is told and whose
    // structure its bytes show whole.
    std::optional<GreyPicture> (*decode)(std::span<const uint8_t> bytes, const char* format,
                                         DecodeError& error, std::string* libraryMessage);
    // claimedSize of a JPEG, TIFF, GIF or WebP file of `format`.
    std::optional<ClaimedSize> (*claimedSize)(std::span<const uint8_t> bytes, const char* format);
};

// The program's codec; nullptr when it has none (its module could not be loaded). Defined by
// the program: linked in (image_codec_linked.cpp) or loaded (cli/gui_module_loader.cpp).
const ImageCodec* imageCodec();

// The codec of Qt Gui's image readers (picture/image_reader.cpp).
const ImageCodec& qtImageCodec();

// More than kMaxPictureSide px on a side or kMaxPicturePixels pixels: refused as TooLarge.
bool tooLargePicture(int64_t width, int64_t height);

}  // namespace scriptal
