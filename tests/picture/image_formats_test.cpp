// SPDX-License-Identifier: GPL-3.0-or-later
// The formats of Qt's image readers told and checked by their bytes: signatures, chunks and
// frames cut short, sizes claimed, a JPEG's scans and its reduction.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <algorithm>
#include <string>

#include "picture/picture_decoder.h"
#include "picture/picture_loader.h"
#include "tests/support/encoded_image.h"

namespace scriptal {
namespace {

using testing::barPicture;
using testing::fileBytes;

std::vector<uint8_t> encode(const QImage& image, const char* format) {
    return testing::encodeImage(image, format);
}

TEST(ImageFormats, TellsEachFormatByItsSignature) {
    using namespace std::string_literals;  // signatures with NUL bytes
    const struct {
        std::string bytes;
        const char* format;  // nullptr: none of the image readers'
    } cases[] = {
        {"\x89PNG\r\n\x1a\n...."s, "png"},
        {"\xff\xd8\xff\xe0"s, "jpeg"},
        {"II*\0"s, "tiff"},
        {"MM\0*"s, "tiff"},
        {"II+\0"s, "tiff"},  // BigTIFF
        {"MM\0+"s, "tiff"},
        {"MM\0\0"s, nullptr},
        {"II*"s, nullptr},  // cut before its fourth byte
        {"GIF87a"s, "gif"},
        {"GIF89a"s, "gif"},
        {"GIF88a"s, nullptr},
        {"RIFF\x10\0\0\0WEBPVP8 "s, "webp"},
        {"RIFF\x10\0\0\0WAVEfmt "s, nullptr},
        {"BM\x36\0\0\0"s, nullptr},  // a BMP: read by the tool's own reader
        {""s, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        const char* format = imageReaderFormat(bytes);
        if (c.format)
            EXPECT_STREQ(format, c.format);
        else
            EXPECT_EQ(format, nullptr) << format;
    }
}

// Appends a PNG chunk: length, type, data, CRC-32 of type and data.
void appendPngChunk(std::vector<uint8_t>& png, const char* type, std::vector<uint8_t> data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<uint8_t>(length >> shift));
    data.insert(data.begin(), type, type + 4);
    uint32_t crc = 0xffffffffu;
    for (uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    png.insert(png.end(), data.begin(), data.end());
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(crc >> shift));
}

TEST(ImageFormats, RefusesBrokenAndAbsurdFilesWithoutReadingThem) {
    // A GIF header claiming 40000 x 40000 px, and nothing after it.
    const std::vector<uint8_t> huge = {'G',  'I',  'F',  '8',  '9', 'a', 0x40,
                                       0x9c, 0x40, 0x9c, 0x00, 0,   0};
    DecodeError error = DecodeError::None;
    EXPECT_FALSE(decodePicture(huge, &error));
    EXPECT_NE(error, DecodeError::None);
    // A PNG header claiming 30000 x 30000 px (900 million pixels), then an empty data chunk.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    appendPngChunk(png, "IHDR", {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30, 8, 0, 0, 0, 0});
    appendPngChunk(png, "IDAT", {});
    EXPECT_FALSE(decodePicture(png, &error));
    EXPECT_EQ(error, DecodeError::TooLarge);

    // A chunk whose length claims 2 GB in a small file: refused before the PNG reader
    // allocates it (it took 2 GB and 2 s).
    std::vector<uint8_t> forged = encode(barPicture(48, 32), "png");
    const std::vector<uint8_t> text = {0x7f, 0x00, 0x00, 0x25, 't', 'E', 'X', 't', 'k', 0, 'v'};
    forged.insert(forged.end() - 12, text.begin(), text.end());
    EXPECT_FALSE(decodePicture(forged, &error));
    EXPECT_EQ(error, DecodeError::Truncated);
    // The same at the very end of the file, with fewer bytes left than a whole chunk takes
    // (it took 1.6 GB).
    std::vector<uint8_t> ending = encode(barPicture(48, 32), "png");
    ending.resize(ending.size() - 12);  // without its end chunk
    const std::vector<uint8_t> last = {0x64, 0x00, 0x00, 0x00, 't', 'E', 'X', 't', 'k', 0, 'v'};
    ending.insert(ending.end(), last.begin(), last.end());
    EXPECT_FALSE(decodePicture(ending, &error));
    EXPECT_EQ(error, DecodeError::Truncated);
    // Refused before the reader allocated what the chunks claim: the process never grew near.
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1'000'000) << "KB";
    EXPECT_TRUE(decodePicture(encode(barPicture(48, 32), "png"), &error));

