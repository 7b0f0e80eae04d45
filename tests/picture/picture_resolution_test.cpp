// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution a picture file states, and the real height it gives.
#include "picture/picture_resolution.h"

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/picture_loader.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/encoded_image.h"

namespace scriptal {
namespace {

// px/m of a resolution in dpi, as writers store it.
int pixelsPerMetre(double dpi) {
    return static_cast<int>(std::lround(dpi / 0.0254));
}

// A 1-bit BMP of `width` x `height` with a stroke, stating `ppm` px/m on both axes.
std::vector<uint8_t> bmpAt(int width, int height, int ppm) {
    Raster raster = Raster::blank(width, height);
    for (int y = 0; y < height; ++y) raster.setInk(width / 2, y, true);
    const std::string file = testing::withBmpResolution(testing::encodeBmp1(raster), ppm);
    return std::vector<uint8_t>(file.begin(), file.end());
}

// A picture in a Qt format stating `ppm` px/m.
std::vector<uint8_t> encodedAt(int width, int height, int ppm, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y) image.setPixel(width / 2, y, qRgb(0, 0, 0));
    image.setDotsPerMeterX(ppm);
    image.setDotsPerMeterY(ppm);
    return testing::encodeImage(image, format);
}

// A PNG file without its chunks of `type` (length, type, data, CRC after the signature).
std::vector<uint8_t> withoutChunk(const std::vector<uint8_t>& png, const char* type) {
    std::vector<uint8_t> out(png.begin(), png.begin() + 8);
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length =
            static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        const size_t end = at + 12 + length;
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) != type)
            out.insert(out.end(), png.begin() + at, png.begin() + end);
        at = end;
    }
    return out;
}

TEST(PictureResolution, GivesTheHeightOfAScanOnly) {
    const struct {
        double dpi;
        int rows;
        std::optional<double> cm;
    } cases[] = {
        {300, 3508, 29.7},  // an A4 page at 300 dpi
        {300, 480, 4.1},    // rounded to the mm
        {100, 480, 12.2},   // the lowest a scanner writes
        {1200, 480, 1.0},   // the highest
        {99, 480, std::nullopt}, {1201, 480, std::nullopt}, {72, 480, std::nullopt},  // a camera's
        {96, 480, std::nullopt},                                                      // a screen's
        {0, 480, std::nullopt},                                                       // none stated
        {300, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> cm =
            heightFromResolutionCm({c.dpi > 0 ? pixelsPerMetre(c.dpi) : 0, c.rows});
        EXPECT_EQ(cm, c.cm) << c.dpi << " dpi, " << c.rows << " rows";
    }
}

TEST(PictureResolution, IsReadFromTheFileBeforeAnyReduction) {
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        int pixelsPerMetre, rows;
    } cases[] = {
        {"BMP at 300 dpi", bmpAt(64, 48, 11811), 11811, 48},
        {"BMP at 72 dpi", bmpAt(64, 48, 2835), 2835, 48},
        {"BMP stating none", bmpAt(64, 48, 0), 0, 48},
        {"BMP with a negative resolution", bmpAt(64, 48, -11811), 0, 48},
        // Reduced to 480 rows for the analysis, measured on the 1200 read.
        {"BMP at 300 dpi, larger than the page", bmpAt(900, 1200, 11811), 11811, 1200},
        {"PNG at 300 dpi", encodedAt(64, 48, 11811, "png"), 11811, 48},
        {"PNG at 72 dpi", encodedAt(64, 48, 2835, "png"), 2835, 48},
        {"JPEG at 300 dpi", encodedAt(64, 48, 11811, "jpeg"), 11811, 48},
        {"TIFF at 400 dpi", encodedAt(64, 48, 15748, "tiff"), 15748, 48},
        {"TIFF at 600 dpi, larger than the page", encodedAt(300, 1200, 23622, "tiff"), 23622, 1200},
    };
    for (const auto& c : cases) {
        const LoadedPicture loaded = pictureFromBytes(c.file, PictureSize::FitToPage);
        ASSERT_TRUE(loaded.raster) << c.what;
        EXPECT_LE(loaded.raster->height(), kPageHeightPx) << c.what;
        EXPECT_EQ(loaded.resolution.pixelsPerMetre, c.pixelsPerMetre) << c.what;
        EXPECT_EQ(loaded.resolution.rows, c.rows) << c.what;
    }
    // A PNG without pHYs states none, whatever a new QImage's resolution is.
    const LoadedPicture plain = pictureFromBytes(
        withoutChunk(encodedAt(64, 48, 11811, "png"), "pHYs"), PictureSize::FitToPage);
    ASSERT_TRUE(plain.raster);
    EXPECT_EQ(plain.resolution.pixelsPerMetre, 0);
    EXPECT_EQ(plain.resolution.rows, 48);
}

TEST(PictureResolution, APcxFilesFieldsAreNeverRead) {
    // This page's header states 328 x 480 dpi, its own size in pixels.
    std::ifstream in(std::string(SCRIPTAL_TEST_DATA) + "/pages/tdp_AN_0056.pcx", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 128u);
    EXPECT_NE(file[12] | file[13] << 8, 0);  // the vertical resolution field is set
    const LoadedPicture loaded = pictureFromBytes(file, PictureSize::FitToPage);
    ASSERT_TRUE(loaded.raster);
    EXPECT_EQ(loaded.resolution.pixelsPerMetre, 0);
    EXPECT_FALSE(heightFromResolutionCm(loaded.resolution));
}

}  // namespace
}  // namespace scriptal
