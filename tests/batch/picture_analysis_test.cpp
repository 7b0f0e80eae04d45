// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's picture loading: the desktop's loader, with the desktop's messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/picture_analysis.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/memory_files.h"

namespace scriptal {
namespace {

TEST(BatchPictureLoading, SaysWhyAPictureIsNotReadInTheChosenLanguage) {
    testing::MemoryFiles files;
    files.content["BAD.BMP"] = "not a picture at all";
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
    ASSERT_TRUE(big.raster);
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
