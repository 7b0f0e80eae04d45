// SPDX-License-Identifier: GPL-3.0-or-later
// The state built from a real scanned page: its bounds, density, strokes per row, white-run
// scale and first text lines. The bounds, density, stroke count and white run were worked out
// independently of this code from the picture's bits.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "analysis/analysis_state.h"
#include "analysis/digitization.h"
#include "analysis/line_detection.h"
#include "analysis/manuscript.h"
#include "analysis/white_runs.h"
#include "picture/picture_decoder.h"

namespace scriptal {
namespace {

// Decodes two scanned pages, digitises each and compares the resulting analysis state with the
// figures recorded for that page. One state runs through the whole sequence: digitising gives the
// ink bounds, density and stroke count, the mean white run is stored next, and the line loop then
// fits base lines on the same state. Each fit starts from the slope and upper front left by the
// line below it, so the order of the steps and of the recorded lines matters.
Manuscript load(const std::string& name) {
    std::ifstream in(std::string(SCRIPTAL_TEST_DATA) + "/pages/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto raster =
        loadRaster(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // A function that returns a value cannot use a fatal assertion, so a failed decode is recorded
    // here and the manuscript goes back with its default raster.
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
    int firstInkColumn, lastInkColumn, firstInkRow, lastInkRow;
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
        NullFeedback feedback;
        AnalysisState s;
        ASSERT_TRUE(digitizePicture(s, m.raster, false, feedback));
        EXPECT_EQ(s.firstInkColumn, k.firstInkColumn);
        EXPECT_EQ(s.lastInkColumn, k.lastInkColumn);
        EXPECT_EQ(s.firstInkRow, k.firstInkRow);
        EXPECT_EQ(s.lastInkRow, k.lastInkRow);
        EXPECT_DOUBLE_EQ(s.inkDensity, k.density);
        EXPECT_EQ(s.pageMostInkRunsPerRow, k.transitions);
        // The function only returns the mean, so the caller has to store it in the state before
        // the line loop.
        s.meanWhiteRunRows = meanVerticalWhiteRunRows(s);
        EXPECT_EQ(s.meanWhiteRunRows, k.whiteRun);

        s.resetBeforeLineLoop();
        for (const Line& line : k.lines) {
            // The starting guess is the slope and front of the line found before; on the first
            // turn it is what the reset left.
            const std::optional<StraightLine> base =
                fitBaseLine(s, {s.slopeRowsPerColumn, s.upperFrontAtColumn0});
            ASSERT_TRUE(base);
            s.slopeRowsPerColumn = base->slopeRowsPerColumn;
            s.baseLineAtColumn0 = base->rowAtColumn0;
            const UpperFront front = findUpperFront(s, *base);
            s.upperFrontAtColumn0 = front.rowAtColumn0;
            // The tolerances are half a unit of the last recorded decimal: six decimals for
            // slopes, four for rows.
            EXPECT_NEAR(s.slopeRowsPerColumn, line.slope, 5e-7);
            EXPECT_NEAR(s.baseLineAtColumn0, line.base, 5e-5);
            EXPECT_NEAR(s.upperFrontAtColumn0, line.front, 5e-5);
            EXPECT_FALSE(front.pageTopReached);
        }
    }
}

}  // namespace
}  // namespace scriptal