    std::vector<uint8_t> cut = encode(barPicture(48, 32), "png");
    cut.resize(cut.size() / 3);
    EXPECT_FALSE(decodePicture(cut, &error));
    EXPECT_NE(error, DecodeError::None);
}

TEST(ImageFormats, TellsACutPngOrGifTruncatedBeforeItsReaderDecodesIt) {
    std::vector<uint8_t> png = encode(barPicture(400, 300), "png");
    const std::string pictures = std::string(SCRIPTAL_TEST_DATA) + "/pictures/";
    const std::vector<uint8_t> gif = fileBytes(pictures + "gif8.gif");
    const std::vector<uint8_t> animated = fileBytes(pictures + "gif8_animated.gif");
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a PNG's first half", {png.begin(), png.begin() + png.size() / 2}},
        // The reader decodes a cut GIF as far as it goes, and says nothing.
        {"a GIF's first 90 %", {gif.begin(), gif.begin() + gif.size() * 9 / 10}},
        {"an animated GIF cut in its first frame", {animated.begin(), animated.begin() + 80}},
    };
    // Told cut short by their structure, before the reader would decode what is there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecodeError error = DecodeError::None;
        std::string libraryMessage = "not cleared";
        EXPECT_FALSE(decodePicture(c.bytes, &error, &libraryMessage));
        EXPECT_EQ(error, DecodeError::Truncated);
        EXPECT_EQ(libraryMessage, "");
    }
    for (const std::vector<uint8_t>& whole : {gif, animated}) EXPECT_TRUE(decodePicture(whole));
}

// A small JPEG whose frame header claims `width` x `height` px.
std::vector<uint8_t> jpegClaiming(int width, int height) {
    std::vector<uint8_t> jpeg = encode(barPicture(64, 48), "jpeg");
    for (size_t at = 2; at + 8 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) {
            jpeg[at + 5] = static_cast<uint8_t>(height >> 8), jpeg[at + 6] = height & 0xff;
            jpeg[at + 7] = static_cast<uint8_t>(width >> 8), jpeg[at + 8] = width & 0xff;
            break;
        }
    return jpeg;
}

TEST(ImageFormats, RefusesSmallFilesThatClaimHugePictures) {
    QImage page = barPicture(2000, 2000).convertToFormat(QImage::Format_Mono);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        DecodeError error;
    } cases[] = {
        // Qt decodes a GIF's whole screen, whatever its frame's size.
        {"a GIF's screen of 9,000 x 9,000 px in 35 bytes", testing::gifScreen(9000, 9000),
         DecodeError::Implausible},
        {"a GIF's screen of 11,585 x 11,585 px", testing::gifScreen(11585, 11585),
         DecodeError::TooLarge},
        {"a JPEG of 64 x 48 px claiming 8,000 x 8,000", jpegClaiming(8000, 8000),
         DecodeError::Implausible},
        {"a 1-bit BMP header of 20,000 x 4,000 px",
         [] {
             std::vector<uint8_t> bmp =
                 fileBytes(std::string(SCRIPTAL_TEST_DATA) + "/pictures/bmp8_rle.bmp");
             for (int i = 0; i < 4; ++i) bmp[18 + i] = static_cast<uint8_t>(20000 >> 8 * i);
             for (int i = 0; i < 4; ++i) bmp[22 + i] = static_cast<uint8_t>(4000 >> 8 * i);
             return bmp;
         }(),
         DecodeError::Implausible},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecodeError error = DecodeError::None;
        EXPECT_FALSE(decodePicture(c.bytes, &error));
        EXPECT_EQ(error, c.error);
    }
    ASSERT_TRUE(claimedSize(testing::gifScreen(9000, 9000)));
    EXPECT_EQ(claimedSize(testing::gifScreen(9000, 9000))->width, 9000);
    ASSERT_TRUE(claimedSize(jpegClaiming(8000, 6000)));
    EXPECT_EQ(claimedSize(jpegClaiming(8000, 6000))->height, 6000);
    // A page of 2,000 x 2,000 px, nearly blank, in a 1-bit PNG of a few hundred bytes, passes.
    const std::vector<uint8_t> png = encode(page, "png");
    EXPECT_LT(png.size(), 4000u);
    EXPECT_TRUE(decodePicture(png));
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1'000'000) << "KB";
}

