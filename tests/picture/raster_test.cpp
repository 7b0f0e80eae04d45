// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/raster.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <cstdint>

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

// A raster whose pixels follow no byte pattern: ink where (x * 7 + y * 3) % 5 < 2.
Raster patterned(int width, int height) {
    Raster r = Raster::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x * 7 + y * 3) % 5 < 2) r.setInk(x, y, true);
    return r;
}

struct PartCase {
    int x, y, width, height;
};

// Parts at every shift within a byte, ending inside a byte, on a byte's end and at the row's
// last pixel, one pixel wide and the whole raster.
const PartCase kParts[] = {
    {0, 0, 37, 5}, {0, 1, 8, 2},  {3, 0, 5, 5},  {5, 2, 11, 3},  {7, 0, 30, 4},
    {1, 1, 36, 1}, {9, 3, 16, 2}, {36, 0, 1, 5}, {15, 4, 17, 1}, {2, 0, 35, 5},
};

// A row set from a 1-bit row's indices: each pixel ink where its index is an ink colour's,
// the padding past the width paper, for widths at and beside the bytes' and words' edges.
TEST(Raster, RowsFromIndicesFollowTheInkColours) {
    for (const int width : {1, 7, 8, 9, 63, 64, 65, 640}) {
        std::vector<uint8_t> indices(static_cast<size_t>((width + 7) / 8));
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(37 * i + 11);
        for (const auto& [zeroIsInk, oneIsInk] :
             {std::pair{true, false}, {false, true}, {true, true}, {false, false}}) {
            Raster r = Raster::blank(width, 2);
            r.setRowFromIndices(1, indices.data(), zeroIsInk, oneIsInk);
            for (int x = 0; x < width; ++x) {
                const bool one = (indices[static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
                const bool ink =
                    (r.bits[static_cast<size_t>(r.stride() + x / 8)] >> (7 - x % 8) & 1) == 0;
                ASSERT_EQ(ink, one ? oneIsInk : zeroIsInk) << width << " " << x;
            }
            for (int x = width; x < 8 * r.stride(); ++x)
                ASSERT_EQ(r.bits[static_cast<size_t>(r.stride() + x / 8)] >> (7 - x % 8) & 1, 1)
                    << width << " " << x;
        }
    }
}

TEST(RasterPart, HoldsThePixelsOfItsBoxAndPaperPadding) {
    const Raster from = patterned(37, 5);
    for (const PartCase& c : kParts) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        const Raster part = rasterPart(from, c.x, c.y, c.width, c.height);
        ASSERT_EQ(part.width(), c.width);
        ASSERT_EQ(part.height(), c.height);
        Raster expected = Raster::blank(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (from.ink(c.x + x, c.y + y)) expected.setInk(x, y, true);
        EXPECT_EQ(part.bits, expected.bits);
    }
}

TEST(RasterPart, PutBackWritesInkAndPaperOfThePartOnly) {
    for (const PartCase& c : kParts) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        // All ink into all paper and back: the box changes, nothing around it.
        for (const bool inkInto : {true, false}) {
            Raster into = Raster::blank(37, 5);
            if (inkInto)
                for (uint8_t& b : into.bits) b = 0x00;
            const Raster original = into;
            Raster part = Raster::blank(c.width, c.height);
            if (!inkInto)
                for (uint8_t& b : part.bits) b = 0x00;  // ink, padding included
            putRasterPart(into, part, c.x, c.y);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 37; ++x) {
                    const bool inBox =
                        x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                    EXPECT_EQ(into.ink(x, y), inBox ? !inkInto : original.ink(x, y))
                        << x << "," << y;
                }
            // The row padding stays as it was.
            for (int y = 0; y < 5; ++y)
                for (int x = 37; x < 8 * into.stride(); ++x)
                    EXPECT_EQ(into.ink(x, y), original.ink(x, y));
        }
    }
}

TEST(RasterPart, PutBackOfATakenPartRestoresThePage) {
    const Raster from = patterned(37, 5);
    for (const PartCase& c : kParts) {
        Raster into = Raster::blank(37, 5);
        putRasterPart(into, rasterPart(from, c.x, c.y, c.width, c.height), c.x, c.y);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) {
                const bool inBox = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                EXPECT_EQ(into.ink(x, y), inBox && from.ink(x, y)) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace scriptal
