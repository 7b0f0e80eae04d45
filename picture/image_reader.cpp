// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, JPEG, TIFF, GIF and WebP files, read with Qt's image readers (the TIFF and WebP readers
// come with the image formats plugins) and libjpeg: the image codec of Qt Gui.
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

#include "picture/exif_resolution.h"
#include "picture/image_codec.h"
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

}  // namespace

namespace {

// A GIF's logical screen, px, which Qt's reader decodes whole whatever its frames' sizes.
ClaimedSize gifScreen(std::span<const uint8_t> bytes) {
    if (bytes.size() < 10) return {};
    return {bytes[6] | bytes[7] << 8, bytes[8] | bytes[9] << 8};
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

// claimedSize of a JPEG, TIFF, GIF or WebP file (`format`), as libjpeg or Qt's reader tells it.
std::optional<ClaimedSize> readerClaimedSize(std::span<const uint8_t> bytes, const char* format) {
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

// The resolution of a picture decoded at `eighths` / 8 of its size, px/m, from what its reader read
// (PNG pHYs, JPEG JFIF, TIFF), else from its Exif block. A file that states none reads as a
// new QImage's resolution (the screen's, or 100 dpi without one), which is then no statement;
// so is a JFIF density Qt wrote for such a picture. The file states that of its full size.
int statedPixelsPerMetreY(int readerPixelsPerMetreY, std::span<const uint8_t> bytes, int eighths) {
    static const int defaultPixelsPerMetre = QImage(1, 1, QImage::Format_Mono).dotsPerMeterY();
    int perMetre = readerPixelsPerMetreY;
    if (perMetre == defaultPixelsPerMetre || perMetre == 0) perMetre = exifPixelsPerMetreY(bytes);
    if (eighths < 8)
        perMetre = static_cast<int>(std::lround(static_cast<double>(perMetre) * eighths / 8));
    return perMetre;
}

// decodeWithImageReader once the file's format is told and its structure checked.
std::optional<GreyPicture> readerDecode(std::span<const uint8_t> bytes, const char* format,
                                        DecodeError& error, std::string* libraryMessage) {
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
        if (size && tooLargePicture(size->width, size->height)) return fail(DecodeError::TooLarge);
        PngCheck check{bytes};
        if (!pngReadsWhole(check)) {
            messages.first = check.message;
            return fail(DecodeError::Damaged);
        }
    }
    // A JPEG whose header libjpeg reads is decoded by libjpeg itself, straight to grey; at some
    // eighths of its size when large: the preparation brings a page to at most 640 px of
    // writing, which a picture of more than that keeps whole.
    if (std::strcmp(format, "jpeg") == 0)
        if (const std::optional<ClaimedSize> size = jpegClaimedSize(bytes)) {
            if (tooLargePicture(size->width, size->height)) return fail(DecodeError::TooLarge);
            const int eighths =
                jpegDecodedEighths(static_cast<int>(size->width), static_cast<int>(size->height));
            JpegReading jpeg = decodeJpegGrey(bytes, eighths);
            if (jpeg.decoded) {
                if (!jpeg.picture) {
                    messages.first = jpeg.libraryMessage;
                    return fail(jpeg.error);
                }
                jpeg.picture->pixelsPerMetreY =
                    statedPixelsPerMetreY(jpeg.jfifPixelsPerMetreY, bytes, eighths);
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
    if (claimed.isValid() && tooLargePicture(claimed.width(), claimed.height()))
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
    if (tooLargePicture(image.width(), image.height())) return fail(DecodeError::TooLarge);
    if (messages.damaged) return fail(DecodeError::Damaged);

    GreyPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixelsPerMetreY = statedPixelsPerMetreY(image.dotsPerMeterY(), bytes, 8 / reduction);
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

}  // namespace

const ImageCodec& qtImageCodec() {
    static constexpr ImageCodec codec{readerDecode, readerClaimedSize};
    return codec;
}

}  // namespace scriptal
