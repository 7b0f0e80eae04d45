// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/raster.h"

#include <algorithm>

namespace scriptal {

// Packs the bitmap record into its 10 bytes and back, and writes pixels into the bits buffer.
// bytes and fromBytes mirror each other, so a change of field order must be made in both. The
// Raster methods find a row through the record's stride, so blank sets the record before it sizes
// the buffer.
std::array<uint8_t, 10> BitmapRecord::bytes() const {
    auto u16 = [](int16_t v) { return static_cast<uint16_t>(v); };
    const uint16_t f[4] = {u16(type), u16(width), u16(height), u16(bytesPerRow)};
    std::array<uint8_t, 10> b{};
    for (int i = 0; i < 4; ++i) {
        b[2 * i] = static_cast<uint8_t>(f[i] & 0xFF);
        b[2 * i + 1] = static_cast<uint8_t>(f[i] >> 8);
    }
    b[8] = planes;
    b[9] = bitsPerPixel;
    return b;
}

BitmapRecord BitmapRecord::fromBytes(const std::array<uint8_t, 10>& b) {
    // The cast restores the sign: bytes 0xFF 0xFF make 65535, which becomes -1.
    auto s16 = [&](int i) { return static_cast<int16_t>(b[i] | (b[i + 1] << 8)); };
    BitmapRecord r;
    r.type = s16(0);
    r.width = s16(2);
    r.height = s16(4);
    r.bytesPerRow = s16(6);
    r.planes = b[8];
    r.bitsPerPixel = b[9];
    return r;
}

// Changes one bit and keeps its seven neighbours; x and y must lie inside the raster, as neither
// is checked.
void Raster::setInk(int x, int y, bool ink) {
    uint8_t& byte = bits[static_cast<size_t>(y) * stride() + (x >> 3)];
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
    byte = ink ? static_cast<uint8_t>(byte & ~mask) : static_cast<uint8_t>(byte | mask);
}

void Raster::setRowFromIndices(int y, const uint8_t* indices, bool zeroIsInk, bool oneIsInk) {
    uint8_t* row = bits.data() + static_cast<size_t>(y) * static_cast<size_t>(stride());
    const int used = (width() + 7) / 8;
    // A paper bit is 1: index bit b becomes b where 0 is ink, its complement where 1 is.
    const uint8_t flip = oneIsInk ? 0xFF : 0x00;
    if (zeroIsInk != oneIsInk) {
        // A loop the compiler takes many bytes at a time.
        for (int i = 0; i < used; ++i) row[i] = static_cast<uint8_t>(indices[i] ^ flip);
    } else {
        std::fill_n(row, used, zeroIsInk ? 0x00 : 0xFF);
    }
    if ((width() & 7) != 0) row[used - 1] |= static_cast<uint8_t>(0xFF >> (width() & 7));
}

Raster Raster::blank(int width, int height) {
    Raster r;
    r.record.width = static_cast<int16_t>(width);
    r.record.height = static_cast<int16_t>(height);
    // Rounds up to whole 16-bit words: width 16 takes 2 bytes, width 17 takes 4.
    r.record.bytesPerRow = static_cast<int16_t>(((width + 15) / 16) * 2);
    r.bits.assign(static_cast<size_t>(r.record.bytesPerRow) * height, 0xFF);
    return r;
}

Raster rasterPart(const Raster& from, int x, int y, int width, int height) {
    Raster part = Raster::blank(width, height);
    const int bytes = (width + 7) / 8, shift = x & 7;
    const size_t fromStride = static_cast<size_t>(from.stride());
    const size_t first = static_cast<size_t>(x >> 3);
    // Paper past the last pixel of the part's last byte.
    const auto lastMask = static_cast<uint8_t>((width & 7) != 0 ? 0xFF >> (width & 7) : 0);
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = from.bits.data() + static_cast<size_t>(y + row) * fromStride + first;
        const size_t inBytes = fromStride - first;  // of the source row, from its first byte
        uint8_t* out = part.bits.data() + static_cast<size_t>(row) * part.stride();
        for (int b = 0; b < bytes; ++b) {
            // The part's 8 pixels span source bytes b and b + 1 (paper past the row's end).
            const unsigned high = in[b];
            const unsigned low = static_cast<size_t>(b) + 1 < inBytes ? in[b + 1] : 0xFFu;
            out[b] = static_cast<uint8_t>(((high << 8 | low) >> (8 - shift)) & 0xFFu);
        }
        if (bytes > 0) out[bytes - 1] |= lastMask;
    }
    return part;
}

void putRasterPart(Raster& into, const Raster& part, int x, int y) {
    const int bytes = (part.width() + 7) / 8, shift = x & 7;
    const size_t intoStride = static_cast<size_t>(into.stride());
    for (int row = 0; row < part.height(); ++row) {
        const uint8_t* in = part.bits.data() + static_cast<size_t>(row) * part.stride();
        uint8_t* out = into.bits.data() + static_cast<size_t>(y + row) * intoStride +
                       static_cast<size_t>(x >> 3);
        for (int b = 0; b < bytes; ++b) {
            // The part's pixels of byte b, and of those the ones its width holds.
            const int held = std::min(8, part.width() - 8 * b);
            const unsigned mask = (0xFF00u >> held) & 0xFFu;
            const unsigned v = in[b] & mask;
            // Their place in the 16 bits of into's bytes b and b + 1.
            const unsigned wideMask = mask << 8 >> shift, wide = v << 8 >> shift;
            out[b] = static_cast<uint8_t>((out[b] & ~(wideMask >> 8)) | (wide >> 8));
            if ((wideMask & 0xFFu) != 0)
                out[b + 1] = static_cast<uint8_t>((out[b + 1] & ~wideMask) | (wide & 0xFFu));
        }
    }
}

}  // namespace scriptal
