// SPDX-License-Identifier: GPL-3.0-or-later
// PCX files, versions 0 to 5, RLE or uncompressed: 1, 2 or 4 bits per pixel with up to 4 bits
// of colour index in 1 to 4 planes (the 16-colour palette of the header), 8 bits x 1 plane (the
// 256-colour palette at the end of the file) and 8 bits x 3 or 4 planes (red, green, blue and
// an ignored fourth plane).
#include <algorithm>
#include <array>

#include "picture/picture_decoder.h"

namespace scriptal {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTailPaletteSize = 769;  // 0x0C then 256 RGB triples

// The 16 colours of a version 3 file, which keeps no palette.
constexpr std::array<std::array<uint8_t, 3>, 16> kDefaultPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

std::nullopt_t fail(DecodeError& error, DecodeError code) {
    error = code;
    return std::nullopt;
}

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Reads the RLE (or plain) stream one pixel row at a time. A run may go on into the next row;
// a run that goes past the last row of the picture is an error.
class EncodedRows {
  public:
    EncodedRows(std::span<const uint8_t> stream, bool rle) : s_(stream), rle_(rle) {}

    bool next(std::vector<uint8_t>& row, DecodeError& error) {
        size_t i = 0;
        while (i < row.size()) {
            if (runLeft_ > 0) {
                const size_t take = std::min<size_t>(runLeft_, row.size() - i);
                std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(i), take, runValue_);
                runLeft_ -= take;
                i += take;
                continue;
            }
            if (p_ >= s_.size()) return failed(error);
            const uint8_t b = s_[p_++];
            if (rle_ && (b & 0xC0) == 0xC0) {
                if (p_ >= s_.size()) return failed(error);
                runLeft_ = b & 0x3F;
                runValue_ = s_[p_++];
            } else {
                row[i++] = b;
            }
        }
        return true;
    }
    bool runPending() const { return runLeft_ > 0; }

  private:
    static bool failed(DecodeError& error) {
        error = DecodeError::Truncated;
        return false;
    }

    std::span<const uint8_t> s_;
    bool rle_;
    size_t p_ = 0;
    size_t runLeft_ = 0;
    uint8_t runValue_ = 0;
};

// What the header and the palette tell of a file, and where its pixel stream lies.
struct Layout {
    unsigned encoding = 0, bpp = 0, planes = 0;
    int width = 0, height = 0;
    size_t bytesPerPlaneRow = 0;  // the header's BytesPerLine; may be odd
    bool tailPalette = false, rgb = false;
    std::array<uint8_t, 256> grey{};  // grey level of each colour index
    std::span<const uint8_t> stream;
    uint64_t rowBytes = 0;  // of all planes
};

