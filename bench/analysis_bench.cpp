// The analysis of one generated 640 x 480 page, stage by stage and whole.
#include <benchmark/benchmark.h>

#include "analysis/digitization.h"
#include "analysis/line_detection.h"
#include "analysis/manuscript.h"
#include "analysis/white_runs.h"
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

// From the picture to the report lines, as the batch tool does it.
void BM_WholeAnalysis(benchmark::State& st) {
    const Manuscript page = benchPage();
    NullFeedback feedback;
    for (auto _ : st) {
        Manuscript m = page;
        const AnalysisResult run = runAnalysis(m.raster, benchOptions(), feedback);
        ReportLines lines = buildReport(false, run, m);
        benchmark::DoNotOptimize(lines.data());
        if (run.outcome != AnalysisOutcome::Report) st.SkipWithError("the page was not analysed");
    }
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

}  // namespace
}  // namespace scriptal