TEST(ImageFormats, RefusesAJpegOfTooManyScansBeforeDecodingIt) {
    const std::vector<uint8_t> progressive = testing::progressiveJpeg(barPicture(64, 48));
    const int scans = jpegScanCount(progressive);
    EXPECT_GT(scans, 1);
    EXPECT_TRUE(decodePicture(progressive));
    EXPECT_EQ(jpegScanCount(testing::withScans(progressive, 5)), scans + 5);
    EXPECT_EQ(jpegScanCount(testing::withScans(progressive, kMostJpegScans - scans)),
              kMostJpegScans);
    DecodeError error = DecodeError::None;
    const std::vector<uint8_t> many = testing::withScans(progressive, kMostJpegScans + 1 - scans);
    EXPECT_FALSE(decodePicture(many, &error));
    EXPECT_EQ(error, DecodeError::TooManyScans);
    EXPECT_EQ(jpegScanCount(encode(barPicture(64, 48), "png")), 0);
}

// A large JPEG is decoded at a reduced size, its stated resolution reduced with it, so that
// its real height stays; a smaller one is decoded whole.
TEST(ImageFormats, DecodesALargeJpegReducedKeepingItsRealHeight) {
    EXPECT_EQ(jpegReduction(2000, 1100), 1);
    EXPECT_EQ(jpegReduction(1944, 2488), 2);  // a 300 dpi page: its writing kept below scale 1
    EXPECT_EQ(jpegReduction(2480, 3508), 2);
    EXPECT_EQ(jpegReduction(3440, 4353), 4);
    EXPECT_EQ(jpegReduction(4800, 6000), 4);
    EXPECT_EQ(jpegReduction(30000, 30000), 8);
    const struct {
        int width, height, eighths;
    } cases[] = {{799, 5000, 8},   {1000, 700, 8},  {1100, 1000, 8}, {1400, 2000, 6},
                 {1588, 2181, 6},  {1599, 1600, 6}, {1600, 2400, 4}, {1944, 2488, 4},
                 {2400, 3000, 4},  {2683, 3382, 3}, {3440, 4353, 2}, {6400, 9000, 1},
                 {30000, 30000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(jpegDecodedEighths(c.width, c.height), c.eighths);
        // Never larger than the halves would decode it, never shorter than they keep it.
        EXPECT_LE(c.eighths * jpegReduction(c.width, c.height), 8);
        EXPECT_GE(std::min(c.width, c.height) * c.eighths / 8,
                  std::min(std::min(c.width, c.height), kLeastDecodedSidePx));
    }
    for (const int side : {1000, 1500, 2600}) {
        SCOPED_TRACE(side);
        QImage page(side, side, QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(11811);  // 300 dpi
        page.setDotsPerMeterY(11811);
        const std::optional<GreyPicture> read = decodePicture(testing::encodeImage(page, "jpeg"));
        ASSERT_TRUE(read);
        const int eighths = jpegDecodedEighths(side, side);
        EXPECT_EQ(read->width, (side * eighths + 7) / 8);
        EXPECT_NEAR(static_cast<double>(read->height) / read->pixelsPerMetreY,
                    static_cast<double>(side) / 11811, 0.001);
    }
}

}  // namespace
}  // namespace scriptal
