// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, JPEG, TIFF, GIF and WebP pictures read with Qt's image readers.
#include <gtest/gtest.h>

#include <QImage>

#include "picture/picture_loader.h"
#include "tests/support/encoded_image.h"

namespace scriptal {
namespace {

using testing::barPicture;

std::vector<uint8_t> encode(const QImage& image, const char* format) {
    return testing::encodeImage(image, format);
}

TEST(ImageReader, ReadsEachFormatToTheSameRaster) {
    for (const char* format : {"png", "jpeg", "tiff", "webp"}) {  // Qt writes no GIF
        const std::vector<uint8_t> bytes = encode(barPicture(48, 32), format);
        EXPECT_STREQ(imageReaderFormat(bytes), format);
        const LoadedPicture loaded = pictureFromBytes(bytes, PictureSize::AsStored);
        ASSERT_TRUE(loaded.raster) << format;
        EXPECT_EQ(loaded.raster->width(), 48) << format;
        EXPECT_EQ(loaded.raster->height(), 32) << format;
        EXPECT_TRUE(loaded.raster->ink(2, 2)) << format;
        EXPECT_FALSE(loaded.raster->ink(40, 28)) << format;
    }
}

TEST(ImageReader, ReadsGreyAndTransparentPixels) {
    // A grey PNG keeps its levels; a transparent pixel is paper, a half-transparent black one
    // is mid-grey.
    QImage grey(3, 1, QImage::Format_Grayscale8);
    grey.scanLine(0)[0] = 0, grey.scanLine(0)[1] = 100, grey.scanLine(0)[2] = 255;
    QImage clear(3, 1, QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(0, 0, 0, 255));
    clear.setPixel(1, 0, qRgba(0, 0, 0, 0));
    clear.setPixel(2, 0, qRgba(0, 0, 0, 128));
    const struct {
        QImage image;
        std::vector<uint8_t> levels;
    } cases[] = {{grey, {0, 100, 255}}, {clear, {0, 255, 127}}};
    for (const auto& c : cases) {
        const std::optional<GreyPicture> read = decodePicture(encode(c.image, "png"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->luminance, c.levels);
    }
}

TEST(ImageReader, TellsTwoColourPicturesAndTurnsByTheOrientationTag) {
    const QImage mono = barPicture(48, 32).convertToFormat(QImage::Format_Mono);
    const std::optional<GreyPicture> grey = decodePicture(encode(mono, "png"));
    ASSERT_TRUE(grey);
    EXPECT_TRUE(grey->twoColour);
    EXPECT_FALSE(decodePicture(encode(barPicture(48, 32), "png"))->twoColour);

    // Stored 48 x 32 with an Exif orientation of 6 (turn 90 degrees clockwise to show): read
    // upright, 32 x 48, the bar of the stored top-left corner now at the top right.
    std::vector<uint8_t> jpeg = encode(barPicture(48, 32), "jpeg");
    const std::vector<uint8_t> exif = {0xff, 0xe1, 0,    34,   'E', 'x', 'i', 'f', 0, 0,
                                       'I',  'I',  '*',  0,    8,   0,   0,   0,  // TIFF header
                                       1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0,
                                       6,    0,    0,    0,   // one entry: orientation, SHORT, 6
                                       0,    0,    0,    0};  // no next directory
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
    const std::optional<GreyPicture> turned = decodePicture(jpeg);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width, 32);
    EXPECT_EQ(turned->height, 48);
    EXPECT_LT(turned->luminance[2 * 32 + 29], 128);  // (29, 2): ink
    EXPECT_GT(turned->luminance[2 * 32 + 2], 128);   // (2, 2): paper
}

TEST(ImageReader, CallsACutOrCorruptJpegDamagedWithWhatItsReaderSaid) {
    const std::vector<uint8_t> jpeg =
        testing::fileBytes(std::string(SCRIPTAL_TEST_DATA) + "/photos/scan_tdp_AN_0001.jpg");
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        // The reader fills what is missing with grey and only warns.
        {"a JPEG's first 5,000 bytes", {jpeg.begin(), jpeg.begin() + 5000}},
        {"a JPEG's first 60 %", {jpeg.begin(), jpeg.begin() + jpeg.size() * 6 / 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedPicture loaded = pictureFromBytes(c.bytes, PictureSize::FitToPage);
        EXPECT_FALSE(loaded.raster);
        EXPECT_EQ(loaded.failure, PictureLoadFailure::Undecodable);
        EXPECT_TRUE(isDamage(loaded.decodeError));
        EXPECT_FALSE(loaded.libraryMessage.empty());
        for (char ch : loaded.libraryMessage) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f);
    }
    EXPECT_TRUE(pictureFromBytes(jpeg, PictureSize::FitToPage).raster);
}

}  // namespace
}  // namespace scriptal
