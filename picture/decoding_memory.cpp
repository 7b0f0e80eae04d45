// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/decoding_memory.h"

#include <algorithm>
#include <cstdlib>

#include "picture/file_size_limit.h"
#include "picture/picture_decoder.h"
#include "picture/picture_loader.h"

namespace scriptal {
namespace {

// Bytes held a pixel: measured 1.19 GB for a progressive CMYK JPEG of 100 M pixels, the worst
// of Qt's readers; the own readers hold one grey level a pixel and the file.
constexpr int64_t kImageReaderBytesPerPixel = 12;
constexpr int64_t kOwnReaderBytesPerPixel = 2;

int64_t u16(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8;
}
int64_t s32(std::span<const uint8_t> b, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(u16(b, at) | u16(b, at + 2) << 16));
}

// A size the decoders take: sides up to kMaxPictureSide, up to kMaxPicturePixels in all.
std::optional<int64_t> decodedPixels(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels)
        return std::nullopt;
    return width * height;
}

}  // namespace

std::optional<int64_t> claimedPixels(std::span<const uint8_t> start) {
    if (start.size() >= 2 && start[0] == 'B' && start[1] == 'M') {
        if (start.size() < 26) return std::nullopt;
        if (u16(start, 14) == 12) return decodedPixels(u16(start, 18), u16(start, 20));
        return decodedPixels(std::llabs(s32(start, 18)), std::llabs(s32(start, 22)));
    }
    if (imageReaderFormat(start)) return imageReaderClaimedPixels(start);
    // PCX: the window's corners, inclusive.
    if (start.size() >= 12 && start[0] == 0x0A)
        return decodedPixels(u16(start, 8) - u16(start, 4) + 1, u16(start, 10) - u16(start, 6) + 1);
    return std::nullopt;
}

int64_t decodingBytes(std::span<const uint8_t> start, int64_t fileBytes) {
    // Larger than any picture, or than its header can need: refused unread.
    const std::optional<int64_t> largest = largestFileBytes(start);
    if (fileBytes > std::min(largest.value_or(kLargestPictureFileBytes), kLargestPictureFileBytes))
        return 0;
    const std::optional<int64_t> pixels = claimedPixels(start);
    if (!pixels) return fileBytes;
    const int64_t perPixel =
        imageReaderFormat(start) ? kImageReaderBytesPerPixel : kOwnReaderBytesPerPixel;
    return fileBytes + perPixel * *pixels;
}

}  // namespace scriptal
