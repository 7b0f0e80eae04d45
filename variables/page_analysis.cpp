// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/page_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "variables/margins.h"

namespace scriptal {
namespace {

// The drawing of a window's run, moved to the window's place on the page. Only the first
// window's run shows the page afresh: the next ones draw beside what the earlier ones drew.
class WindowFeedback final : public AnalysisFeedback {
  public:
    WindowFeedback(AnalysisFeedback& page, const PixelBox& window, bool first)
        : page_(page), at_(window), first_(first) {}
    void showPicture() override {
        if (first_) page_.showPicture();
    }
    void repaintPicture() override {
        if (first_) page_.repaintPicture();
    }
    void progress(AnalysisStage stage) override { page_.progress(stage); }
    void progressOff() override { page_.progressOff(); }
    bool stopRequested() override { return page_.stopRequested(); }
    void drawOnPicture() override { page_.drawOnPicture(); }
    void selectColour(int index) override { page_.selectColour(index); }
    void point(int x, int y) override { page_.point(x + at_.x, y + at_.y); }
    void line(int x1, int y1, int x2, int y2) override {
        page_.line(x1 + at_.x, y1 + at_.y, x2 + at_.x, y2 + at_.y);
    }
    void rectangle(int x1, int y1, int x2, int y2) override {
        page_.rectangle(x1 + at_.x, y1 + at_.y, x2 + at_.x, y2 + at_.y);
    }
    // The page shows the cleaned window once the window's run has written it back.
    void pageCleaned(const Raster&) override { cleaned_ = true; }
    // The next windows' scans paint nothing, which only a fresh page would wipe.
    bool followsEachPixel() const override { return first_ && page_.followsEachPixel(); }
    bool drawsPoints() const override { return page_.drawsPoints(); }
    bool cleaned() const { return cleaned_; }

