// The analysis of one generated 640 x 480 page, stage by stage and whole.
#include <benchmark/benchmark.h>

#include "analysis/digitization.h"
#include "analysis/line_detection.h"
#include "analysis/white_runs.h"
#include "platform/headless_desktop.h"
#include "report/report_builder.h"
#include "tests/support/page_maker.h"
#include "variables/analysis_run.h"

namespace scriptal {
namespace {

Manuscript benchPage() {
    testing::PageSpec design;
    design.slope = -0.02;
    Manuscript m;
    m.name = "BENCH.BMP";
    m.raster = testing::makePage(design);
    m.realHeightCm = 20;
    m.heightsLookedUp = true;
    m.imageWindow = 2;
    return m;
}

HeadlessDesktop confirmingDesktop() {
    HeadlessDesktop d;
    d.defaultResponder = [](const DialogSpec& design) {
        return DialogResult::untouched(design, 105);
    };
    return d;
}

void BM_Digitization(benchmark::State& st) {
    Manuscript m = benchPage();
    HeadlessDesktop d;
    AnalysisState s;
    for (auto _ : st) {
        digitizePicture(s, m, d, false);
        benchmark::DoNotOptimize(s.inkDensity);
    }
}
BENCHMARK(BM_Digitization)->Unit(benchmark::kMicrosecond);

// The base lines and upper fronts of every text line, from the bottom up.
void BM_LineDetection(benchmark::State& st) {
    Manuscript m = benchPage();
    HeadlessDesktop d;
    AnalysisState s;
    digitizePicture(s, m, d, false);
    meanVerticalWhiteRunRows(s, s.meanWhiteRunRows);
    for (auto _ : st) {
        s.resetBeforeLineLoop();
        s.analysisImpossible = false;
        bool end = false;
        int lines = 0;
        while (!end && !s.analysisImpossible) {
            fitBaseLine(s, s.slopeRowsPerColumn, s.upperFrontAtColumn0, s.slopeRowsPerColumn,
                        s.baseLineAtColumn0);
            findUpperFront(s, s.slopeRowsPerColumn, s.baseLineAtColumn0, s.upperFrontAtColumn0,
                           end);
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LineDetection)->Unit(benchmark::kMicrosecond);

// From the picture to the report lines, as the batch tool does it.
void BM_WholeAnalysis(benchmark::State& st) {
    const Manuscript page = benchPage();
    HeadlessDesktop d = confirmingDesktop();
    Analysis a;
    for (auto _ : st) {
        Manuscript m = page;
        runAnalysis(a, m, RunContext{d, nullptr, false, 1, nullptr});
        ReportLines lines = buildEnglishReport(a.state, a.vars, m);
        benchmark::DoNotOptimize(lines.data());
        if (!reportReady(a.state)) st.SkipWithError("the page was not analysed");
    }
}
BENCHMARK(BM_WholeAnalysis)->Unit(benchmark::kMicrosecond);

void BM_ReportBuilder(benchmark::State& st) {
    Manuscript m = benchPage();
    HeadlessDesktop d = confirmingDesktop();
    Analysis a;
    runAnalysis(a, m, RunContext{d, nullptr, false, 1, nullptr});
    for (auto _ : st) {
        ReportLines lines = buildFrenchReport(a.state, a.vars, m);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ReportBuilder)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scriptal
