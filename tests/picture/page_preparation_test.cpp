// SPDX-License-Identifier: GPL-3.0-or-later
// A real page prepared for the analysis: the sheet cut from the table, the threshold that
// follows the light, Otsu's left to an even scan, Sauvola's against its definition.
#include "picture/page_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "picture/picture_decoder.h"
#include "picture/picture_loader.h"

namespace scriptal {
namespace {

// A sheet of 300 x 400 px with 10 dark lines, on a table of level 80, under a light that falls
// from the left (paper 250 there, 170 on the right).
GreyPicture photographedSheet() {
    GreyPicture p;
    p.width = 500;
    p.height = 600;
    p.luminance.assign(static_cast<size_t>(p.width * p.height), 80);
    for (int y = 100; y < 500; ++y)
        for (int x = 100; x < 400; ++x) {
            const int paper = 250 - 80 * (x - 100) / 300;
            const bool line = (y - 100) % 40 >= 20 && (y - 100) % 40 < 24 && x >= 130 && x < 370;
            p.luminance[static_cast<size_t>(y * p.width + x)] =
                static_cast<uint8_t>(line ? paper - 110 : paper);
        }
    return p;
}

TEST(PagePreparation, CutsTheSheetOutOfTheTableAndFollowsTheLight) {
    const GreyPicture sheet = cropToSheet(photographedSheet());
    EXPECT_NEAR(sheet.width, 300, 12);
    EXPECT_NEAR(sheet.height, 400, 12);
    const Raster raster = pageRaster(sheet);
    // Every line is ink across the page, the paper is not, even where the light is low.
    int inkRows = 0;
    for (int y = 0; y < raster.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < raster.width(); ++x) ink += raster.ink(x, y);
        EXPECT_TRUE(ink == 0 || ink >= 200) << y << " " << ink;
        inkRows += ink > 0;
    }
    EXPECT_NEAR(inkRows, 40, 6);
}

TEST(PagePreparation, KeepsTheInkOfAStainedScanThatOneThresholdBlackens) {
    std::ifstream in(std::string(SCRIPTAL_TEST_DATA) + "/photos/scan_tdp_AN_0001.jpg",
                     std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const std::optional<GreyPicture> scan = decodePicture(bytes);
    ASSERT_TRUE(scan);
    const GreyPicture page = reduceToFit(cropToSheet(*scan), kPageWidthPx, kPageHeightPx);
    auto inkShare = [](const Raster& r) {
        int64_t ink = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) ink += r.ink(x, y);
        return static_cast<double>(ink) / (static_cast<double>(r.width()) * r.height());
    };
    EXPECT_FALSE(lightIsEven(page));
    EXPECT_GT(inkShare(toRaster(page)), 0.5);  // Otsu: most of the page black
    const double share = inkShare(pageRaster(page));
    EXPECT_GT(share, 0.03);
    EXPECT_LT(share, 0.15);
}

TEST(PagePreparation, LeavesAnEvenScanToOtsu) {
    GreyPicture scan = photographedSheet();
    for (uint8_t& v : scan.luminance) v = v < 100 ? 240 : v;  // no table: white all round
    for (int y = 0; y < scan.height; ++y)
        for (int x = 0; x < scan.width; ++x) {
            uint8_t& v = scan.luminance[static_cast<size_t>(y * scan.width + x)];
            v = v < 120 ? 40 : 240;  // even light
        }
    EXPECT_EQ(cropToSheet(scan).width, scan.width);
    EXPECT_TRUE(lightIsEven(scan));
    const Raster a = pageRaster(scan), b = toRaster(scan);
    EXPECT_EQ(a.bits, b.bits);
}

// Pixel (x, y) by the definition: the window's levels summed one by one, then the mean, the
// deviation and the limit in the order sauvolaRaster computes them.
bool inkByDefinition(const GreyPicture& p, int x, int y) {
    const int half = sauvolaWindowPx(p.width, p.height) / 2;
    const int x0 = std::max(0, x - half), x1 = std::min(p.width, x + half + 1);
    const int y0 = std::max(0, y - half), y1 = std::min(p.height, y + half + 1);
    int64_t sum = 0, squares = 0;
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
            const int64_t v = p.luminance[static_cast<size_t>(yy) * p.width + xx];
            sum += v;
            squares += v * v;
        }
    const double count = static_cast<double>((y1 - y0) * (x1 - x0));
    const double mean = static_cast<double>(sum) / count;
    const double deviation =
        std::sqrt(std::max(0.0, static_cast<double>(squares) / count - mean * mean));
    const double limit = mean * (1 + kSauvolaSensitivity * (deviation / 128.0 - 1));
    return p.luminance[static_cast<size_t>(y) * p.width + x] <= limit;
}

