// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded picture as the analysis reads it: the 10-byte bitmap record and the bits buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace scriptal {

// The first five fields of the bitmap description, as kept for a manuscript slot.
struct BitmapRecord {
    int16_t type = 0;
    int16_t width = 0;        // px
    int16_t height = 0;       // px (rows)
    int16_t bytesPerRow = 0;  // of one plane, always even
    uint8_t planes = 1;
    uint8_t bitsPerPixel = 1;  // in each plane

    // The record's 10 bytes, little-endian, in the field order above.
    std::array<uint8_t, 10> bytes() const;
    static BitmapRecord fromBytes(const std::array<uint8_t, 10>& b);
    bool operator==(const BitmapRecord&) const = default;
};

// One plane, one bit per pixel, rows top to bottom, each row bytesPerRow bytes,
// leftmost pixel in the most significant bit; a 0 bit is ink, a 1 bit is paper.
struct Raster {
    BitmapRecord record;
    std::vector<uint8_t> bits;  // height x bytesPerRow x planes bytes

    int width() const { return record.width; }
    int height() const { return record.height; }
    int stride() const { return record.bytesPerRow * record.planes; }

    // Pixel (x, y) from 0 at the top-left corner; true for ink.
    bool ink(int x, int y) const {
        return (bits[static_cast<size_t>(y) * stride() + (x >> 3)] & (0x80 >> (x & 7))) == 0;
    }
    void setInk(int x, int y, bool ink);
    // Row y from a row of 1-bit colour indices (leftmost pixel in the most significant bit, at
    // least (width + 7) / 8 bytes), ink where the index's colour is; the padding stays paper.
    void setRowFromIndices(int y, const uint8_t* indices, bool zeroIsInk, bool oneIsInk);

    // An all-paper raster of the given size, rows padded to an even number of bytes.
    static Raster blank(int width, int height);
};

// The part of `from` of `width` x `height` px whose top-left pixel is (x, y), which lies
// within `from`: a raster of its own, its padding paper. A byte at a time, not pixel by pixel.
Raster rasterPart(const Raster& from, int x, int y, int width, int height);

// Writes every pixel of `part` (ink and paper) into `into` with its top-left pixel at (x, y);
// the part lies within `into`.
void putRasterPart(Raster& into, const Raster& part, int x, int y);

}  // namespace scriptal
