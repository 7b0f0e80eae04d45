// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the picture decoder: it must fail cleanly or give a picture whose
// sizes agree with its buffers.
#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "picture/picture_decoder.h"

using namespace scriptal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeError error = DecodeError::None;
    const std::optional<GreyPicture> pic = decodePicture({data, size}, &error);
    if (!pic) {
        fuzzing::check(error != DecodeError::None);
        return 0;
    }
    fuzzing::check(error == DecodeError::None);
    fuzzing::check(pic->width >= 1 && pic->width <= kMaxPictureSide);
    fuzzing::check(pic->height >= 1 && pic->height <= kMaxPictureSide);
    const size_t pixels = static_cast<size_t>(pic->width) * static_cast<size_t>(pic->height);
    fuzzing::check(pic->luminance.size() == pixels);
    // Thresholding and reduction cost time in proportion to the area: keep the runs fast.
    if (pixels > 4'000'000) return 0;
    const Raster raster = toRaster(*pic);
    fuzzing::check(raster.bits.size() == static_cast<size_t>(raster.stride()) * raster.height());
    const GreyPicture small = reduceToFit(*pic, 640, 480);
    fuzzing::check(small.width <= 640 && small.height <= 480);
    fuzzing::check(small.luminance.size() ==
                   static_cast<size_t>(small.width) * static_cast<size_t>(small.height));
    return 0;
}
