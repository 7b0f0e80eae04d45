// SPDX-License-Identifier: GPL-3.0-or-later
// The memory decoding a picture takes, from the size its header claims.
#include "picture/decoding_memory.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "picture/picture_decoder.h"
#include "tests/support/encoded_image.h"

namespace scriptal {
namespace {

// A BMP header (file and info headers) claiming `width` x `height` px at 1 bit.
std::vector<uint8_t> bmpHeader(int32_t width, int32_t height) {
    std::vector<uint8_t> h = {'B', 'M'};
    const auto put = [&h](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(0, 4), put(0, 4), put(62, 4);
    put(40, 4), put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4);
    put(1, 2), put(1, 2), put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(2, 4), put(0, 4);
    return h;
}

TEST(DecodingMemory, TheClaimedPixelsOfEachReader) {
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::white);
    std::vector<uint8_t> pcx(128, 0);
    pcx[0] = 0x0A, pcx[8] = 99, pcx[10] = 49;  // the window 0..99 x 0..49
    const struct {
        const char* label;
        std::vector<uint8_t> start;
        std::optional<int64_t> pixels;
    } cases[] = {
        {"bmp", bmpHeader(4000, 3000), 12'000'000},
        {"bmp top-down", bmpHeader(4000, -3000), 12'000'000},
        {"bmp past the largest side", bmpHeader(kMaxPictureSide + 1, 2), std::nullopt},
        {"bmp past the largest area", bmpHeader(20000, 20000), std::nullopt},
        {"pcx", pcx, 5000},
        {"png", testing::encodeImage(photo, "png"), 60000},
        {"jpeg", testing::encodeImage(photo, "jpeg"), 60000},
        {"no picture", std::vector<uint8_t>{'x', 'y', 'z'}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(claimedPixels(c.start), c.pixels) << c.label;
}

TEST(DecodingMemory, TheFileAndWhatEachDecoderHoldsAPixel) {
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::white);
    const std::vector<uint8_t> png = testing::encodeImage(photo, "png");
    EXPECT_EQ(decodingBytes(png, 1000), 1000 + 12 * 60000);
    EXPECT_EQ(decodingBytes(bmpHeader(4000, 3000), 1'500'062), 1'500'062 + 2 * 12'000'000);
    // A size not told costs the file; a file larger than its header can need is never read.
    EXPECT_EQ(decodingBytes(std::vector<uint8_t>{'x'}, 1234), 1234);
    EXPECT_EQ(decodingBytes(bmpHeader(100, 100), int64_t{2} << 30), 0);
}

}  // namespace
}  // namespace scriptal
