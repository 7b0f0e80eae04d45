// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/bmp_writer.h"

#include <cstdint>

namespace scriptal::testing {
namespace {

// Low byte first, as BMP requires on any host; bits above the sixteenth are dropped.
void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

}  // namespace

std::string encodeBmp1(const Raster& raster) {
    const int w = raster.width(), h = raster.height();
    // Rows are padded to a multiple of four bytes: 33 columns give 64 / 32 * 4 = 8.
    const uint32_t rowBytes = static_cast<uint32_t>((w + 31) / 32 * 4);
    const uint32_t offset = 14 + 40 + 8;
    std::string s;
    s += "BM";
    put32(s, offset + rowBytes * h);
    put32(s, 0);
    put32(s, offset);
    put32(s, 40);
    put32(s, static_cast<uint32_t>(w));
    put32(s, static_cast<uint32_t>(h));
    put16(s, 1);
    put16(s, 1);
    put32(s, 0);
    put32(s, rowBytes * h);
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 2);
    put32(s, 2);
    put32(s, 0x00000000);  // index 0 black
    put32(s, 0x00FFFFFF);  // index 1 white
    // A positive height in the header means the bottom row is stored first.
    for (int y = h - 1; y >= 0; --y) {
        // Zero bits are black, so only white pixels are set: column 10 is bit 0x20 of byte 1.
        // Padding stays zero.
        std::string row(rowBytes, '\0');
        for (int x = 0; x < w; ++x)
            if (!raster.ink(x, y)) row[x >> 3] = static_cast<char>(row[x >> 3] | (0x80 >> (x & 7)));
        s += row;
    }
    return s;
}

// Overwrites the two resolution fields, low byte first, in its own copy; `bmp` must hold at least
// 46 bytes.
std::string withBmpResolution(std::string bmp, int32_t pixelsPerMetre) {
    for (size_t at : {38u, 42u})
        for (size_t i = 0; i < 4; ++i)
            bmp[at + i] =
                static_cast<char>((static_cast<uint32_t>(pixelsPerMetre) >> (8 * i)) & 0xFF);
    return bmp;
}

}  // namespace scriptal::testing
