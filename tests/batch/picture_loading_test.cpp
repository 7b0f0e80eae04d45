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
    // One path is absent from the memory files and the other holds bytes that are no picture, so
    // each failure is checked in both languages.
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
        // A fresh string for each case, so a message left by the case before cannot make this one
        // pass.
        std::string message;
        EXPECT_FALSE(loadPictureFile(files, c.path, c.french, message)) << c.path;
        EXPECT_EQ(message, c.message) << c.path << " " << c.french;
    }
}

TEST(BatchPictureLoading, ReducesLargePicturesToThePage) {
    testing::MemoryFiles files;
    files.content["BIG.BMP"] = testing::encodeBmp1(Raster::blank(1280, 960));
    files.content["SMALL.BMP"] = testing::encodeBmp1(Raster::blank(100, 40));
    // One string serves both loads, and the check at the end shows that neither success put a
    // message in it.
    std::string message;
    const auto big = loadPictureFile(files, "BIG.BMP", false, message);
    // Ends the test here on a failed load, as the next lines dereference the result.
    ASSERT_TRUE(big);
    // Half of 1280 by 960, in the same proportions; the 100 by 40 picture must come back at its
    // own size.
    EXPECT_EQ(big->width(), 640);
    EXPECT_EQ(big->height(), 480);
    const auto small = loadPictureFile(files, "SMALL.BMP", false, message);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 100);
    EXPECT_EQ(small->height(), 40);
    EXPECT_EQ(message, "");
}

}  // namespace
}  // namespace scriptal
