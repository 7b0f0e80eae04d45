// SPDX-License-Identifier: GPL-3.0-or-later
// Sauvola's threshold against its definition, window by window.
#include "picture/page_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace scriptal {
namespace {

// Pixel (x, y) by the definition: the window's levels summed one by one, then the mean, the
// deviation and the limit in the order sauvolaRaster computes them.
bool inkByDefinition(const GreyPicture& p, int x, int y) {
    const int half = sauvolaWindowPx(p.width, p.height) / 2;
    const int x0 = std::max(0, x - half), x1 = std::min(p.width, x + half + 1);
    const int y0 = std::max(0, y - half), y1 = std::min(p.height, y + half + 1);
    int64_t sum = 0, squares = 0;
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
            const int64_t v = p.luminance[static_cast<size_t>(yy) * p.width + xx];
            sum += v;
            squares += v * v;
        }
    const double count = static_cast<double>((y1 - y0) * (x1 - x0));
    const double mean = static_cast<double>(sum) / count;
    const double deviation =
        std::sqrt(std::max(0.0, static_cast<double>(squares) / count - mean * mean));
    const double limit = mean * (1 + kSauvolaSensitivity * (deviation / 128.0 - 1));
    return p.luminance[static_cast<size_t>(y) * p.width + x] <= limit;
}

TEST(Sauvola, EveryPixelIsInkAsItsWindowsLevelsSay) {
    // Paper with strokes and noise, and a darker band; sizes whose windows pass the edges.
    const struct { int width, height; } sizes[] = {{37, 23}, {300, 41}, {64, 700}, {5, 5}};
    uint32_t seed = 99;
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        GreyPicture p;
        p.width = s.width;
        p.height = s.height;
        p.luminance.resize(static_cast<size_t>(s.width) * s.height);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                int level = 200 + static_cast<int>(seed >> 28) - (y > s.height / 2 ? 80 : 0);
                if ((x / 3 + y / 5) % 7 == 0) level = 30 + static_cast<int>(seed >> 27);
                p.luminance[static_cast<size_t>(y) * s.width + x] = static_cast<uint8_t>(level);
            }
        const Raster r = sauvolaRaster(p);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                ASSERT_EQ(r.ink(x, y), inkByDefinition(p, x, y)) << x << ", " << y;
    }
}

}  // namespace
}  // namespace scriptal
