// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/picture_loader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "picture/page_preparation.h"

namespace scriptal {
namespace {

// The vertical resolution a BMP's info header states, px/m (biYPelsPerMeter); 0 for a core
// header, a negative value or any other format (a PCX's fields say nothing of the paper).
int bmpPixelsPerMetreY(std::span<const uint8_t> bytes) {
    if (bytes.size() < 46 || bytes[0] != 'B' || bytes[1] != 'M') return 0;
    const auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    if (u32(14) < 40) return 0;
    return std::max(static_cast<int32_t>(u32(42)), 0);
}

}  // namespace

namespace {

// pictureFromBytes, calling `decoded` once the bytes are no longer read.
LoadedPicture pictureFrom(std::span<const uint8_t> bytes, PictureSize size,
                          const std::function<void()>& decoded) {
    LoadedPicture loaded;
    // A 1-bit BMP or PCX that needs no reduction goes straight into its raster.
    const int widest = size == PictureSize::AsStored ? kMaxPictureSide : kPageWidthPx;
    const int highest = size == PictureSize::AsStored ? kMaxPictureSide : kPageHeightPx;
    if (std::optional<Raster> direct = decodeTwoColourRaster(bytes, widest, highest)) {
        loaded.resolution = {bmpPixelsPerMetreY(bytes), direct->height()};
        loaded.raster = std::move(direct);
        return loaded;
    }
    const std::optional<GreyPicture> grey =
        decodePicture(bytes, &loaded.decodeError, &loaded.libraryMessage);
    decoded();
    if (!grey) {
        loaded.failure = PictureLoadFailure::Undecodable;
        return loaded;
    }
    loaded.resolution = {grey->pixelsPerMetreY, grey->height};
    if (size == PictureSize::AsStored) {
        loaded.raster = toRaster(*grey);
    } else if (grey->twoColour && grey->width <= kPageWidthPx && grey->height <= kPageHeightPx) {
        // A two-colour picture that fits is made 1-bit as it is.
        loaded.raster = toRaster(*grey);
    } else {
        // A real page (a scan, a photo) or a two-colour page larger than the matrix: brought
        // to the writing's own scale, then made 1-bit, in windows the matrix holds.
        PreparedPage page = prepareWritingPage(*grey);
        loaded.heightShare = static_cast<double>(page.preparation.sheet.height) / grey->height;
        loaded.raster = std::move(page.raster);
        loaded.preparation = std::move(page.preparation);
    }
    return loaded;
}

}  // namespace

LoadedPicture pictureFromBytes(std::span<const uint8_t> bytes, PictureSize size) {
    return pictureFrom(bytes, size, [] {});
}

LoadedPicture pictureFromBytes(std::string bytes, PictureSize size) {
    const std::span<const uint8_t> content(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           bytes.size());
    // A real page's file (some MB) is let go before the page is prepared.
    return pictureFrom(content, size, [&bytes] { std::string().swap(bytes); });
}

}  // namespace scriptal
