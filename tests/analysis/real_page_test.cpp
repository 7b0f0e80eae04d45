// The state built from a real scanned page: its bounds, density, strokes per row, white-run
// scale and first text lines. The bounds, density, stroke count and white run were worked out
// independently of this code from the picture's bits.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "analysis/analysis_state.h"
#include "analysis/digitization.h"
#include "analysis/line_detection.h"
#include "analysis/white_runs.h"
#include "picture/picture_decoder.h"
#include "platform/headless_desktop.h"

namespace scriptal {
namespace {

Manuscript load(const std::string& name) {
    std::ifstream in(std::string(SCRIPTAL_TEST_DATA) + "/pages/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto raster =
        loadRaster(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(raster.has_value()) << name;
    Manuscript m;
    m.name = name;
    if (raster) m.raster = std::move(*raster);
    m.imageWindow = 2;
    return m;
}

struct Line {
    double slope, base, front;
};

struct PageCase {
    const char* name;
    int premCol, derCol, premLig, derLig;
    double density;
    int transitions, whiteRun;
    std::vector<Line> lines;  // the lowest three, from the bottom up
};

TEST(RealPage, BoundsScaleAndFirstLines) {
    const PageCase cases[] = {
        {"tdp_AD78_0045.bmp",
         1,
         367,
         2,
         480,
         0.08201122911606264,
         49,
         27,
         {{-0.023479, 479.0235, 461.0235},
          {-0.009312, 453.9871, 435.9871},
          {0.003742, 432.4537, 414.4537}}},
        {"tdp_AN_0001.bmp",
         9,
         364,
         1,
         480,
         0.08747659176029962,
         34,
         24,
         {{-0.026108, 472.6709, 460.6709},
          {0.021425, 447.9865, 432.9865},
          {-0.010186, 438.1797, 393.1797}}},
    };
    for (const PageCase& k : cases) {
        SCOPED_TRACE(k.name);
        Manuscript m = load(k.name);
        HeadlessDesktop d;
        AnalysisState s;
        digitizePicture(s, m, d, false);
        EXPECT_EQ(s.firstInkColumn, k.premCol);
        EXPECT_EQ(s.lastInkColumn, k.derCol);
        EXPECT_EQ(s.firstInkRow, k.premLig);
        EXPECT_EQ(s.lastInkRow, k.derLig);
        EXPECT_DOUBLE_EQ(s.inkDensity, k.density);
        EXPECT_EQ(s.pageMostInkRunsPerRow, k.transitions);
        meanVerticalWhiteRunRows(s, s.meanWhiteRunRows);
        EXPECT_EQ(s.meanWhiteRunRows, k.whiteRun);

        s.resetBeforeLineLoop();
        bool end = false;
        for (const Line& line : k.lines) {
            fitBaseLine(s, s.slopeRowsPerColumn, s.upperFrontAtColumn0, s.slopeRowsPerColumn,
                        s.baseLineAtColumn0);
            ASSERT_FALSE(s.analysisImpossible);
            findUpperFront(s, s.slopeRowsPerColumn, s.baseLineAtColumn0, s.upperFrontAtColumn0,
                           end);
            EXPECT_NEAR(s.slopeRowsPerColumn, line.slope, 5e-7);
            EXPECT_NEAR(s.baseLineAtColumn0, line.base, 5e-5);
            EXPECT_NEAR(s.upperFrontAtColumn0, line.front, 5e-5);
            EXPECT_FALSE(end);
        }
    }
}

}  // namespace
}  // namespace scriptal
