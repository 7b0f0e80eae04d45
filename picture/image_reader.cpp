// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, JPEG, TIFF, GIF and WebP files, read with Qt's image readers (the TIFF and WebP readers
// come with the image formats plugins). The format is told by the file's first bytes.
#include <dlfcn.h>
#include <png.h>
#include <tiffio.h>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "picture/decoding_memory.h"
#include "picture/exif_resolution.h"
#include "picture/jpeg_reader.h"
#include "picture/picture_decoder.h"

namespace scriptal {
namespace {

// The largest picture a reader may allocate, MB: a 100-million-pixel picture at 4 bytes a pixel
// fits, a forged header that claims more is refused before the pixels are read.
constexpr int kReaderAllocationLimitMb = 512;

// Qt's messages while this thread reads a picture (a broken colour profile, corrupt data) are
// kept for that picture and never printed: a file that cannot be read is reported once as
// unreadable, and a warning about one that can says nothing to the user. Other messages go to
// the handler that was in place.
struct ReaderMessages {
    std::string first;     // printable ASCII, at most kLongestLibraryMessage bytes
    bool damaged = false;  // the JPEG reader said its data is corrupt or ends early
};
thread_local ReaderMessages* tReaderMessages = nullptr;
QtMessageHandler gPreviousHandler = nullptr;

constexpr size_t kLongestLibraryMessage = 200;

// A library's text as it may stand in a reason: printable ASCII, control bytes and others as
// "?", so that no byte of the file reaches a terminal raw.
std::string printable(const QString& text) {
    std::string out;
    for (const QChar c : text.trimmed()) {
        if (out.size() == kLongestLibraryMessage) break;
        out += c.unicode() >= 0x20 && c.unicode() < 0x7f ? static_cast<char>(c.unicode()) : '?';
    }
    return out;
}

// libjpeg's warnings of lost data; its warning of extraneous bytes before a marker is not one,
// many cameras' files that decode whole give it.
bool saysJpegDamage(const QString& text) {
    return text.startsWith("Premature end of JPEG file") ||
           (text.startsWith("Corrupt JPEG data") && !text.contains("extraneous bytes"));
}

void keepWhileReading(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (tReaderMessages && type != QtFatalMsg) {
        ReaderMessages& kept = *tReaderMessages;
        if (kept.first.empty()) kept.first = printable(text);
        const bool jpeg =
            context.category && std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0;
        kept.damaged = kept.damaged || (jpeg && saysJpegDamage(text));
        return;
    }
    gPreviousHandler(type, context, text);
}

// libtiff prints its errors and warnings on standard error unless told otherwise: they are
// kept as Qt's are, and only those outside a picture's reading go to its former handlers.
TIFFErrorHandler gTiffError = nullptr;
TIFFErrorHandler gTiffWarning = nullptr;

void keepTiffMessage(TIFFErrorHandler previous, const char* module, const char* format,
                     va_list arguments) {
    if (!tReaderMessages) {
        if (previous) previous(module, format, arguments);
        return;
    }
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    if (tReaderMessages->first.empty()) tReaderMessages->first = printable(QString::fromUtf8(text));
}
void keepTiffError(const char* module, const char* format, va_list arguments) {
    keepTiffMessage(gTiffError, module, format, arguments);
}
void keepTiffWarning(const char* module, const char* format, va_list arguments) {
    keepTiffMessage(gTiffWarning, module, format, arguments);
}

// libtiff, which Qt's TIFF reader uses, is loaded with the first TIFF, not at start (it
// brings a handful of libraries of its own), and given the handlers before that reader is.
void keepTiffMessages() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        void* tiff = ::dlopen(SCRIPTAL_TIFF_SONAME, RTLD_NOW | RTLD_GLOBAL);
        if (!tiff) return;  // nor could Qt's reader load it
        using SetHandler = TIFFErrorHandler (*)(TIFFErrorHandler);
        const auto setError = reinterpret_cast<SetHandler>(::dlsym(tiff, "TIFFSetErrorHandler"));
        const auto setWarning =
            reinterpret_cast<SetHandler>(::dlsym(tiff, "TIFFSetWarningHandler"));
        if (setError) gTiffError = setError(keepTiffError);
        if (setWarning) gTiffWarning = setWarning(keepTiffWarning);
    });
}

struct ReadingPicture {
    explicit ReadingPicture(ReaderMessages& messages, const char* format) {
        static std::once_flag installed;
        std::call_once(installed,
                       [] { gPreviousHandler = qInstallMessageHandler(keepWhileReading); });
        if (std::strcmp(format, "tiff") == 0) keepTiffMessages();
        tReaderMessages = &messages;
    }
    ~ReadingPicture() { tReaderMessages = outer_; }
    ReaderMessages* outer_ = tReaderMessages;  // of a reading this one is within
};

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

}  // namespace

