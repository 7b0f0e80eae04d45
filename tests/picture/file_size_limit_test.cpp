// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/file_size_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace scriptal {
namespace {

// The first 35 bytes of a BMP file: file header, then an info header of `headerSize` bytes
// that claims these sizes.
std::vector<uint8_t> bmpStart(uint32_t headerSize, uint32_t width, uint32_t height,
                              uint16_t bitsPerPixel, uint32_t compression) {
    std::vector<uint8_t> b = {'B', 'M'};
    // Appends the low `bytes` bytes of `v`, lowest first as BMP stores numbers: put(62, 4) gives
    // 3E 00 00 00.
    const auto put = [&b](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // File size and reserved field stay 0; the pixel offset 62 is 14 + 40 + 8, a two-entry
    // palette, whatever depth the case asks for.
    put(0, 4), put(0, 4), put(62, 4);
    put(headerSize, 4), put(width, 4), put(height, 4), put(1, 2), put(bitsPerPixel, 2);
    put(compression, 4), put(0, 1);
    return b;
}

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
// The part of the limit that doesn't depend on the picture's size, with a 40-byte info header and
// 1 MiB of slack; int64_t keeps the sums below in 64 bits.
constexpr int64_t kFixed = 14 + 40 + 4 * 256 + 16 + (int64_t{1} << 20);

TEST(FileSizeLimit, HeadersThatClaimMoreThan64BitsCountGiveTheLargestLimit) {
    // A 1-bit row of 64 px takes 8 bytes. RLE8 allows two bytes a pixel, two per row end and two
    // at the close, so 2^31 x 2^31 px needs 2 * 2^62 = 2^63, just past kMost. 0xFFFFFFD0 is -48 as
    // a signed height. In the last case the claimed header size replaces the 40, and a 1 px row
    // pads to 4 bytes.
    struct Case {
        const char* what;
        std::vector<uint8_t> header;
        int64_t limit;
    } cases[] = {
        {"64 x 48, 1 bit", bmpStart(40, 64, 48, 1, 0), kFixed + 8 * 48},
        {"64 x 48, RLE8", bmpStart(40, 64, 48, 8, 1), kFixed + 2 * 64 * 48 + 2 * 48 + 2},
        {"bottom-up by a negative height", bmpStart(40, 64, 0xFFFFFFD0, 1, 0), kFixed + 8 * 48},
        {"huge width, height and depth", bmpStart(40, 0x7FFFFFFF, 0x7FFFFFFF, 0xFFFF, 0), kMost},
        {"RLE8 of 2^31 x 2^31", bmpStart(40, 0x80000000, 0x80000000, 8, 1), kMost},
        {"header size 2^32 - 1", bmpStart(0xFFFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 32, 1), kMost},
        {"header size 2^32 - 1, small picture", bmpStart(0xFFFFFFFF, 1, 1, 1, 0),
         kFixed - 40 + 0xFFFFFFFF + 4},
    };
    for (const Case& c : cases) {
        const std::optional<int64_t> limit = largestFileBytes(c.header);
        // Ends the test on an empty result, before the dereference below.
        ASSERT_TRUE(limit) << c.what;
        EXPECT_EQ(*limit, c.limit) << c.what;
    }
}

TEST(FileSizeLimit, OnlyBmpAndPcxHeadersBoundTheFile) {
    EXPECT_FALSE(largestFileBytes(std::vector<uint8_t>{'B', 'M', 0}));
    EXPECT_FALSE(largestFileBytes(std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
    std::vector<uint8_t> pcx(128, 0);
    pcx[0] = 0x0A;
    pcx[10] = 9;   // rows 0 to 9
    pcx[65] = 1;   // one plane
    pcx[66] = 10;  // of 10 bytes a row
    // Each of the 10 * 10 row bytes may take two when run-length coded; 769 is a 256-colour
    // palette with its marker byte.
    EXPECT_EQ(largestFileBytes(pcx), 128 + 2 * 10 * 10 + 769 + (int64_t{1} << 20));
}

}  // namespace
}  // namespace scriptal
