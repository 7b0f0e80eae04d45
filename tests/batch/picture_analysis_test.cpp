// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's picture loading: the desktop's loader, with the desktop's messages.
#include <gtest/gtest.h>

#include <QString>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>

#include <string>
#include <vector>

#include "batch/picture_analysis.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/memory_files.h"

namespace scriptal {
namespace {

// Heights and directions as Qt writes them, whatever the C library's locale: every magnitude
// and the values with no digits to spare.
TEST(CsvNumber, IsQtsTwelveDigits) {
    // Values that strain twelve digits: 123456789012.5 and 123456789013.5 lie exactly halfway
    // between two results, one after an even digit and one after an odd one, so the rule for ties
    // shows; 999999999999.5 carries into a thirteenth digit and so changes to exponent form.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  5,
                                  17.5,
                                  -1.25,
                                  1e-5,
                                  1e-4,
                                  0.1 + 0.2,
                                  1e11,
                                  1e12,
                                  123456789012.5,
                                  -123456789012.5,
                                  123456789013.5,
                                  999999999999.5,
                                  0.1220703125,
                                  1e15,
                                  1e16,
                                  1e21,
                                  1e-300,
                                  4.9e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // The fixed seed repeats the same values on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int n = 0; n < 20000; ++n)
        values.push_back(std::ldexp(mantissa(random), exponent(random)));
    // Decimals of at most three places from -100 to 100, the shape of typed heights: 1.23456
    // becomes 12345.6, then 12346, then 12.346.
    for (int n = 0; n < 2000; ++n) values.push_back(std::nearbyint(mantissa(random) * 1e4) / 1e3);
    // A French locale writes a decimal comma through printf: not through csvNumber.
    const bool french = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    // QString::number writes in the C locale whatever setlocale chose, so the expected text keeps
    // its decimal point while the French locale is active.
    for (const double x : values)
        ASSERT_EQ(csvNumber(x), QString::number(x, 'g', 12).toStdString()) << x;
    // The locale belongs to the whole process and would otherwise reach later tests. Where fr_FR
    // is not installed, setlocale returned null and changed nothing, so there is nothing to put
    // back.
    if (french) std::setlocale(LC_NUMERIC, "C");
}

TEST(BatchPictureLoading, SaysWhyAPictureIsNotReadInTheChosenLanguage) {
    testing::MemoryFiles files;
    files.content["BAD.BMP"] = "not a picture at all";
    // GONE.BMP is never put in the memory files, while BAD.BMP is there but holds no picture: the
    // two failures must keep separate messages in both languages.
    const struct {
        const char* path;
        bool french;
        const char* message;  // Windows-1252
    } cases[] = {
        {"GONE.BMP", true, "Ce fichier n'existe pas !"},
        {"GONE.BMP", false, "This file doesn't exist !"},
        {"BAD.BMP", true, "Lecture impossible."},
        {"BAD.BMP", false, "Unreadable file."},
    };
    for (const auto& c : cases) {
        const PictureFileRead read = loadPictureFile(files, c.path, c.french);
        EXPECT_FALSE(read.raster) << c.path;
        EXPECT_EQ(read.message, c.message) << c.path << " " << c.french;
    }
}

TEST(BatchPictureLoading, ReducesLargePicturesToThePage) {
    testing::MemoryFiles files;
    files.content["BIG.BMP"] = testing::encodeBmp1(Raster::blank(1280, 960));
    files.content["SMALL.BMP"] = testing::encodeBmp1(Raster::blank(100, 40));
    const PictureFileRead big = loadPictureFile(files, "BIG.BMP", false);
    // An assertion that ends the test, because the next lines dereference the raster.
    ASSERT_TRUE(big.raster);
    // 1280 by 960 is halved on both sides, which keeps its proportions; the 100 by 40 picture
    // below already fits and must not be enlarged.
    EXPECT_EQ(big.raster->width(), 640);
    EXPECT_EQ(big.raster->height(), 480);
    const PictureFileRead small = loadPictureFile(files, "SMALL.BMP", false);
    ASSERT_TRUE(small.raster);
    EXPECT_EQ(small.raster->width(), 100);
    EXPECT_EQ(small.raster->height(), 40);
    EXPECT_EQ(small.message, "");
    EXPECT_EQ(small.reason, "");
}

}  // namespace
}  // namespace scriptal
