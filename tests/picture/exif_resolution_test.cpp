// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/exif_resolution.h"

#include <gtest/gtest.h>

#include <vector>

namespace scriptal {
namespace {

// The start of a JPEG file: a JFIF block that states no density, then an Exif block whose
// first directory states YResolution `numerator`/`denominator` in `unit` (2 inches, 3 cm), in
// the byte order asked, then the scan.
std::vector<uint8_t> jpegWithExif(bool little, uint32_t numerator, uint32_t denominator,
                                  uint16_t unit) {
    std::vector<uint8_t> tiff;
    const auto u16 = [&](uint32_t v) {
        if (little)
            tiff.insert(tiff.end(), {uint8_t(v), uint8_t(v >> 8)});
        else
            tiff.insert(tiff.end(), {uint8_t(v >> 8), uint8_t(v)});
    };
    const auto u32 = [&](uint32_t v) {
        if (little)
            u16(v & 0xFFFF), u16(v >> 16);
        else
            u16(v >> 16), u16(v & 0xFFFF);
    };
    tiff.insert(tiff.end(), little ? std::initializer_list<uint8_t>{'I', 'I'}
                                   : std::initializer_list<uint8_t>{'M', 'M'});
    u16(42);
    u32(8);
    u16(2);                                // entries
    u16(0x011B), u16(5), u32(1), u32(38);  // YResolution, a rational at 38
    u16(0x0128), u16(3), u32(1), u16(unit), u16(0);
    u32(0);  // no next directory
    u32(numerator), u32(denominator);

    std::vector<uint8_t> file = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F',
                                 0,    1,    1,    0,    0, 1,  0,   1,   0,   0};
    const size_t length = 2 + 6 + tiff.size();
    file.insert(file.end(),
                {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length), 'E', 'x', 'i', 'f', 0, 0});
    file.insert(file.end(), tiff.begin(), tiff.end());
    file.insert(file.end(), {0xFF, 0xDA, 0, 2});
    return file;
}

TEST(ExifResolution, ReadsTheVerticalResolutionInEitherByteOrderAndUnit) {
    const struct {
        bool little;
        uint32_t numerator, denominator;
        uint16_t unit;
        int pixelsPerMetre;
    } cases[] = {
        {true, 300, 1, 2, 11811},  // 300 dpi
        {false, 300, 1, 2, 11811}, {true, 600, 2, 2, 11811},
        {false, 118, 1, 3, 11800},  // px per cm
        {true, 300, 0, 2, 0},       // no denominator
        {true, 300, 1, 1, 0},       // no unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numerator);
        EXPECT_EQ(exifPixelsPerMetreY(jpegWithExif(c.little, c.numerator, c.denominator, c.unit)),
                  c.pixelsPerMetre);
    }
}

TEST(ExifResolution, StatesNothingForOtherOrDamagedBytes) {
    std::vector<uint8_t> whole = jpegWithExif(true, 300, 1, 2);
    EXPECT_EQ(exifPixelsPerMetreY({}), 0);
    EXPECT_EQ(exifPixelsPerMetreY(std::vector<uint8_t>{'B', 'M', 0, 0}), 0);
    // Cut anywhere, it never reads past its end.
    for (size_t n = 0; n < whole.size() - 4; ++n)
        EXPECT_EQ(exifPixelsPerMetreY(std::span(whole.data(), n)), 0) << n;
    // A directory offset beyond the block.
    std::vector<uint8_t> far = whole;
    far[20 + 10 + 4] = 0xF0;
    EXPECT_EQ(exifPixelsPerMetreY(far), 0);
}

TEST(ExifResolution, ReadsTheOrientationAndOneWhenNoneIsStated) {
    // The first directory with one entry, Orientation, SHORT `value`, little-endian.
    const auto withOrientation = [](uint8_t value) {
        return std::vector<uint8_t>{0xFF,  0xD8, 0xFF, 0xE1, 0,   34, 'E', 'x', 'i',  'f',
                                    0,     0,    'I',  'I',  '*', 0,  8,   0,   0,    0,
                                    1,     0,    0x12, 0x01, 3,   0,  1,   0,   0,    0,
                                    value, 0,    0,    0,    0,   0,  0,   0,   0xFF, 0xDA};
    };
    for (uint8_t value = 1; value <= 8; ++value)
        EXPECT_EQ(exifOrientation(withOrientation(value)), value);
    EXPECT_EQ(exifOrientation(withOrientation(0)), 1);
    EXPECT_EQ(exifOrientation(withOrientation(9)), 1);
    EXPECT_EQ(exifOrientation(jpegWithExif(true, 300, 1, 2)), 1);  // resolution only
    EXPECT_EQ(exifOrientation({}), 1);
}

}  // namespace
}  // namespace scriptal
