// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files: OS/2 1.x core headers (12 bytes), OS/2 2.x headers (16 to 64 bytes), Windows
// info headers (40, 52, 56, 108, 124 bytes); 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and
// RLE8, bit fields; rows bottom-up (positive height) or top-down (negative height).
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "picture/picture_decoder.h"

namespace scriptal {
namespace {

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

bool failed(DecodeError& error, DecodeError code) {
    error = code;
    return false;
}
std::nullopt_t fail(DecodeError& error, DecodeError code) {
    error = code;
    return std::nullopt;
}

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One colour channel of a 16- or 32-bit pixel, scaled to 0..255 (rounded to nearest).
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;

    explicit Channel(uint32_t m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    unsigned of(uint32_t pixel) const {
        if (max == 0) return 0;
        // In 64 bits: a channel up to 32 bits wide times 255 passes 32 bits.
        const uint64_t value = (pixel & mask) >> shift;
        return static_cast<unsigned>((value * 255 + max / 2) / max);
    }
};

struct Header {
    int64_t width = 0, height = 0;
    bool topDown = false;
    unsigned planes = 0, bpp = 0;
    uint32_t compression = kRgb;
    uint32_t coloursUsed = 0;
    int32_t pixelsPerMetreY = 0;      // biYPelsPerMeter; 0 in a core header
    std::array<uint32_t, 3> masks{};  // red, green, blue
    size_t tableStart = 0;            // first byte after the header and any masks
    unsigned paletteEntrySize = 4;
};

// Reads and checks the headers; `error` is set and false returned when they cannot be used.
bool readHeader(std::span<const uint8_t> bytes, Header& h, DecodeError& error) {
    if (bytes.size() < 18) return failed(error, DecodeError::Truncated);
    if (bytes[0] != 'B' || bytes[1] != 'M') return failed(error, DecodeError::BadHeader);
    const uint32_t headerSize = u32(&bytes[14]);
    const bool core = headerSize == 12;
    const bool windows = headerSize == 40 || headerSize == 52 || headerSize == 56 ||
                         headerSize == 108 || headerSize == 124;
    const bool os2v2 = !windows && headerSize >= 16 && headerSize <= 64;
    if (!core && !windows && !os2v2) return failed(error, DecodeError::BadHeader);
    if (14 + static_cast<uint64_t>(headerSize) > bytes.size())
        return failed(error, DecodeError::Truncated);
    h.tableStart = 14 + headerSize;

    if (core) {
        const uint8_t* p = &bytes[14];
        h.width = u16(p + 4);
        h.height = u16(p + 6);
        h.planes = u16(p + 8);
        h.bpp = u16(p + 10);
        h.paletteEntrySize = 3;
    } else {
        // Fields a short OS/2 2.x header leaves out read as 0.
        std::array<uint8_t, 124> f{};
        std::memcpy(f.data(), &bytes[14], headerSize);
        h.width = static_cast<int32_t>(u32(&f[4]));
        h.height = static_cast<int32_t>(u32(&f[8]));
        h.planes = u16(&f[12]);
        h.bpp = u16(&f[14]);
        h.compression = u32(&f[16]);
        h.pixelsPerMetreY = static_cast<int32_t>(u32(&f[28]));
        h.coloursUsed = u32(&f[32]);
        if (h.height < 0) {
            h.topDown = true;
            h.height = -h.height;
        }
        if (headerSize >= 52) h.masks = {u32(&f[40]), u32(&f[44]), u32(&f[48])};
    }

    if (h.width <= 0 || h.height <= 0) return failed(error, DecodeError::BadSize);
    if (h.width > kMaxPictureSide || h.height > kMaxPictureSide ||
        h.width * h.height > kMaxPicturePixels)
        return failed(error, DecodeError::TooLarge);
    if (h.planes != 1) return failed(error, DecodeError::BadHeader);
    switch (h.bpp) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        case 0:  // embedded JPEG or PNG
        case 2:
            return failed(error, DecodeError::Unsupported);
        default:
            return failed(error, DecodeError::BadHeader);
    }

