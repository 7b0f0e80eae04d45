// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/exif_resolution.h"

#include <cmath>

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

constexpr uint32_t kYResolution = 0x011B;
constexpr uint32_t kResolutionUnit = 0x0128;
constexpr uint32_t kRational = 5;
constexpr uint32_t kShort = 3;

int resolutionOfTiff(std::span<const uint8_t> tiff) {
    if (tiff.size() < 8) return 0;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 0;
    const TiffBytes t(tiff, little);
    if (t.u16(2) != 42) return 0;
    const uint64_t directory = t.u32(4);
    if (!t.has(directory, 2)) return 0;
    const uint32_t entries = t.u16(directory);
    double perUnit = 0;
    uint32_t unit = 2;  // inches
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t at = directory + 2 + 12 * uint64_t{i};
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

}  // namespace

int exifPixelsPerMetreY(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 0;
    // The markers before the first scan: each FF xx with a 2-byte big-endian length.
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (bytes[at] != 0xFF) return 0;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xDA || marker == 0xD9) return 0;  // the scan, or the end: no Exif
        const size_t length = static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) return 0;
        const std::span<const uint8_t> segment = bytes.subspan(at + 4, length - 2);
        static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && segment.size() >= 6 &&
            std::equal(std::begin(kExif), std::end(kExif), segment.begin()))
            return resolutionOfTiff(segment.subspan(6));
        at += 2 + length;
    }
    return 0;
}

}  // namespace scriptal
