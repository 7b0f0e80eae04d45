#include "picture/picture_loader.h"

namespace scriptal {

LoadedPicture pictureFromBytes(std::span<const uint8_t> bytes, PictureSize size) {
    LoadedPicture loaded;
    const std::optional<GreyPicture> grey = decodePicture(bytes, &loaded.decodeError);
    if (!grey) {
        loaded.failure = PictureLoadFailure::Undecodable;
        return loaded;
    }
    // A picture that fits is made 1-bit as it is, without the copy a reduction makes.
    const bool fits = grey->width <= kPageWidthPx && grey->height <= kPageHeightPx;
    loaded.raster = size == PictureSize::AsStored || fits
                        ? toRaster(*grey)
                        : toRaster(reduceToFit(*grey, kPageWidthPx, kPageHeightPx));
    return loaded;
}

}  // namespace scriptal