    switch (h.compression) {
        case kRgb:
            break;
        case kRle8:
        case kRle4:
            if (h.bpp != (h.compression == kRle8 ? 8u : 4u))
                return failed(error, DecodeError::BadHeader);
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (os2v2) return failed(error, DecodeError::Unsupported);  // OS/2 Huffman 1D
            if (h.bpp != 16 && h.bpp != 32) return failed(error, DecodeError::BadHeader);
            if (headerSize == 40) {
                // The masks follow the header: red, green, blue (and alpha).
                const size_t count = h.compression == kBitFields ? 3 : 4;
                if (h.tableStart + 4 * count > bytes.size())
                    return failed(error, DecodeError::Truncated);
                for (size_t i = 0; i < 3; ++i) h.masks[i] = u32(&bytes[h.tableStart + 4 * i]);
                h.tableStart += 4 * count;
            }
            break;
        case 4:  // JPEG, or OS/2 RLE24
        case 5:  // PNG
        case 11:
        case 12:
        case 13:  // CMYK
            return failed(error, DecodeError::Unsupported);
        default:
            return failed(error, DecodeError::BadHeader);
    }

    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        const uint32_t limit = h.bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        if ((h.masks[0] | h.masks[1] | h.masks[2]) == 0)
            return failed(error, DecodeError::BadHeader);
        for (uint32_t m : h.masks)
            if ((m & ~limit) != 0) return failed(error, DecodeError::BadHeader);
    } else if (h.bpp == 16) {
        h.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (h.bpp == 32) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    return true;
}

// Reads the palette (bpp <= 8) as grey levels; indices past its end read as black.
bool readPalette(std::span<const uint8_t> bytes, const Header& h, size_t bitsOffset,
                 std::array<uint8_t, 256>& grey, int& colours, DecodeError& error) {
    const uint32_t most = 1u << h.bpp;
    if (h.coloursUsed > most) return failed(error, DecodeError::BadHeader);
    colours = static_cast<int>(h.coloursUsed == 0 ? most : h.coloursUsed);
    const size_t room = (bitsOffset - h.tableStart) / h.paletteEntrySize;
    if (room == 0) return failed(error, DecodeError::NoPalette);
    if (room < static_cast<size_t>(colours)) return failed(error, DecodeError::BadHeader);
    grey.fill(0);
    std::array<unsigned, 2> sums{};  // of indices 0 and 1; past the palette, black
    for (int i = 0; i < colours; ++i) {
        const uint8_t* e = &bytes[h.tableStart + static_cast<size_t>(i) * h.paletteEntrySize];
        grey[static_cast<size_t>(i)] = luminanceOf(e[2], e[1], e[0]);  // blue, green, red
        if (i < 2) sums[static_cast<size_t>(i)] = luminanceSum(e[2], e[1], e[0]);
    }
    if (h.bpp == 1 || colours == 2) separateTwoColourLevels(grey[0], grey[1], sums[0], sums[1]);
    return true;
}

// Decodes an RLE8 or RLE4 stream into `out` (rows in file order are mapped by `rowOf`).
// Pixels the stream skips keep the colour of index 0. Some encoders compress the rows with
// their padding to 4 bytes: runs may reach the end of the padded row (`rowLength` px), and the
// pixels past `width` are dropped; a run past the padded row is an error.
template <typename RowOf>
bool decodeRle(std::span<const uint8_t> d, bool rle4, int width, int rowLength, int height,
               const std::array<uint8_t, 256>& grey, RowOf rowOf, std::vector<uint8_t>& out,
               DecodeError& error) {
    const size_t n = d.size();
    size_t p = 0;
    int x = 0, row = 0;  // row 0 is the file's first row
    auto put = [&](unsigned index) {
        if (x < width)
            out[static_cast<size_t>(rowOf(row)) * static_cast<size_t>(width) +
                static_cast<size_t>(x)] = grey[index];
        ++x;
    };
    for (;;) {
        if (p + 2 > n) return failed(error, DecodeError::Truncated);
        const unsigned count = d[p], value = d[p + 1];
        p += 2;
        if (count > 0) {  // a run of one index (RLE4: two alternating indices)
            if (row >= height || x + static_cast<int>(count) > rowLength)
                return failed(error, DecodeError::BadRle);
            for (unsigned i = 0; i < count; ++i)
                put(rle4 ? ((i & 1) ? (value & 15) : (value >> 4)) : value);
            continue;
        }
        switch (value) {
            case 0:  // end of the row
                x = 0;
                if (++row > height) return failed(error, DecodeError::BadRle);
                break;
            case 1:  // end of bitmap
                return true;
            case 2:  // move right and on by a number of rows
                if (p + 2 > n) return failed(error, DecodeError::Truncated);
                x += d[p];
                row += d[p + 1];
                p += 2;
                if (x > rowLength || row > height) return failed(error, DecodeError::BadRle);
                break;
            default: {  // `value` literal indices, padded to an even number of bytes
                const size_t bytesUsed = rle4 ? (value + 1) / 2 : value;
                const size_t padded = (bytesUsed + 1) & ~size_t{1};
                if (row >= height || x + static_cast<int>(value) > rowLength)
                    return failed(error, DecodeError::BadRle);
                if (p + padded > n) return failed(error, DecodeError::Truncated);
                for (unsigned i = 0; i < value; ++i)
                    put(rle4 ? ((d[p + i / 2] >> ((i & 1) ? 0 : 4)) & 15) : d[p + i]);
                p += padded;
            }
        }
    }
}

// What the headers and the palette tell of a file, and where its pixels start.
struct Layout {
    Header h;
    std::array<uint8_t, 256> grey{};  // grey level of each palette index
    int colours = 0;
    std::span<const uint8_t> data;
};

bool readLayout(std::span<const uint8_t> bytes, Layout& layout, DecodeError& error) {
    Header& h = layout.h;
    if (!readHeader(bytes, h, error)) return false;
    const size_t bitsOffset = u32(&bytes[10]);
    if (bitsOffset > bytes.size()) return failed(error, DecodeError::Truncated);
    if (bitsOffset < h.tableStart) return failed(error, DecodeError::BadHeader);
    if (h.bpp <= 8 && !readPalette(bytes, h, bitsOffset, layout.grey, layout.colours, error))
        return false;
    layout.data = bytes.subspan(bitsOffset);
    return true;
}

// The bytes of an uncompressed row, padded to 4; 0 when the file is too short for the rows (the
// last row's padding may be missing).
uint64_t uncompressedStride(const Layout& layout) {
    const uint64_t rowBits = static_cast<uint64_t>(layout.h.width) * layout.h.bpp;
    const uint64_t stride = (rowBits + 31) / 32 * 4;
    if (stride * static_cast<uint64_t>(layout.h.height - 1) + (rowBits + 7) / 8 >
        layout.data.size())
        return 0;
    return stride;
}

}  // namespace

