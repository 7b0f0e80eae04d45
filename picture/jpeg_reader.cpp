// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/jpeg_reader.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

// After <cstddef> and <cstdio>: jpeglib.h needs size_t and FILE declared.
#include <jpeglib.h>

#include "picture/exif_resolution.h"

namespace scriptal {
namespace {

constexpr size_t kLongestLibraryMessage = 200;

// libjpeg's own messages reach this reader, never standard error. Only the first warning of a
// file is given (libjpeg's default), then the error that stops it, if one does.
struct JpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg's pointer to it is a pointer to this
    std::jmp_buf stop;
    std::string first;
    bool damaged = false;
};

// libjpeg's warnings of lost data; its warning of extraneous bytes before a marker is not one,
// many cameras' files that decode whole give it.
bool saysDamage(std::string_view text) {
    return text.starts_with("Premature end of JPEG file") ||
           (text.starts_with("Corrupt JPEG data") &&
            text.find("extraneous bytes") == std::string_view::npos);
}

void keepMessage(j_common_ptr info) {
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    errors.damaged = errors.damaged || saysDamage(text);
    if (!errors.first.empty()) return;
    // Printable ASCII, trimmed, so that no byte of the file reaches a terminal raw.
    std::string_view t(text);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n'))
        t.remove_suffix(1);
    for (const char c : t.substr(0, kLongestLibraryMessage))
        errors.first += c >= 0x20 && c < 0x7f ? c : '?';
}

[[noreturn]] void stopReading(j_common_ptr info) {
    keepMessage(info);
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->stop, 1);
}

// The stored picture turned as its Exif orientation says (2 to 8: mirrored, turned or both).
GreyPicture upright(GreyPicture stored, int orientation) {
    if (orientation <= 1 || orientation > 8) return stored;
    const int w = stored.width, h = stored.height;
    const bool sideways = orientation >= 5;  // rows become columns
    GreyPicture out = stored;
    if (sideways) std::swap(out.width, out.height);
    const auto at = [&](int x, int y) {
        return stored
            .luminance[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    for (int y = 0; y < out.height; ++y) {
        uint8_t* row =
            out.luminance.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
        for (int x = 0; x < out.width; ++x) {
            switch (orientation) {
                case 2:
                    row[x] = at(w - 1 - x, y);
                    break;
                case 3:
                    row[x] = at(w - 1 - x, h - 1 - y);
                    break;
                case 4:
                    row[x] = at(x, h - 1 - y);
                    break;
                case 5:
                    row[x] = at(y, x);
                    break;
                case 6:
                    row[x] = at(y, h - 1 - x);
                    break;
                case 7:
                    row[x] = at(w - 1 - y, h - 1 - x);
                    break;
                default:
                    row[x] = at(w - 1 - y, x);
                    break;  // 8
            }
        }
    }
    return out;
}

}  // namespace

std::optional<ClaimedSize> jpegClaimedSize(std::span<const uint8_t> bytes) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = stopReading;
    errors.manager.output_message = keepMessage;
    if (setjmp(errors.stop) != 0) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const ClaimedSize size{info.image_width, info.image_height};
    jpeg_destroy_decompress(&info);
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

JpegReading decodeJpegGrey(std::span<const uint8_t> bytes, int eighths) {
    JpegReading reading;
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = stopReading;
    errors.manager.output_message = keepMessage;
    GreyPicture picture;
    if (setjmp(errors.stop) != 0) {
        jpeg_destroy_decompress(&info);
        reading.decoded = true;
        reading.error = DecodeError::Truncated;
        reading.libraryMessage = errors.first;
        return reading;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return reading;  // another reader's
    }
    reading.decoded = true;
    // At its size, colour comes out as RGB and is made grey as every colour picture is, so that
    // the levels are those of Qt's reader. Reduced, the decoder gives the luminance it holds
    // and decodes no colour at all.
    const bool colour = info.num_components == 3 && eighths == 8;
    info.out_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    info.scale_num = static_cast<unsigned>(eighths);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.luminance.resize(static_cast<size_t>(picture.width) *
                             static_cast<size_t>(picture.height));
    std::vector<JSAMPLE> rgb(colour ? 3 * static_cast<size_t>(picture.width) : 0);
    while (info.output_scanline < info.output_height) {
        uint8_t* out = picture.luminance.data() + static_cast<size_t>(info.output_scanline) *
                                                      static_cast<size_t>(picture.width);
        JSAMPROW row = colour ? rgb.data() : out;
        jpeg_read_scanlines(&info, &row, 1);
        if (colour)
            for (int x = 0; x < picture.width; ++x)
                out[x] = luminanceOf(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    // JFIF's density, of the full size: unit 1 dots per inch, 2 per cm, 0 none.
    if (info.density_unit == 1)
        reading.jfifPixelsPerMetreY = static_cast<int>(100.0 * info.Y_density / 2.54);
    else if (info.density_unit == 2)
        reading.jfifPixelsPerMetreY = 100 * info.Y_density;
    jpeg_destroy_decompress(&info);
    reading.libraryMessage = errors.first;
    if (errors.damaged) {
        reading.error = DecodeError::Damaged;
        return reading;
    }
    reading.picture = upright(std::move(picture), exifOrientation(bytes));
    return reading;
}

}  // namespace scriptal