namespace {

bool tooLarge(int64_t width, int64_t height) {
    return width > kMaxPictureSide || height > kMaxPictureSide ||
           width * height > kMaxPicturePixels;
}

// A GIF's logical screen, px, which Qt's reader decodes whole whatever its frames' sizes.
ClaimedSize gifScreen(std::span<const uint8_t> bytes) {
    if (bytes.size() < 10) return {};
    return {bytes[6] | bytes[7] << 8, bytes[8] | bytes[9] << 8};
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

// A PNG read through by libpng, row by row into one row's room, before Qt's reader reads it:
// libpng prints its errors on standard error unless its reader gives it a handler, as Qt's
// does not. What libpng says goes to `message`.
struct PngCheck {
    std::span<const uint8_t> bytes;
    size_t at = 0;  // bytes read
    std::string message = {};
    std::vector<png_byte> row = {};
};

void pngError(png_structp png, png_const_charp text) {
    static_cast<PngCheck*>(png_get_error_ptr(png))->message = printable(QString::fromUtf8(text));
    png_longjmp(png, 1);
}
// Its warnings come again from Qt's reader, which gives them to Qt's messages.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, size_t count) {
    PngCheck& check = *static_cast<PngCheck*>(png_get_io_ptr(png));
    if (check.bytes.size() - check.at < count) png_error(png, "Read Error");
    std::memcpy(out, check.bytes.data() + check.at, count);
    check.at += count;
}

// True when libpng reads every row of the PNG and its end without an error.
bool pngReadsWhole(PngCheck& check) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &check, pngError, pngWarning);
    if (!png) return true;  // no memory for libpng's state: Qt's reader judges
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &check, pngRead);
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    check.row.resize(png_get_rowbytes(png, info));
    const png_uint_32 height = png_get_image_height(png, info);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, check.row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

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
    if (std::strcmp(format, "jpeg") == 0) return jpegClaimedSize(bytes);
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    ReaderMessages ignored;
    const ReadingPicture reading(ignored, format);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    ClaimedSize claimed = size.isValid() ? ClaimedSize{size.width(), size.height()} : ClaimedSize{};
    if (std::strcmp(format, "gif") == 0) {
        const ClaimedSize screen = gifScreen(bytes);
        claimed = {std::max(claimed.width, screen.width), std::max(claimed.height, screen.height)};
    }
    if (claimed.width <= 0 || claimed.height <= 0) return std::nullopt;
    return claimed;
}

namespace {

// The resolution of a picture decoded at 1 / `reduction`, px/m, from what its reader read
// (PNG pHYs, JPEG JFIF, TIFF), else from its Exif block. A file that states none reads as a
// new QImage's resolution (the screen's, or 100 dpi without one), which is then no statement;
// so is a JFIF density Qt wrote for such a picture. The file states that of its full size.
int statedPixelsPerMetreY(int readerPixelsPerMetreY, std::span<const uint8_t> bytes,
                          int reduction) {
    static const int defaultPixelsPerMetre = QImage(1, 1, QImage::Format_Mono).dotsPerMeterY();
    int perMetre = readerPixelsPerMetreY;
    if (perMetre == defaultPixelsPerMetre || perMetre == 0) perMetre = exifPixelsPerMetreY(bytes);
    if (reduction > 1)
        perMetre = static_cast<int>(std::lround(static_cast<double>(perMetre) / reduction));
    return perMetre;
}

}  // namespace