std::optional<Raster> decodeBmpRaster(std::span<const uint8_t> bytes, int maxWidth, int maxHeight) {
    Layout layout;
    DecodeError error = DecodeError::None;
    if (!readLayout(bytes, layout, error)) return std::nullopt;
    const Header& h = layout.h;
    if (h.bpp != 1 || h.compression != kRgb || h.width > maxWidth || h.height > maxHeight)
        return std::nullopt;
    const uint64_t stride = uncompressedStride(layout);
    if (stride == 0) return std::nullopt;
    const int w = static_cast<int>(h.width), ht = static_cast<int>(h.height);
    // As toRaster: the levels below the lighter colour's are ink.
    const uint8_t paper = std::max(layout.grey[0], layout.grey[1]);
    Raster raster = Raster::blank(w, ht);
    for (int r = 0; r < ht; ++r)
        raster.setRowFromIndices(h.topDown ? r : ht - 1 - r,
                                 layout.data.data() + stride * static_cast<uint64_t>(r),
                                 layout.grey[0] < paper, layout.grey[1] < paper);
    return raster;
}

std::optional<GreyPicture> decodeBmp(std::span<const uint8_t> bytes, DecodeError& error) {
    Layout layout;
    if (!readLayout(bytes, layout, error)) return std::nullopt;
    const Header& h = layout.h;
    const std::array<uint8_t, 256>& grey = layout.grey;
    const int colours = layout.colours;

    const int w = static_cast<int>(h.width), ht = static_cast<int>(h.height);
    const auto rowOf = [&](int fileRow) { return h.topDown ? fileRow : ht - 1 - fileRow; };
    const std::span<const uint8_t> data = layout.data;
    GreyPicture pic;
    pic.width = w;
    pic.height = ht;
    pic.twoColour = h.bpp == 1 || colours == 2;
    pic.pixelsPerMetreY = std::max(h.pixelsPerMetreY, 0);
    // Index 1 past a one-colour palette is black (0).
    if (pic.twoColour) pic.paperLevel = std::max(grey[0], grey[1]);

    if (h.compression == kRle8 || h.compression == kRle4) {
        pic.luminance.assign(static_cast<size_t>(w) * static_cast<size_t>(ht), grey[0]);
        const int rowLength = h.compression == kRle4 ? (w + 7) / 8 * 8 : (w + 3) / 4 * 4;
        if (!decodeRle(data, h.compression == kRle4, w, rowLength, ht, grey, rowOf, pic.luminance,
                       error))
            return std::nullopt;
        return pic;
    }

    const uint64_t stride = uncompressedStride(layout);
    if (stride == 0) return fail(error, DecodeError::Truncated);

    pic.luminance.resize(static_cast<size_t>(w) * static_cast<size_t>(ht));
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
    for (int r = 0; r < ht; ++r) {
        const uint8_t* row = data.data() + stride * static_cast<uint64_t>(r);
        uint8_t* out =
            pic.luminance.data() + static_cast<size_t>(rowOf(r)) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            switch (h.bpp) {
                case 1:
                    out[x] = grey[(row[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    out[x] = grey[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                    break;
                case 8:
                    out[x] = grey[row[x]];
                    break;
                case 16: {
                    const uint32_t px = u16(row + 2 * x);
                    out[x] = luminanceOf(red.of(px), green.of(px), blue.of(px));
                    break;
                }
                case 24: {
                    const uint8_t* p = row + 3 * x;
                    out[x] = luminanceOf(p[2], p[1], p[0]);
                    break;
                }
                default: {
                    const uint32_t px = u32(row + 4 * x);
                    out[x] = luminanceOf(red.of(px), green.of(px), blue.of(px));
                }
            }
        }
    }
    return pic;
}

}  // namespace scriptal