// A picture of `width` x `height` px, pixel (x, y) at levelAt(x, y), filled row by row.
template <class LevelAt>
GreyPicture pictureOf(int width, int height, LevelAt levelAt) {
    GreyPicture p;
    p.width = width;
    p.height = height;
    p.luminance.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.luminance[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(levelAt(x, y));
    return p;
}

// Sauvola's raster of `p` against the definition, on a grid of every `step`-th pixel.
void expectInkByDefinition(const GreyPicture& p, int step) {
    const Raster r = sauvolaRaster(p);
    for (int y = 0; y < p.height; y += step)
        for (int x = y % step; x < p.width; x += step)
            ASSERT_EQ(r.ink(x, y), inkByDefinition(p, x, y)) << x << ", " << y;
}

TEST(Sauvola, EveryPixelIsInkAsItsWindowsLevelsSay) {
    // Paper with strokes and noise, and a darker band; sizes whose windows pass the edges; a
    // black corner whose windows' mean is 0.
    const struct {
        int width, height, blackSide;
    } sizes[] = {{37, 23, 0}, {300, 41, 0}, {64, 700, 0}, {5, 5, 0}, {90, 70, 40}, {1203, 40, 25}};
    uint32_t seed = 99;
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        expectInkByDefinition(pictureOf(s.width, s.height,
                                        [&](int x, int y) {
                                            seed = seed * 1664525u + 1013904223u;
                                            if (x < s.blackSide && y < s.blackSide) return 0;
                                            if ((x / 3 + y / 5) % 7 == 0)
                                                return 30 + static_cast<int>(seed >> 27);
                                            return 200 + static_cast<int>(seed >> 28) -
                                                   (y > s.height / 2 ? 80 : 0);
                                        }),
                              1);
    }
}

// Pixels within a level of their limit: paper of one level with single darker pixels at about
// 0.925 of it (the limit of a window without deviation), and levels that barely vary, each
// judged as its window's levels say. The large picture's windows hold more than 32,768 px; its
// pixels are checked on a sparse grid.
TEST(Sauvola, PixelsNearTheirLimitAreJudgedAsTheirWindowsSay) {
    const struct {
        int width, height, step;
    } sizes[] = {{97, 61, 1}, {640, 48, 1}, {3000, 2950, 97}};
    uint32_t seed = 7;
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        expectInkByDefinition(
            pictureOf(s.width, s.height,
                      [&](int x, int y) {
                          seed = seed * 1664525u + 1013904223u;
                          const int paper = 40 + 10 * ((x / 40 + y / 30) % 21);
                          if (seed >> 29 == 0)  // one pixel in eight near 0.925 of the paper
                              return static_cast<int>(std::lround(0.925 * paper)) +
                                     static_cast<int>((seed >> 20) % 3) - 1;
                          if ((x / 40) % 3 == 0)  // a level's noise
                              return paper + static_cast<int>((seed >> 24) % 2);
                          return paper;
                      }),
            s.step);
    }
}

}  // namespace
}  // namespace scriptal
