// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of one generated 640 x 480 page, stage by stage and whole, and of each committed
// real page and the sample: loading, and the analysis from the raster to the report lines.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "analysis/digitization.h"
#include "analysis/line_detection.h"
#include "analysis/manuscript.h"
#include "analysis/white_runs.h"
#include "picture/picture_loader.h"
#include "report/report_builder.h"
#include "tests/support/page_maker.h"
#include "variables/analysis_run.h"

namespace scriptal {
namespace {

Manuscript benchPage() {
    testing::PageLayout design;
    design.slope = -0.02;
    Manuscript m;
    m.name = "BENCH.BMP";
    m.raster = testing::makePage(design);
    m.realHeightCm = 20;
    m.heightsLookedUp = true;
    m.imageWindow = 2;
    return m;
}

AnalysisOptions benchOptions() {
    AnalysisOptions o;
    o.realHeightCm = 20;
    return o;
}

void BM_Digitization(benchmark::State& st) {
    Manuscript m = benchPage();
    NullFeedback feedback;
    AnalysisState s;
    for (auto _ : st) {
        digitizePicture(s, m.raster, false, feedback);
        benchmark::DoNotOptimize(s.inkDensity);
    }
}
BENCHMARK(BM_Digitization)->Unit(benchmark::kMicrosecond);

// The base lines and upper fronts of every text line, from the bottom up.
void BM_LineDetection(benchmark::State& st) {
    Manuscript m = benchPage();
    NullFeedback feedback;
    AnalysisState s;
    digitizePicture(s, m.raster, false, feedback);
    s.meanWhiteRunRows = meanVerticalWhiteRunRows(s);
    for (auto _ : st) {
        s.resetBeforeLineLoop();
        bool pageTopReached = false;
        int lines = 0;
        while (!pageTopReached) {
            const std::optional<StraightLine> base =
                fitBaseLine(s, {s.slopeRowsPerColumn, s.upperFrontAtColumn0});
            if (!base) break;
            s.slopeRowsPerColumn = base->slopeRowsPerColumn;
            s.baseLineAtColumn0 = base->rowAtColumn0;
            const UpperFront front = findUpperFront(s, *base);
            s.upperFrontAtColumn0 = front.rowAtColumn0;
            pageTopReached = front.pageTopReached;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LineDetection)->Unit(benchmark::kMicrosecond);

// The page analysed to its report lines, as the batch tool does it, once an iteration.
void analyseRepeatedly(benchmark::State& st, const Manuscript& page) {
    NullFeedback feedback;
    for (auto _ : st) {
        Manuscript m = page;
        const AnalysisResult run = runAnalysis(m.raster, benchOptions(), feedback);
        ReportLines lines = buildReport(false, run, m);
        benchmark::DoNotOptimize(lines.data());
        if (run.outcome != AnalysisOutcome::Report) st.SkipWithError("the page was not analysed");
    }
}

// From the picture to the report lines, as the batch tool does it.
void BM_WholeAnalysis(benchmark::State& st) {
    const Manuscript page = benchPage();
    analyseRepeatedly(st, page);
}
BENCHMARK(BM_WholeAnalysis)->Unit(benchmark::kMicrosecond);

void BM_ReportBuilder(benchmark::State& st) {
    Manuscript m = benchPage();
    NullFeedback feedback;
    const AnalysisResult run = runAnalysis(m.raster, benchOptions(), feedback);
    for (auto _ : st) {
        ReportLines lines = buildReport(true, run, m);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ReportBuilder)->Unit(benchmark::kMicrosecond);

// The committed real pages the analysis accepts, and the sample.
constexpr const char* kRealPages[] = {
    "tests/data/pages/peraire_chine2_0020__tophalf.bmp",
    "tests/data/pages/tdp_AD78_0045.bmp",
    "tests/data/pages/tdp_AN_0001.bmp",
    "app/sample/SAMPLE.BMP",
};

std::string realPageBytes(int index) {
    std::ifstream in(std::string(SCRIPTAL_SOURCE_DIR) + "/" + kRealPages[index], std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::span<const uint8_t> asBytes(const std::string& s) {
    return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Decoding a committed page into its raster, as the batch tool loads it.
void BM_RealPageLoad(benchmark::State& st) {
    const std::string bytes = realPageBytes(static_cast<int>(st.range(0)));
    st.SetLabel(kRealPages[st.range(0)]);
    for (auto _ : st) {
        LoadedPicture loaded = pictureFromBytes(asBytes(bytes), PictureSize::FitToPage);
        benchmark::DoNotOptimize(loaded.raster);
        if (!loaded.raster) st.SkipWithError("the page did not load");
    }
}
BENCHMARK(BM_RealPageLoad)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// From the raster of a committed page to its report lines, as the batch tool does it.
void BM_RealPageAnalysis(benchmark::State& st) {
    const std::string bytes = realPageBytes(static_cast<int>(st.range(0)));
    st.SetLabel(kRealPages[st.range(0)]);
    Manuscript page;
    page.name = "PAGE.BMP";
    page.raster = *pictureFromBytes(asBytes(bytes), PictureSize::FitToPage).raster;
    page.realHeightCm = 20;
    page.heightsLookedUp = true;
    page.imageWindow = 2;
    analyseRepeatedly(st, page);
}
BENCHMARK(BM_RealPageAnalysis)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scriptal
