// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's picture loading: the desktop's loader, with the desktop's messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
        std::string message;
        EXPECT_FALSE(loadPictureFile(files, c.path, c.french, message)) << c.path;
        EXPECT_EQ(message, c.message) << c.path << " " << c.french;
    }
}

TEST(BatchPictureLoading, ReducesLargePicturesToThePage) {
    testing::MemoryFiles files;
    files.content["BIG.BMP"] = testing::encodeBmp1(Raster::blank(1280, 960));
    files.content["SMALL.BMP"] = testing::encodeBmp1(Raster::blank(100, 40));
    std::string message;
    const auto big = loadPictureFile(files, "BIG.BMP", false, message);
    ASSERT_TRUE(big);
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

namespace scriptal {
namespace {

// The summary of a variable's values in its unit: the mean, the median (of an even count, the
// mean of the two middle values), the population deviation; values that are not finite left out.
TEST(ValueSummary, MeanMedianAndDeviationInTheWrittenUnit) {
    const MeasuredUnit hundredthsMm{"mm", "", 0.01, {}, LimitsRule::AtMost};
    const MeasuredUnit percent{"%", "", 1, {}, LimitsRule::AtMost};
    struct Case {
        std::vector<double> values;
        const MeasuredUnit& unit;
        size_t count;
        double mean, median, sd;
    };
    const double infinite = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {{}, percent, 0, 0, 0, 0},
        {{7}, percent, 1, 7, 7, 0},
        {{30, 10, 20}, hundredthsMm, 3, 0.2, 0.2, 0.081650},
        {{4, 1, 3, 2}, percent, 4, 2.5, 2.5, 1.118034},
        {{1, 2, 100, 2}, percent, 4, 26.25, 2, 42.581539},
        {{5, infinite, std::nan(""), 7}, percent, 2, 6, 6, 1},
    };
    for (const Case& c : cases) {
        const ValueSummary s = summaryOf(c.values, c.unit);
        EXPECT_EQ(s.count, c.count) << c.values.size();
        EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.values.size();
        EXPECT_DOUBLE_EQ(s.median, c.median) << c.values.size();
        EXPECT_DOUBLE_EQ(s.sd, c.sd) << c.values.size();
    }
}

}  // namespace
}  // namespace scriptal
