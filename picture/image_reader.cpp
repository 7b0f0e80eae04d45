// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, JPEG, TIFF, GIF and WebP files, read with Qt's image readers (the TIFF and WebP readers
// come with the image formats plugins). The format is told by the file's first bytes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QtGlobal>
#include <cstring>
#include <mutex>

#include "picture/decoding_memory.h"
#include "picture/picture_decoder.h"

namespace scriptal {
namespace {

// The largest picture a reader may allocate, MB: a 100-million-pixel picture at 4 bytes a pixel
// fits, a forged header that claims more is refused before the pixels are read.
constexpr int kReaderAllocationLimitMb = 512;

// Qt's messages while this thread reads a picture (a broken colour profile, corrupt data) are
// dropped: a file that cannot be read is reported once as unreadable, and a warning about one
// that can says nothing to the user. Other messages go to the handler that was in place.
thread_local bool tReadingPicture = false;
QtMessageHandler gPreviousHandler = nullptr;

void quietWhileReading(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (tReadingPicture && type != QtFatalMsg) return;
    gPreviousHandler(type, context, text);
}

// Once for the process: a second handler would call the first for ever.
void dropMessagesWhileReading() {
    static std::once_flag installed;
    std::call_once(installed, [] { gPreviousHandler = qInstallMessageHandler(quietWhileReading); });
}

struct ReadingPicture {
    ReadingPicture() { tReadingPicture = true; }
    ~ReadingPicture() { tReadingPicture = false; }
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

std::optional<GreyPicture> decodeWithImageReader(std::span<const uint8_t> bytes,
                                                 DecodeError& error) {
    const char* format = imageReaderFormat(bytes);
    if (!format) {
        error = DecodeError::BadHeader;
        return std::nullopt;
    }
    if (std::strcmp(format, "png") == 0 && !pngChunksFit(bytes)) {
        error = DecodeError::Truncated;
        return std::nullopt;
    }
    dropMessagesWhileReading();
    const ReadingPicture reading;
    QImageReader::setAllocationLimit(kReaderAllocationLimitMb);
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);  // a photo taken upright is read upright
    if (!reader.canRead()) {
        error = DecodeError::BadHeader;
        return std::nullopt;
    }
    // The size the header claims, when the reader knows it before decoding.
    const QSize claimed = reader.size();
    if (claimed.isValid() &&
        (claimed.width() > kMaxPictureSide || claimed.height() > kMaxPictureSide ||
         static_cast<int64_t>(claimed.width()) * claimed.height() > kMaxPicturePixels)) {
        error = DecodeError::TooLarge;
        return std::nullopt;
    }
    // The first frame of an animation, the first page of a multi-page file.
    const QImage image = reader.read();
    if (image.isNull()) {
        error = reader.error() == QImageReader::UnsupportedFormatError ? DecodeError::Unsupported
                                                                       : DecodeError::Truncated;
        return std::nullopt;
    }
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide ||
        static_cast<int64_t>(image.width()) * image.height() > kMaxPicturePixels) {
        error = DecodeError::TooLarge;
        return std::nullopt;
    }

    GreyPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    // PNG pHYs, JPEG JFIF, TIFF. A file that states none reads as a new QImage's resolution
    // (the screen's, or 100 dpi without one), which is then no statement.
    static const int defaultPixelsPerMetre = QImage(1, 1, QImage::Format_Mono).dotsPerMeterY();
    if (image.dotsPerMeterY() != defaultPixelsPerMetre)
        picture.pixelsPerMetreY = image.dotsPerMeterY();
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
            // A transparent pixel is paper: the colour is laid on white.
            const unsigned alpha = static_cast<unsigned>(qAlpha(in[x]));
            const unsigned grey = luminanceOf(static_cast<unsigned>(qRed(in[x])),
                                              static_cast<unsigned>(qGreen(in[x])),
                                              static_cast<unsigned>(qBlue(in[x])));
            out[x] = static_cast<uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    return picture;
}

std::optional<int64_t> imageReaderClaimedPixels(std::span<const uint8_t> start) {
    const char* format = imageReaderFormat(start);
    if (!format) return std::nullopt;
    dropMessagesWhileReading();
    const ReadingPicture reading;
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(start.data()),
                                              static_cast<qsizetype>(start.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.width() > kMaxPictureSide ||
        claimed.height() > kMaxPictureSide ||
        static_cast<int64_t>(claimed.width()) * claimed.height() > kMaxPicturePixels)
        return std::nullopt;
    return static_cast<int64_t>(claimed.width()) * claimed.height();
}

}  // namespace scriptal