bool readLayout(std::span<const uint8_t> bytes, Layout& layout, DecodeError& error) {
    const auto fail = [&](DecodeError code) {
        error = code;
        return false;
    };
    // A short file is a cut PCX when empty or when it starts as one.
    if (bytes.size() < kHeaderSize)
        return fail(bytes.empty() || bytes[0] == 0x0A ? DecodeError::Truncated
                                                      : DecodeError::BadHeader);
    const uint8_t* header = bytes.data();
    const unsigned version = header[1], encoding = header[2], bpp = header[3], planes = header[65];
    layout.encoding = encoding;
    layout.bpp = bpp;
    layout.planes = planes;
    if (header[0] != 0x0A || version > 5 || encoding > 1) return fail(DecodeError::BadHeader);
    const int xMin = u16(header + 4), yMin = u16(header + 6), xMax = u16(header + 8),
              yMax = u16(header + 10);
    const size_t bytesPerPlaneRow = u16(header + 66);
    layout.bytesPerPlaneRow = bytesPerPlaneRow;
    if (xMax < xMin || yMax < yMin) return fail(DecodeError::BadSize);
    const int width = xMax - xMin + 1, height = yMax - yMin + 1;
    layout.width = width;
    layout.height = height;
    if (width > kMaxPictureSide || height > kMaxPictureSide ||
        static_cast<int64_t>(width) * height > kMaxPicturePixels)
        return fail(DecodeError::TooLarge);
    if ((bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8) || planes == 0 || planes > 4)
        return fail(DecodeError::BadHeader);

    const bool headerPalette = bpp * planes <= 4 && (planes == 1 || bpp == 1);
    const bool tailPalette = layout.tailPalette = bpp == 8 && planes == 1;
    const bool rgb = layout.rgb = bpp == 8 && planes >= 3;
    if (!headerPalette && !tailPalette && !rgb) return fail(DecodeError::Unsupported);
    if (bytesPerPlaneRow * 8 < static_cast<size_t>(width) * bpp)
        return fail(DecodeError::BadHeader);

    // Grey level of each colour index.
    std::array<uint8_t, 256>& grey = layout.grey;
    size_t streamEnd = bytes.size();
    if (tailPalette) {
        if (bytes.size() < kHeaderSize + kTailPaletteSize ||
            bytes[bytes.size() - kTailPaletteSize] != 0x0C)
            return fail(DecodeError::NoPalette);
        streamEnd -= kTailPaletteSize;
        const uint8_t* palette = &bytes[streamEnd + 1];
        for (size_t i = 0; i < 256; ++i)
            grey[i] = luminanceOf(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    } else if (headerPalette) {
        const uint8_t* palette = header + 16;
        const bool mono = bpp * planes == 1;
        // A version 3 file has no palette; a monochrome file whose two entries are the same
        // colour carries none either. Both are black 0, white 1 (or the default 16 colours).
        if (version == 3 || (mono && std::equal(palette, palette + 3, palette + 3))) {
            for (size_t i = 0; i < 16; ++i) {
                const auto& c = kDefaultPalette[i];
                grey[i] = luminanceOf(c[0], c[1], c[2]);
            }
            if (mono) grey[1] = 255;
        } else {
            for (size_t i = 0; i < 16; ++i)
                grey[i] = luminanceOf(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
            if (mono)
                separateTwoColourLevels(grey[0], grey[1],
                                        luminanceSum(palette[0], palette[1], palette[2]),
                                        luminanceSum(palette[3], palette[4], palette[5]));
        }
    }

    // The stream cannot hold more than 63 bytes for each 2 bytes of RLE: refuse a header that
    // claims more before allocating anything.
    const std::span<const uint8_t> stream = layout.stream =
        bytes.subspan(kHeaderSize, streamEnd - kHeaderSize);
    const uint64_t rowBytes = layout.rowBytes = planes * static_cast<uint64_t>(bytesPerPlaneRow);
    const uint64_t total = rowBytes * static_cast<uint64_t>(height);
    const uint64_t most =
        encoding == 1 ? stream.size() / 2 * 63 + stream.size() % 2 : stream.size();
    if (total > most) return fail(DecodeError::Truncated);
    return true;
}

}  // namespace

std::optional<Raster> decodePcxRaster(std::span<const uint8_t> bytes, int maxWidth, int maxHeight) {
    Layout layout;
    DecodeError error = DecodeError::None;
    if (!readLayout(bytes, layout, error)) return std::nullopt;
    if (layout.bpp * layout.planes != 1 || layout.width > maxWidth || layout.height > maxHeight)
        return std::nullopt;
    // As toRaster: the levels below the lighter colour's are ink.
    const uint8_t paper = std::max(layout.grey[0], layout.grey[1]);
    Raster raster = Raster::blank(layout.width, layout.height);
    std::vector<uint8_t> row(layout.rowBytes);
    EncodedRows rows(layout.stream, layout.encoding == 1);
    for (int y = 0; y < layout.height; ++y) {
        if (!rows.next(row, error)) return std::nullopt;
        raster.setRowFromIndices(y, row.data(), layout.grey[0] < paper, layout.grey[1] < paper);
    }
    if (rows.runPending()) return std::nullopt;
    return raster;
}

std::optional<GreyPicture> decodePcx(std::span<const uint8_t> bytes, DecodeError& error) {
    Layout layout;
    if (!readLayout(bytes, layout, error)) return std::nullopt;
    const unsigned bpp = layout.bpp, planes = layout.planes;
    const int width = layout.width, height = layout.height;
    const size_t bytesPerPlaneRow = layout.bytesPerPlaneRow;
    const bool tailPalette = layout.tailPalette, rgb = layout.rgb;
    const std::array<uint8_t, 256>& grey = layout.grey;

    GreyPicture pic;
    pic.width = width;
    pic.height = height;
    pic.twoColour = bpp * planes == 1;
    if (pic.twoColour) pic.paperLevel = std::max(grey[0], grey[1]);
    pic.luminance.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::vector<uint8_t> row(layout.rowBytes);
    EncodedRows rows(layout.stream, layout.encoding == 1);
    const unsigned indexMask = (1u << bpp) - 1;
    for (int y = 0; y < height; ++y) {
        if (!rows.next(row, error)) return std::nullopt;
        uint8_t* out = pic.luminance.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            if (rgb) {
                out[x] =
                    luminanceOf(row[x], row[bytesPerPlaneRow + x], row[2 * bytesPerPlaneRow + x]);
            } else if (tailPalette) {
                out[x] = grey[row[x]];
            } else {
                // Plane k holds bits k*bpp .. k*bpp+bpp-1 of the index.
                const size_t bit = static_cast<size_t>(x) * bpp;
                const unsigned shift = 8 - bpp - bit % 8;
                unsigned index = 0;
                for (unsigned k = 0; k < planes; ++k)
                    index |= ((row[k * bytesPerPlaneRow + bit / 8] >> shift) & indexMask)
                             << (k * bpp);
                out[x] = grey[index];
            }
        }
    }
    if (rows.runPending()) return fail(error, DecodeError::BadRle);
    return pic;
}

}  // namespace scriptal
