// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as a picture file along the programs' path: the size its header
// allows, then the loader. A header's sizes must never overflow the limit, and the loader
// must refuse a file past it or give a raster that fits the page, or a prepared page whose
// windows do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/check.h"
#include "picture/picture_loader.h"

using namespace scriptal;

namespace {

using fuzzing::check;

// The one file of the run, as readPictureFile reads files.
struct OneFile {
    std::string bytes;
    bool exists(const std::string&) const { return true; }
    std::optional<std::string> readStart(const std::string&, int64_t count) const {
        return bytes.substr(0, static_cast<size_t>(count));
    }
    std::optional<std::string> readAtMost(const std::string&, int64_t maxBytes) const {
        if (static_cast<int64_t>(bytes.size()) > maxBytes) return std::nullopt;
        return bytes;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const OneFile file{std::string(reinterpret_cast<const char*>(data), size)};
    const std::optional<int64_t> limit =
        largestFileBytes({data, std::min<size_t>(size, kPictureHeaderBytes)});
    check(!limit || *limit > 0);
    const LoadedPicture loaded = readPictureFile(file, "FUZZ.BMP", PictureSize::FitToPage);
    if (limit && static_cast<int64_t>(size) > *limit)
        check(loaded.failure == PictureLoadFailure::Unreadable);
    if (!loaded.raster) {
        check(loaded.failure != PictureLoadFailure::None &&
              loaded.failure != PictureLoadFailure::Missing);
        return 0;
    }
    check(loaded.failure == PictureLoadFailure::None);
    const Raster& raster = *loaded.raster;
    check(raster.width() >= 1 && raster.height() >= 1);
    check(raster.bits.size() == static_cast<size_t>(raster.stride()) * raster.height());
    if (loaded.preparation.windows.empty())
        check(raster.width() <= kPageWidthPx && raster.height() <= kPageHeightPx);
    for (const PixelBox& w : loaded.preparation.windows)
        check(w.width >= 1 && w.height >= 1 && w.width <= kPageWidthPx &&
              w.height <= kPageHeightPx && w.x >= 0 && w.y >= 0 &&
              w.x + w.width <= raster.width() && w.y + w.height <= raster.height());
    return 0;
}
