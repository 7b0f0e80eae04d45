// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files decoded by libjpeg to grey: the levels Qt's reader gives, the reduced sizes, the
// eight Exif orientations, and the files cut short or broken.
#include "picture/jpeg_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "tests/support/encoded_image.h"

namespace scriptal {
namespace {

// A colour picture: a gradient of three hues with a dark block in its top-left corner.
QImage colourPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / width, 255 * y / height, 128));
    for (int y = 0; y < height / 4; ++y)
        for (int x = 0; x < width / 4; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// The JPEG with an Exif block stating orientation `orientation` right after its start.
std::vector<uint8_t> withOrientation(std::vector<uint8_t> jpeg, uint8_t orientation) {
    // The TIFF header, one entry (Orientation, SHORT), no next directory.
    const std::vector<uint8_t> exif = {
        0xff, 0xe1, 0,    34,   'E', 'x', 'i', 'f', 0, 0, 'I',         'I', '*', 0, 8, 0, 0, 0,
        1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0, orientation, 0,   0,   0, 0, 0, 0, 0};
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
    return jpeg;
}

TEST(JpegReader, GivesTheLevelsOfQtsReaderAtTheFullSize) {
    const std::vector<uint8_t> jpeg = testing::encodeImage(colourPicture(97, 61), "jpeg");
    const JpegReading read = decodeJpegGrey(jpeg, 8);
    ASSERT_TRUE(read.decoded);
    ASSERT_TRUE(read.picture);
    QByteArray data(reinterpret_cast<const char*>(jpeg.data()),
                    static_cast<qsizetype>(jpeg.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QImage qt = QImageReader(&buffer, "jpeg").read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.picture->width, qt.width());
    ASSERT_EQ(read.picture->height, qt.height());
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb c = qt.pixel(x, y);
            ASSERT_EQ(read.picture->luminance[static_cast<size_t>(y) * qt.width() + x],
                      luminanceOf(qRed(c), qGreen(c), qBlue(c)))
                << x << ", " << y;
        }
}

TEST(JpegReader, DecodesAtAnyEighthOfItsSizeRoundingUp) {
    const std::vector<uint8_t> jpeg = testing::encodeImage(colourPicture(201, 99), "jpeg");
    const struct {
        int eighths, width, height;
    } cases[] = {{8, 201, 99}, {7, 176, 87}, {6, 151, 75}, {5, 126, 62},
                 {4, 101, 50}, {3, 76, 38},  {2, 51, 25},  {1, 26, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eighths);
        const JpegReading read = decodeJpegGrey(jpeg, c.eighths);
        ASSERT_TRUE(read.picture);
        EXPECT_EQ(read.picture->width, c.width);
        EXPECT_EQ(read.picture->height, c.height);
        EXPECT_LT(read.picture->luminance[0], 64);  // the dark corner stays
    }
    ASSERT_TRUE(jpegClaimedSize(jpeg));
    EXPECT_EQ(jpegClaimedSize(jpeg)->width, 201);
    EXPECT_EQ(jpegClaimedSize(jpeg)->height, 99);
}

TEST(JpegReader, GivesTheCodedLuminanceOfAReducedPicture) {
    // A flat colour: reduced, its grey is the luminance JPEG codes (0.299 R + 0.587 G +
    // 0.114 B), as the RGB a full-size decoding makes grey is, within rounding.
    QImage flat(64, 48, QImage::Format_RGB32);
    flat.fill(qRgb(200, 120, 40));
    const std::vector<uint8_t> jpeg = testing::encodeImage(flat, "jpeg");
    const JpegReading whole = decodeJpegGrey(jpeg, 8), half = decodeJpegGrey(jpeg, 4);
    ASSERT_TRUE(whole.picture);
    ASSERT_TRUE(half.picture);
    EXPECT_EQ(half.picture->luminance.size(), 32u * 24u);
    for (uint8_t level : half.picture->luminance) {
        EXPECT_NEAR(level, 0.299 * 200 + 0.587 * 120 + 0.114 * 40, 2.5);
        EXPECT_NEAR(level, whole.picture->luminance[0], 2);
    }
}

TEST(JpegReader, TurnsThePictureUprightByEachExifOrientation) {
    // Stored 64 x 32, dark in its top-left corner: where that corner shows once turned.
    const std::vector<uint8_t> jpeg = testing::encodeImage(colourPicture(64, 32), "jpeg");
    const struct {
        uint8_t orientation;
        int width, height;
        int cornerX, cornerY;  // a pixel of the shown picture inside the dark block
    } cases[] = {
        {1, 64, 32, 4, 4}, {2, 64, 32, 59, 4}, {3, 64, 32, 59, 27}, {4, 64, 32, 4, 27},
        {5, 32, 64, 4, 4}, {6, 32, 64, 27, 4}, {7, 32, 64, 27, 59}, {8, 32, 64, 4, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        const JpegReading read = decodeJpegGrey(withOrientation(jpeg, c.orientation), 8);
        ASSERT_TRUE(read.picture);
        ASSERT_EQ(read.picture->width, c.width);
        ASSERT_EQ(read.picture->height, c.height);
        const auto level = [&](int x, int y) {
            return read.picture->luminance[static_cast<size_t>(y) * c.width + x];
        };
        EXPECT_LT(level(c.cornerX, c.cornerY), 64);
        // The opposite corner is light.
        EXPECT_GT(level(c.width - 1 - c.cornerX, c.height - 1 - c.cornerY), 96);
    }
}

TEST(JpegReader, CallsAFileCutShortDamagedAndOneWithoutAFrameTruncated) {
    const std::vector<uint8_t> jpeg = testing::encodeImage(colourPicture(300, 200), "jpeg");
    const JpegReading cut = decodeJpegGrey({jpeg.begin(), jpeg.begin() + jpeg.size() / 2}, 8);
    EXPECT_TRUE(cut.decoded);
    EXPECT_FALSE(cut.picture);
    EXPECT_EQ(cut.error, DecodeError::Damaged);
    EXPECT_EQ(cut.libraryMessage.rfind("Premature end of JPEG file", 0), 0u) << cut.libraryMessage;

    const std::vector<uint8_t> headerOnly = {0xFF, 0xD8, 0xFF, 0xD9};
    const JpegReading broken = decodeJpegGrey(headerOnly, 8);
    EXPECT_TRUE(broken.decoded);
    EXPECT_FALSE(broken.picture);
    EXPECT_EQ(broken.error, DecodeError::Truncated);
    EXPECT_FALSE(broken.libraryMessage.empty());
    EXPECT_FALSE(jpegClaimedSize(headerOnly));
}

}  // namespace
}  // namespace scriptal
