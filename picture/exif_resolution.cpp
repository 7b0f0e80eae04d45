// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/exif_resolution.h"

#include <cmath>
#include <optional>

namespace scriptal {
namespace {

// Reads the Exif block's TIFF structure, little- or big-endian, every read bounds-checked.
class TiffBytes {
  public:
    TiffBytes(std::span<const uint8_t> bytes, bool littleEndian)
        : bytes_(bytes), little_(littleEndian) {}
    bool has(uint64_t at, uint64_t count) const { return at + count <= bytes_.size(); }
    uint32_t u16(uint64_t at) const {
        const uint32_t a = bytes_[at], b = bytes_[at + 1];
        return little_ ? a | b << 8 : a << 8 | b;
    }
    uint32_t u32(uint64_t at) const {
        return little_ ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    }

  private:
    std::span<const uint8_t> bytes_;
    bool little_;
};

constexpr uint32_t kOrientation = 0x0112;
constexpr uint32_t kYResolution = 0x011B;
constexpr uint32_t kResolutionUnit = 0x0128;
constexpr uint32_t kRational = 5;
constexpr uint32_t kShort = 3;

// The entries of the TIFF structure's first image directory, each 12 bytes at `at`, or
// nothing when its header or directory is broken.
struct Directory {
    TiffBytes bytes;
    uint64_t at = 0;  // of its first entry
    uint32_t entries = 0;
};
std::optional<Directory> firstDirectory(std::span<const uint8_t> tiff) {
    if (tiff.size() < 8) return std::nullopt;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return std::nullopt;
    const TiffBytes t(tiff, little);
    if (t.u16(2) != 42) return std::nullopt;
    const uint64_t directory = t.u32(4);
    if (!t.has(directory, 2)) return std::nullopt;
    return Directory{t, directory + 2, t.u16(directory)};
}

int resolutionOfTiff(std::span<const uint8_t> tiff) {
    const std::optional<Directory> d = firstDirectory(tiff);
    if (!d) return 0;
    const TiffBytes& t = d->bytes;
    double perUnit = 0;
    uint32_t unit = 2;  // inches
    for (uint32_t i = 0; i < d->entries; ++i) {
        const uint64_t at = d->at + 12 * uint64_t{i};
        if (!t.has(at, 12)) return 0;
        const uint32_t tag = t.u16(at), type = t.u16(at + 2);
        if (tag == kYResolution && type == kRational) {
            const uint64_t value = t.u32(at + 8);
            if (!t.has(value, 8)) return 0;
            const uint32_t numerator = t.u32(value), denominator = t.u32(value + 4);
            if (denominator != 0) perUnit = static_cast<double>(numerator) / denominator;
        } else if (tag == kResolutionUnit && type == kShort) {
            unit = t.u16(at + 8);
        }
    }
    if (!(perUnit > 0) || (unit != 2 && unit != 3)) return 0;
    const double perMetre = unit == 2 ? perUnit / 0.0254 : perUnit * 100;
    return perMetre < 1e7 ? static_cast<int>(std::lround(perMetre)) : 0;
}

// The Orientation of the first image directory, 1 to 8; 1 when it states none usable.
int orientationOfTiff(std::span<const uint8_t> tiff) {
    const std::optional<Directory> d = firstDirectory(tiff);
    if (!d) return 1;
    for (uint32_t i = 0; i < d->entries; ++i) {
        const uint64_t at = d->at + 12 * uint64_t{i};
        if (!d->bytes.has(at, 12)) return 1;
        if (d->bytes.u16(at) == kOrientation && d->bytes.u16(at + 2) == kShort) {
            const uint32_t value = d->bytes.u16(at + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

// The TIFF structure of a JPEG's Exif block, before its first scan; empty when there is none.
std::span<const uint8_t> exifTiff(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
    // The markers before the first scan: each FF xx with a 2-byte big-endian length.
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (bytes[at] != 0xFF) return {};
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xDA || marker == 0xD9) return {};  // the scan, or the end: no Exif
        const size_t length = static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) return {};
        const std::span<const uint8_t> segment = bytes.subspan(at + 4, length - 2);
        static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && segment.size() >= 6 &&
            std::equal(std::begin(kExif), std::end(kExif), segment.begin()))
            return segment.subspan(6);
        at += 2 + length;
    }
    return {};
}

}  // namespace

int exifPixelsPerMetreY(std::span<const uint8_t> bytes) {
    return resolutionOfTiff(exifTiff(bytes));
}

int exifOrientation(std::span<const uint8_t> bytes) {
    return orientationOfTiff(exifTiff(bytes));
}

}  // namespace scriptal
