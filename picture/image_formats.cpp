// SPDX-License-Identifier: GPL-3.0-or-later
// The formats read through Qt's image readers, told and checked by their bytes: what needs no
// image library. The reading itself is the image codec's (image_codec.h).
#include <algorithm>
#include <cstring>
#include <string>

#include "picture/decoding_memory.h"
#include "picture/image_codec.h"
#include "picture/picture_decoder.h"

namespace scriptal {
namespace {

bool startsWith(std::span<const uint8_t> bytes, const char* magic, size_t at = 0) {
    const size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

}  // namespace

const char* imageReaderFormat(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return "png";
    if (startsWith(bytes, "\xff\xd8\xff")) return "jpeg";
    // Classic TIFF "II*\0" or "MM\0*", BigTIFF "II+\0" or "MM\0+".
    if (startsWith(bytes, "II*") || startsWith(bytes, "II+") || startsWith(bytes, "MM"))
        if (bytes.size() >= 4 &&
            (bytes[0] == 'I' ? bytes[3] == 0
                             : bytes[2] == 0 && (bytes[3] == '*' || bytes[3] == '+')))
            return "tiff";
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) return "gif";
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8)) return "webp";
    return nullptr;
}

namespace {

// True when every chunk of a PNG fits in the file. A chunk whose length field claims more than
// the bytes left (a forged 2 GB tEXt chunk in a 275-byte file) made the PNG reader allocate
// that much before it noticed.
bool pngChunksFit(std::span<const uint8_t> bytes) {
    size_t at = 8;  // after the signature
    // Every chunk whose length and type are there, the last one too, however short the rest.
    while (at + 8 <= bytes.size()) {
        const uint32_t length = static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
                                bytes[at + 2] << 8 | bytes[at + 3];
        if (uint64_t{length} + 12 > bytes.size() - at) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;  // length, type, data, CRC
    }
    return true;  // a file cut short in a chunk's length or type is the reader's to judge
}

// Whether a GIF holds its first frame whole, to the end of its data's sub-blocks: Qt's reader
// decodes a cut frame as far as it goes, and says nothing.
bool gifFirstFrameWhole(std::span<const uint8_t> bytes) {
    const size_t n = bytes.size();
    const auto palette = [](uint8_t packed) {
        return packed & 0x80 ? size_t{3} << ((packed & 7) + 1) : size_t{0};
    };
    // Skips a chain of sub-blocks from `at`; false when the file ends before its terminator.
    const auto skipSubBlocks = [&](size_t& at) {
        while (at < n) {
            const size_t length = bytes[at++];
            if (length == 0) return true;
            at += length;
        }
        return false;
    };
    if (n < 13) return false;
    size_t at = 13 + palette(bytes[10]);  // after the screen and its palette
    while (at < n) {
        if (bytes[at] == 0x21) {  // an extension: its label, then its sub-blocks
            at += 2;
            if (!skipSubBlocks(at)) return false;
        } else if (bytes[at] == 0x2C) {  // the frame: its descriptor, palette, code size, data
            if (at + 10 > n) return false;
            at += 10 + palette(bytes[at + 9]) + 1;
            return skipSubBlocks(at);
        } else {
            return true;  // no frame where one belongs: the reader judges
        }
    }
    return false;
}

}  // namespace

bool tooLargePicture(int64_t width, int64_t height) {
    return width > kMaxPictureSide || height > kMaxPictureSide ||
           width * height > kMaxPicturePixels;
}

int jpegScanCount(std::span<const uint8_t> bytes) {
    if (imageReaderFormat(bytes) == nullptr || std::strcmp(imageReaderFormat(bytes), "jpeg") != 0)
        return 0;
    const size_t n = bytes.size();
    const auto isRestart = [](uint8_t m) { return m >= 0xD0 && m <= 0xD7; };
    int scans = 0;
    size_t at = 2;  // after SOI
    while (at + 1 < n && scans <= kMostJpegScans) {
        if (bytes[at] != 0xFF) break;  // no marker where one belongs: the reader judges
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) break;  // EOI
        if (marker == 0x01 || isRestart(marker)) {
            at += 2;
            continue;
        }
        if (at + 3 >= n) break;
        at += 2 + (static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3]);
        if (marker != 0xDA) continue;
        ++scans;
        // The entropy-coded data runs to the next marker other than a stuffed 0 or a restart;
        // its 0xFF bytes found by memchr rather than byte by byte.
        while (at + 1 < n) {
            const auto* mark =
                static_cast<const uint8_t*>(std::memchr(bytes.data() + at, 0xFF, n - 1 - at));
            if (!mark) {
                at = n - 1;
                break;
            }
            at = static_cast<size_t>(mark - bytes.data());
            if (bytes[at + 1] != 0 && !isRestart(bytes[at + 1])) break;
            ++at;
        }
    }
    return scans;
}

std::optional<ClaimedSize> imageReaderClaimedSize(std::span<const uint8_t> bytes) {
    const char* format = imageReaderFormat(bytes);
    if (!format) return std::nullopt;
    // A PNG's size from its first chunk, IHDR: Qt's reader would give libpng the rest of the
    // header, whose errors libpng prints.
    if (std::strcmp(format, "png") == 0) {
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
            return std::nullopt;
        const auto u32 = [&](size_t at) {
            return int64_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
                   bytes[at + 3];
        };
        if (u32(16) <= 0 || u32(20) <= 0) return std::nullopt;
        return ClaimedSize{u32(16), u32(20)};
    }
    const ImageCodec* codec = imageCodec();
    return codec ? codec->claimedSize(bytes, format) : std::nullopt;
}

int jpegReduction(int width, int height) {
    int reduction = 1;
    while (reduction < 8 && std::min(width, height) / (2 * reduction) >= kLeastDecodedSidePx)
        reduction *= 2;
    return reduction;
}

int jpegDecodedEighths(int width, int height) {
    const int64_t shorter = std::min(width, height);
    const int halvedEighths = 8 / jpegReduction(width, height);
    int eighths = 1;
    while (eighths < halvedEighths && shorter * eighths / 8 < kLeastEighthsDecodedSidePx) ++eighths;
    return eighths;
}

std::optional<GreyPicture> decodeWithImageReader(std::span<const uint8_t> bytes, DecodeError& error,
                                                 std::string* libraryMessage) {
    const char* format = imageReaderFormat(bytes);
    if (!format) {
        error = DecodeError::BadHeader;
        return std::nullopt;
    }
    if (std::strcmp(format, "png") == 0 && !pngChunksFit(bytes)) {
        error = DecodeError::Truncated;
        return std::nullopt;
    }
    if (jpegScanCount(bytes) > kMostJpegScans) {
        error = DecodeError::TooManyScans;
        return std::nullopt;
    }
    if (std::strcmp(format, "gif") == 0 && !gifFirstFrameWhole(bytes)) {
        error = DecodeError::Truncated;
        if (libraryMessage) libraryMessage->clear();
        return std::nullopt;
    }
    const ImageCodec* codec = imageCodec();
    if (!codec) {
        error = DecodeError::NoReader;
        return std::nullopt;
    }
    return codec->decode(bytes, format, error, libraryMessage);
}

std::optional<int64_t> imageReaderClaimedPixels(std::span<const uint8_t> start) {
    const std::optional<ClaimedSize> size = imageReaderClaimedSize(start);
    if (!size || tooLargePicture(size->width, size->height)) return std::nullopt;
    return static_cast<int64_t>(size->width) * size->height;
}

}  // namespace scriptal
