// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a 1-bit page from the input and analyses it: the first bytes give its size and the
// density of a scatter of ink, the rest a list of strokes (rows of writing, lines, blocks),
// so that the mutations reach pages with many text lines, skewed lines and dense bands.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/run_checks.h"
#include "picture/picture_loader.h"

using namespace scriptal;

namespace {

// Reads the input a byte at a time; zeros once it is used up.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    int next() { return at_ < size_ ? data_[at_++] : 0; }
    int upTo(int limit) { return limit <= 0 ? 0 : ((next() << 8) | next()) % (limit + 1); }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void fill(Raster& page, int x1, int y1, int x2, int y2) {
    for (int y = std::max(0, y1); y <= std::min(page.height() - 1, y2); ++y)
        for (int x = std::max(0, x1); x <= std::min(page.width() - 1, x2); ++x)
            page.setInk(x, y, true);
}

// A straight stroke from (x1, y1) to (x2, y2), `thickness` px wide.
void stroke(Raster& page, int x1, int y1, int x2, int y2, int thickness) {
    const int steps = std::max({std::abs(x2 - x1), std::abs(y2 - y1), 1});
    for (int i = 0; i <= steps; ++i) {
        const int x = x1 + (x2 - x1) * i / steps, y = y1 + (y2 - y1) * i / steps;
        fill(page, x, y, x + thickness - 1, y + thickness - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    const int width = 8 + in.upTo(kPageWidthPx - 8);
    const int height = 8 + in.upTo(kPageHeightPx - 8);
    Raster page = Raster::blank(width, height);

    // A scatter of ink: `density` in 1/256 of the pixels, from a small generator seeded by
    // the input.
    const int density = in.next() / 8;
    uint32_t seed = static_cast<uint32_t>(in.next() << 8 | in.next()) + 1;
    if (density > 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                if (static_cast<int>(seed >> 24) < density) page.setInk(x, y, true);
            }
    }

    for (int shapes = 0; !in.done() && shapes < 200; ++shapes) {
        const int kind = in.next() % 3;
        const int x = in.upTo(width - 1), y = in.upTo(height - 1);
        if (kind == 0) {
            // A row of writing: letters of a median zone `tall` px high along a slope.
            const int letters = 1 + in.next() % 40, tall = 2 + in.next() % 30;
            const int gap = 1 + in.next() % 12, rise = in.next() % 9 - 4;
            for (int i = 0; i < letters; ++i) {
                const int left = x + i * (gap + tall / 2), base = y + i * rise / 4;
                stroke(page, left, base, left + tall / 3, base - tall, 1 + tall / 12);
                stroke(page, left + tall / 3, base - tall, left + tall / 2, base, 1);
            }
        } else if (kind == 1) {
            stroke(page, x, y, in.upTo(width - 1), in.upTo(height - 1), 1 + in.next() % 4);
        } else {
            fill(page, x, y, x + in.next() % 64, y + in.next() % 64);
        }
    }
    fuzzing::analyseAndCheck(std::move(page));
    return 0;
}