  private:
    AnalysisFeedback& page_;
    PixelBox at_;
    bool first_;
    bool cleaned_ = false;
};

Raster windowOf(const Raster& page, const PixelBox& box) {
    return rasterPart(page, box.x, box.y, box.width, box.height);
}

// How far a run went, for the choice of the run that stands for a page without a report.
int progressOf(const AnalysisResult& run) {
    if (run.outcome == AnalysisOutcome::Report) return 3;
    if (run.record.lineLoopStarted) return 2;
    return run.outcome == AnalysisOutcome::Rejected ? 1 : 0;
}

// The page tests' measures of the whole prepared page, over its writing block, as the
// digitization takes them of a picture: the ink's bounds (columns and rows from 1), its density
// over their box, and the most ink runs of a row.
AnalysisState pageInk(const Raster& page, const PixelBox& block) {
    AnalysisState state;
    state.firstInkColumn = state.firstInkRow = std::numeric_limits<int>::max();
    state.lastInkColumn = state.lastInkRow = 0;
    int64_t ink = 0;
    for (int y = block.y; y < block.y + block.height; ++y)
        for (int x = block.x; x < block.x + block.width; ++x) {
            if (!page.ink(x, y)) continue;
            ++ink;
            state.firstInkColumn = std::min(state.firstInkColumn, x + 1);
            state.lastInkColumn = std::max(state.lastInkColumn, x + 1);
            state.firstInkRow = std::min(state.firstInkRow, y + 1);
            state.lastInkRow = std::max(state.lastInkRow, y + 1);
        }
    state.pageMostInkRunsPerRow = mostInkRunsPerRow(page, block);
    if (ink == 0) {
        state.firstInkColumn = state.firstInkRow = 0;
        return state;
    }
    state.inkDensity =
        static_cast<double>(ink) / (static_cast<double>(state.lastInkRow - state.firstInkRow + 1) *
                                    (state.lastInkColumn - state.firstInkColumn + 1));
    return state;
}

// The options of a window of `raster`, whose whole height spans the options' real height: the
// page tests were the page's, and millimetres stay millimetres.
AnalysisOptions windowOptions(const AnalysisOptions& options, const PixelBox& box,
                              const Raster& raster) {
    AnalysisOptions own = options;
    own.pageTestsPassed = true;
    own.realHeightCm = options.realHeightCm * box.height / raster.height();
    return own;
}

// Counts a reported run's measurements into `table` and `classCounts`: each variable's count,
// classes and the values its rules read; with `lengths`, the lengths in px too, which only the
// page's own runs share (their mm per px is the page's).
void addMeasurements(VariableTable& table, decltype(RunRecord::classCounts)& classCounts,
                     const AnalysisResult& run, bool lengths) {
    const auto append = [](std::vector<double>& to, const std::vector<double>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    for (int v = 1; v <= kVariables; ++v) {
        table.measurementCount[v] += run.variables.table.measurementCount[v];
        append(table.values[v], run.variables.table.values[v]);
        for (int c = 1; c <= kClasses; ++c) classCounts[v][c] += run.record.classCounts[v][c];
    }
    if (!lengths) return;
    append(table.letterLengthsPx, run.variables.table.letterLengthsPx);
    append(table.wordGapsPx, run.variables.table.wordGapsPx);
}

}  // namespace

AnalysisResult mergeRuns(const std::vector<RunPart>& parts, const AnalysisOptions& options) {
    AnalysisResult merged;
    merged.options = options;
    const RunPart* lead = nullptr;  // the reported part with most lines, else the furthest
    for (const RunPart& part : parts) {
        if (!lead || progressOf(*part.run) > progressOf(*lead->run) ||
            (progressOf(*part.run) == progressOf(*lead->run) &&
             part.run->record.lineCount > lead->run->record.lineCount))
            lead = &part;
    }
    if (!lead) return merged;
    merged.outcome = lead->run->outcome;
    merged.state = lead->run->state;
    merged.variables = lead->run->variables;
    merged.record = lead->run->record;
    if (lead->run->outcome != AnalysisOutcome::Report) {
        merged.state.firstInkColumn += lead->columnOffset;
        merged.state.lastInkColumn += lead->columnOffset;
        merged.state.firstInkRow += lead->rowOffset;
        merged.state.lastInkRow += lead->rowOffset;
        return merged;
    }

    AnalysisState& state = merged.state;
    VariableState& vars = merged.variables;
    RunRecord& record = merged.record;
    vars.table.clear();
    vars.leftMarginColumns = {};
    vars.rightMarginColumns = {};
    record.classCounts = {};
    record.passes.clear();
    record.lineCount = 0;
    record.pageMostInkRunsAfterScan = 0;
    state.firstInkColumn = state.firstInkRow = std::numeric_limits<int>::max();
    state.lastInkColumn = state.lastInkRow = std::numeric_limits<int>::min();
    double directionSum = 0;
    int marginLine = 0;
    for (const RunPart& part : parts) {
        const AnalysisResult& run = *part.run;
        record.pageMostInkRunsAfterScan =
            std::max(record.pageMostInkRunsAfterScan, run.record.pageMostInkRunsAfterScan);
        if (run.outcome != AnalysisOutcome::Report) continue;
        const int lines = run.record.lineCount;
        addMeasurements(vars.table, record.classCounts, run, true);
        for (int line = 1; line <= std::min(lines, 20) && marginLine < 20; ++line) {
            ++marginLine;
            const int l = run.variables.leftMarginColumns[line];
            const int r = run.variables.rightMarginColumns[line];
            vars.leftMarginColumns[marginLine] = l == 0 ? 0 : l + part.columnOffset;
            vars.rightMarginColumns[marginLine] = r == 0 ? 0 : r + part.columnOffset;
        }
        // Passes numbered on from the window below: a window's last pass may be one its
        // closing dropped, so its lines do not count them.
        const int passesBelow = static_cast<int>(record.passes.size());
        for (LinePass pass : run.record.passes) {
            pass.number += passesBelow;
            const double shift =
                part.rowOffset - pass.baseLine.slopeRowsPerColumn * part.columnOffset;
            pass.baseLine.rowAtColumn0 += shift;
            pass.upperFrontAtColumn0 += shift;
            record.passes.push_back(pass);
        }
        record.lineCount += lines;
        directionSum += run.state.meanDirectionDegrees * lines;
        state.firstInkColumn =
            std::min(state.firstInkColumn, run.state.firstInkColumn + part.columnOffset);
        state.lastInkColumn =
            std::max(state.lastInkColumn, run.state.lastInkColumn + part.columnOffset);
        state.firstInkRow = std::min(state.firstInkRow, run.state.firstInkRow + part.rowOffset);
        state.lastInkRow = std::max(state.lastInkRow, run.state.lastInkRow + part.rowOffset);
    }
    state.meanDirectionDegrees =
        std::nearbyint(directionSum / std::max(record.lineCount, 1) * 100) / 100;
    vars.leftMarginShape = 0;
    vars.rightMarginRegular = true;
    if (record.lineCount > 1) judgeMargins(vars, record.lineCount);
    vars.table.byClass = record.classCounts;
    vars.table.toPercentages();
    return merged;
}

AnalysisResult analysePreparedPage(Raster& page, const PagePreparation& preparation,
                                   const AnalysisOptions& options, AnalysisFeedback& feedback) {
    const std::vector<PixelBox>& windows = preparation.windows;
    if (windows.empty() ||
        (windows.size() == 1 && windows[0] == PixelBox{0, 0, page.width(), page.height()}))
        return runAnalysis(page, options, feedback);

    // The page tests are the page's: a window of a few short lines is no picture to refuse.
    AnalysisResult whole;
    whole.options = options;
    whole.state = pageInk(page, preparation.writing);
    whole.record.pageMostInkRunsAfterScan = whole.state.pageMostInkRunsPerRow;
    if (pageRefusal(whole.state)) {
        whole.outcome = AnalysisOutcome::Rejected;
        return whole;
    }

    std::vector<AnalysisResult> runs;
    runs.reserve(windows.size());
    for (const PixelBox& box : windows) {
        Raster window = windowOf(page, box);
        WindowFeedback moved(feedback, box, runs.empty());
        runs.push_back(runAnalysis(window, windowOptions(options, box, page), moved));
        if (moved.cleaned()) {
            putRasterPart(page, window, box.x, box.y);
            feedback.pageCleaned(page);
        }
        if (runs.back().outcome == AnalysisOutcome::Stopped) return runs.back();
    }
    std::vector<RunPart> parts;
    for (size_t i = 0; i < runs.size(); ++i)
        parts.push_back({&runs[i], windows[i].x, windows[i].y});
    AnalysisResult merged = mergeRuns(parts, options);
    if (merged.outcome != AnalysisOutcome::Report) return merged;

    // The other readings add their windows' measurements; the lines, margins and direction
    // stay the page's own.
    NullFeedback quiet(feedback);  // a reading draws nothing; the user's stop reaches it
    for (const PageReading& reading : preparation.otherReadings) {
        for (const PixelBox& box : reading.windows) {
            Raster window = windowOf(reading.raster, box);
            const AnalysisResult run =
                runAnalysis(window, windowOptions(options, box, reading.raster), quiet);
            if (run.outcome == AnalysisOutcome::Stopped) return run;
            if (run.outcome == AnalysisOutcome::Report)
                addMeasurements(merged.variables.table, merged.record.classCounts, run, false);
        }
    }
    if (!preparation.otherReadings.empty()) {
        merged.variables.table.byClass = merged.record.classCounts;
        merged.variables.table.toPercentages();
    }
    return merged;
}

}  // namespace scriptal