int jpegReduction(int width, int height) {
    int reduction = 1;
    while (reduction < 8 && std::min(width, height) / (2 * reduction) >= kLeastDecodedSidePx)
        reduction *= 2;
    return reduction;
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
    ReaderMessages messages;
    const ReadingPicture reading(messages, format);
    const auto fail = [&](DecodeError why) {
        error = why;
        if (libraryMessage) *libraryMessage = messages.first;
        return std::nullopt;
    };
    // A PNG is read through by libpng first, as its size allows, so that Qt's reader never
    // meets an error that libpng would print.
    if (std::strcmp(format, "png") == 0) {
        const std::optional<ClaimedSize> size = imageReaderClaimedSize(bytes);
        if (size && tooLarge(size->width, size->height)) return fail(DecodeError::TooLarge);
        PngCheck check{bytes};
        if (!pngReadsWhole(check)) {
            messages.first = check.message;
            return fail(DecodeError::Damaged);
        }
    }
    if (std::strcmp(format, "gif") == 0 && !gifFirstFrameWhole(bytes))
        return fail(DecodeError::Truncated);
    // A JPEG whose header libjpeg reads is decoded by libjpeg itself, straight to grey; at 1/2,
    // 1/4 or 1/8 when large: the preparation brings a page to at most 640 px of writing, which
    // a picture of more than that keeps whole.
    if (std::strcmp(format, "jpeg") == 0)
        if (const std::optional<ClaimedSize> size = jpegClaimedSize(bytes)) {
            if (tooLarge(size->width, size->height)) return fail(DecodeError::TooLarge);
            const int reduction =
                jpegReduction(static_cast<int>(size->width), static_cast<int>(size->height));
            JpegReading jpeg = decodeJpegGrey(bytes, reduction);
            if (jpeg.decoded) {
                if (!jpeg.picture) {
                    messages.first = jpeg.libraryMessage;
                    return fail(jpeg.error);
                }
                jpeg.picture->pixelsPerMetreY =
                    statedPixelsPerMetreY(jpeg.jfifPixelsPerMetreY, bytes, reduction);
                return std::move(jpeg.picture);
            }
        }
    QImageReader::setAllocationLimit(kReaderAllocationLimitMb);
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);  // a photo taken upright is read upright
    if (!reader.canRead()) return fail(DecodeError::BadHeader);
    // The size the header claims, when the reader knows it before decoding; of a GIF, the
    // logical screen too, which the reader decodes whole.
    QSize claimed = reader.size();
    if (std::strcmp(format, "gif") == 0) {
        const ClaimedSize screen = gifScreen(bytes);
        claimed = claimed.expandedTo(
            QSize(static_cast<int>(screen.width), static_cast<int>(screen.height)));
    }
    if (claimed.isValid() && tooLarge(claimed.width(), claimed.height()))
        return fail(DecodeError::TooLarge);
    // A large JPEG is decoded at 1/2, 1/4 or 1/8 by the decoder itself, for almost nothing:
    // the preparation brings a page to at most 640 px of writing, which a picture of twice
    // that keeps whole.
    const int reduction = std::strcmp(format, "jpeg") == 0 && claimed.isValid()
                              ? jpegReduction(claimed.width(), claimed.height())
                              : 1;
    if (reduction > 1)
        reader.setScaledSize(QSize((claimed.width() + reduction - 1) / reduction,
                                   (claimed.height() + reduction - 1) / reduction));
    // The first frame of an animation, the first page of a multi-page file.
    const QImage image = reader.read();
    if (image.isNull())
        return fail(reader.error() == QImageReader::UnsupportedFormatError
                        ? DecodeError::Unsupported
                        : DecodeError::Truncated);
    if (tooLarge(image.width(), image.height())) return fail(DecodeError::TooLarge);
    if (messages.damaged) return fail(DecodeError::Damaged);

    GreyPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixelsPerMetreY = statedPixelsPerMetreY(image.dotsPerMeterY(), bytes, reduction);
    picture.twoColour = image.format() == QImage::Format_Mono ||
                        image.format() == QImage::Format_MonoLSB ||
                        (image.format() == QImage::Format_Indexed8 && image.colorCount() == 2);
    picture.luminance.resize(static_cast<size_t>(picture.width) *
                             static_cast<size_t>(picture.height));
    if (image.format() == QImage::Format_Grayscale8) {
        // A grey scan: its levels as they are, without a copy in colour (4 bytes a pixel).
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(picture.luminance.data() + static_cast<size_t>(y) * picture.width,
                        image.constScanLine(y), static_cast<size_t>(picture.width));
        return picture;
    }
    // A JPEG is read as RGB32, whose alpha is opaque: read as it is, without a copy.
    const QImage argb =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uint8_t* out = picture.luminance.data() + static_cast<size_t>(y) * picture.width;
        for (int x = 0; x < picture.width; ++x) {
            // A transparent pixel is paper: the colour is laid on white (an opaque one, most,
            // keeps its grey without the division).
            const unsigned alpha = static_cast<unsigned>(qAlpha(in[x]));
            const unsigned grey = luminanceOf(static_cast<unsigned>(qRed(in[x])),
                                              static_cast<unsigned>(qGreen(in[x])),
                                              static_cast<unsigned>(qBlue(in[x])));
            out[x] = alpha == 255
                         ? static_cast<uint8_t>(grey)
                         : static_cast<uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    return picture;
}

std::optional<int64_t> imageReaderClaimedPixels(std::span<const uint8_t> start) {
    const std::optional<ClaimedSize> size = imageReaderClaimedSize(start);
    if (!size || tooLarge(size->width, size->height)) return std::nullopt;
    return static_cast<int64_t>(size->width) * size->height;
}

}  // namespace scriptal
