// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/file_size_limit.h"

#include <cstdlib>
#include <limits>

namespace scriptal {
namespace {

constexpr int64_t kAppendedBytes = int64_t{1} << 20;
constexpr int64_t kMost = std::numeric_limits<int64_t>::max();

// A header's fields reach 2^32 and their products far more than 64 bits hold: the sums and
// products of non-negative sizes stop at kMost, which no file reaches.
int64_t plus(int64_t a, int64_t b) {
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? kMost : sum;
}
int64_t times(int64_t a, int64_t b) {
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kMost : product;
}

int64_t u16(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8;
}
int64_t u32(std::span<const uint8_t> b, size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}
int64_t s32(std::span<const uint8_t> b, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(u32(b, at)));
}

std::optional<int64_t> bmpLimit(std::span<const uint8_t> b) {
    if (b.size() < 26) return std::nullopt;
    const int64_t headerSize = u32(b, 14);
    int64_t width = 0, height = 0, bitsPerPixel = 0, compression = 0;
    if (headerSize == 12) {  // OS/2 core header: 16-bit sizes
        width = u16(b, 18);
        height = u16(b, 20);
        bitsPerPixel = u16(b, 24);
    } else if (b.size() >= 34) {
        width = std::llabs(s32(b, 18));
        height = std::llabs(s32(b, 22));
        bitsPerPixel = u16(b, 28);
        compression = u32(b, 30);
    } else {
        return std::nullopt;
    }
    const int64_t stride = times(plus(times(width, bitsPerPixel), 31) / 32, 4);
    // RLE at its least compact: a two-byte run of one pixel each, two bytes more a row.
    const bool rle = compression == 1 || compression == 2;
    const int64_t pixels = rle ? plus(plus(times(times(2, width), height), times(2, height)), 2)
                               : times(stride, height);
    return plus(plus(14 + headerSize + 4 * 256 + 16, pixels), kAppendedBytes);
}

std::optional<int64_t> pcxLimit(std::span<const uint8_t> b) {
    if (b.size() < 68) return std::nullopt;
    const int64_t height = u16(b, 10) - u16(b, 6) + 1;
    const int64_t rowBytes = b[65] * u16(b, 66);
    if (height <= 0) return std::nullopt;
    // Run-length encoding at its least compact doubles every byte; a 256-colour palette ends.
    return 128 + 2 * rowBytes * height + 769 + kAppendedBytes;
}

}  // namespace

std::optional<int64_t> largestFileBytes(std::span<const uint8_t> header) {
    if (header.size() >= 2 && header[0] == 'B' && header[1] == 'M') return bmpLimit(header);
    if (!header.empty() && header[0] == 0x0A) return pcxLimit(header);
    return std::nullopt;
}

}  // namespace scriptal
