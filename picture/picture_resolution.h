// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution a picture file states, and the real height it gives.
#pragma once

#include <cmath>
#include <optional>

namespace scriptal {

// Scanners write from 100 to 1,200 dpi (3,937 to 47,244 px per metre); cameras and screens
// write 72 or 96 dpi whatever was photographed, which says nothing of the paper.
inline constexpr int kFewestScanPixelsPerMetre = 3937;
inline constexpr int kMostScanPixelsPerMetre = 47244;

// A picture's vertical resolution as its file states it, with the rows it was read with
// (before any reduction or crop to the sheet).
struct PictureResolution {
    int pixelsPerMetre = 0;  // vertical, px/m; 0 when the file states none
    int rows = 0;            // rows of the picture as read
};

// The real height the resolution gives, cm rounded to the mm (rows / dpi x 2.54); nothing for
// a resolution that is not a scan's.
inline std::optional<double> heightFromResolutionCm(const PictureResolution& r) {
    if (r.rows <= 0 || r.pixelsPerMetre < kFewestScanPixelsPerMetre ||
        r.pixelsPerMetre > kMostScanPixelsPerMetre)
        return std::nullopt;
    return std::nearbyint(r.rows * 1000.0 / r.pixelsPerMetre) / 10;
}

}  // namespace scriptal
