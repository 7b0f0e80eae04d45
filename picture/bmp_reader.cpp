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
bool readHeader(std::span<const uint8_t> bytes, Header& header, DecodeError& error) {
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
    header.tableStart = 14 + headerSize;

    if (core) {
        const uint8_t* p = &bytes[14];
        header.width = u16(p + 4);
        header.height = u16(p + 6);
        header.planes = u16(p + 8);
        header.bpp = u16(p + 10);
        header.paletteEntrySize = 3;
    } else {
        // Fields a short OS/2 2.x header leaves out read as 0.
        std::array<uint8_t, 124> fields{};
        std::memcpy(fields.data(), &bytes[14], headerSize);
        header.width = static_cast<int32_t>(u32(&fields[4]));
        header.height = static_cast<int32_t>(u32(&fields[8]));
        header.planes = u16(&fields[12]);
        header.bpp = u16(&fields[14]);
        header.compression = u32(&fields[16]);
        header.pixelsPerMetreY = static_cast<int32_t>(u32(&fields[28]));
        header.coloursUsed = u32(&fields[32]);
        if (header.height < 0) {
            header.topDown = true;
            header.height = -header.height;
        }
        if (headerSize >= 52) header.masks = {u32(&fields[40]), u32(&fields[44]), u32(&fields[48])};
    }

    if (header.width <= 0 || header.height <= 0) return failed(error, DecodeError::BadSize);
    if (header.width > kMaxPictureSide || header.height > kMaxPictureSide ||
        header.width * header.height > kMaxPicturePixels)
        return failed(error, DecodeError::TooLarge);
    if (header.planes != 1) return failed(error, DecodeError::BadHeader);
    switch (header.bpp) {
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

    switch (header.compression) {
        case kRgb:
            break;
        case kRle8:
        case kRle4:
            if (header.bpp != (header.compression == kRle8 ? 8u : 4u))
                return failed(error, DecodeError::BadHeader);
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (os2v2) return failed(error, DecodeError::Unsupported);  // OS/2 Huffman 1D
            if (header.bpp != 16 && header.bpp != 32) return failed(error, DecodeError::BadHeader);
            if (headerSize == 40) {
                // The masks follow the header: red, green, blue (and alpha).
                const size_t count = header.compression == kBitFields ? 3 : 4;
                if (header.tableStart + 4 * count > bytes.size())
                    return failed(error, DecodeError::Truncated);
                for (size_t i = 0; i < 3; ++i)
                    header.masks[i] = u32(&bytes[header.tableStart + 4 * i]);
                header.tableStart += 4 * count;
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

    if (header.compression == kBitFields || header.compression == kAlphaBitFields) {
        const uint32_t limit = header.bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        if ((header.masks[0] | header.masks[1] | header.masks[2]) == 0)
            return failed(error, DecodeError::BadHeader);
        for (uint32_t m : header.masks)
            if ((m & ~limit) != 0) return failed(error, DecodeError::BadHeader);
    } else if (header.bpp == 16) {
        header.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (header.bpp == 32) {
        header.masks = {0xFF0000, 0x00FF00, 0x0000FF};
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
bool decodeRle(std::span<const uint8_t> stream, bool rle4, int width, int rowLength, int height,
               const std::array<uint8_t, 256>& grey, RowOf rowOf, std::vector<uint8_t>& out,
               DecodeError& error) {
    const size_t streamSize = stream.size();
    size_t offset = 0;
    int x = 0, row = 0;  // row 0 is the file's first row
    auto put = [&](unsigned index) {
        if (x < width)
            out[static_cast<size_t>(rowOf(row)) * static_cast<size_t>(width) +
                static_cast<size_t>(x)] = grey[index];
        ++x;
    };
    for (;;) {
        if (offset + 2 > streamSize) return failed(error, DecodeError::Truncated);
        const unsigned count = stream[offset], value = stream[offset + 1];
        offset += 2;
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
                if (offset + 2 > streamSize) return failed(error, DecodeError::Truncated);
                x += stream[offset];
                row += stream[offset + 1];
                offset += 2;
                if (x > rowLength || row > height) return failed(error, DecodeError::BadRle);
                break;
            default: {  // `value` literal indices, padded to an even number of bytes
                const size_t bytesUsed = rle4 ? (value + 1) / 2 : value;
                const size_t padded = (bytesUsed + 1) & ~size_t{1};
                if (row >= height || x + static_cast<int>(value) > rowLength)
                    return failed(error, DecodeError::BadRle);
                if (offset + padded > streamSize) return failed(error, DecodeError::Truncated);
                for (unsigned i = 0; i < value; ++i)
                    put(rle4 ? ((stream[offset + i / 2] >> ((i & 1) ? 0 : 4)) & 15)
                             : stream[offset + i]);
                offset += padded;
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
    const Header& header = layout.h;
    const std::array<uint8_t, 256>& grey = layout.grey;
    const int colours = layout.colours;

    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    const auto rowOf = [&](int fileRow) { return header.topDown ? fileRow : height - 1 - fileRow; };
    const std::span<const uint8_t> data = layout.data;
    GreyPicture pic;
    pic.width = width;
    pic.height = height;
    pic.twoColour = header.bpp == 1 || colours == 2;
    pic.pixelsPerMetreY = std::max(header.pixelsPerMetreY, 0);
    // Index 1 past a one-colour palette is black (0).
    if (pic.twoColour) pic.paperLevel = std::max(grey[0], grey[1]);

    if (header.compression == kRle8 || header.compression == kRle4) {
        pic.luminance.assign(static_cast<size_t>(width) * static_cast<size_t>(height), grey[0]);
        const int rowLength =
            header.compression == kRle4 ? (width + 7) / 8 * 8 : (width + 3) / 4 * 4;
        if (!decodeRle(data, header.compression == kRle4, width, rowLength, height, grey, rowOf,
                       pic.luminance, error))
            return std::nullopt;
        return pic;
    }

    const uint64_t stride = uncompressedStride(layout);
    if (stride == 0) return fail(error, DecodeError::Truncated);

    pic.luminance.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]);
    for (int r = 0; r < height; ++r) {
        const uint8_t* row = data.data() + stride * static_cast<uint64_t>(r);
        uint8_t* out =
            pic.luminance.data() + static_cast<size_t>(rowOf(r)) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            switch (header.bpp) {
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
