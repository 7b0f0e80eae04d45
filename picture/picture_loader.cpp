#include "picture/picture_loader.h"

#include "picture/page_preparation.h"

namespace scriptal {

LoadedPicture pictureFromBytes(std::span<const uint8_t> bytes, PictureSize size) {
    LoadedPicture loaded;
    const std::optional<GreyPicture> grey = decodePicture(bytes, &loaded.decodeError);
    if (!grey) {
        loaded.failure = PictureLoadFailure::Undecodable;
        return loaded;
    }
    loaded.resolution = {grey->pixelsPerMetreY, grey->height};
    if (size == PictureSize::AsStored) {
        loaded.raster = toRaster(*grey);
    } else if (grey->twoColour) {
        // A two-colour picture is only reduced; one that fits is made 1-bit as it is, without
        // the copy a reduction makes.
        const bool fits = grey->width <= kPageWidthPx && grey->height <= kPageHeightPx;
        loaded.raster =
            fits ? toRaster(*grey) : toRaster(reduceToFit(*grey, kPageWidthPx, kPageHeightPx));
    } else {
        // A grey or colour picture (a scan, a photo): the sheet cut out of the table, reduced,
        // then made 1-bit with a threshold that follows the light.
        loaded.raster = pageRaster(reduceToFit(cropToSheet(*grey), kPageWidthPx, kPageHeightPx));
    }
    return loaded;
}

}  // namespace scriptal
