// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/raster.h"

#include <gtest/gtest.h>

namespace scriptal {
namespace {

TEST(BitmapRecord, TenLittleEndianBytesInFieldOrder) {
    BitmapRecord r;
    r.width = 640;
    r.height = 480;
    r.bytesPerRow = 80;
    // Each of the first four fields takes two bytes, low byte first: 640 is 0x0280, hence 0x80,
    // 0x02.
    const std::array<uint8_t, 10> expected = {0, 0, 0x80, 0x02, 0xE0, 0x01, 80, 0, 1, 1};
    EXPECT_EQ(r.bytes(), expected);
    EXPECT_EQ(BitmapRecord::fromBytes(expected), r);
}

TEST(Raster, RowsArePaddedToEvenBytesAndLeftmostPixelIsTheTopBit) {
    Raster r = Raster::blank(20, 3);  // 3 bytes of pixels, padded to 4
    EXPECT_EQ(r.record.bytesPerRow, 4);
    EXPECT_EQ(r.bits.size(), 12u);
    r.setInk(0, 1, true);
    r.setInk(19, 2, true);
    // Ink is a cleared bit. Pixel 19 is bit 3 from the top of its row's byte 2, so 0xFF loses 0x10
    // and becomes 0xEF.
    EXPECT_EQ(r.bits[4], 0x7F);
    EXPECT_EQ(r.bits[8 + 2], 0xEF);
    EXPECT_TRUE(r.ink(0, 1));
    EXPECT_TRUE(r.ink(19, 2));
    EXPECT_FALSE(r.ink(1, 1));
    r.setInk(0, 1, false);
    EXPECT_EQ(r.bits[4], 0xFF);
}

}  // namespace
}  // namespace scriptal
