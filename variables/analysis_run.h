// SPDX-License-Identifier: GPL-3.0-or-later
// One analysis run: from a picture to the class percentages of all variables, the margin
// verdicts and the mean line direction.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/analysis_feedback.h"
#include "analysis/analysis_options.h"
#include "analysis/analysis_state.h"
#include "picture/raster.h"
#include "variables/variable_table.h"

namespace scriptal {

// One pass of the line loop, for the batch tool's account of a run.
struct LinePass {
    int number = 0;  // pass number, from the bottom of the page
    StraightLine baseLine;
    double upperFrontAtColumn0 = 0;  // row at column 0
    bool measured = false;           // the band was high enough and held ink
    int medianZoneHeightRows = 0;    // of a measured line, rows
    int medianZoneOffsetRows = 0;    // of a measured line, rows
};

// What a run tells of itself beyond the page state.
struct RunRecord {
    bool lineLoopStarted = false;      // the picture passed the density and stroke test
    int pageMostInkRunsAfterScan = 0;  // pageMostInkRunsPerRow as the digitization left it
    int lineCount = 0;                 // text lines after the closing
    // Measurements in each class, (variable 1..20, class 1..7), before the closing turns the
    // variable table into percentages.
    std::array<std::array<int32_t, kClasses + 1>, kVariables + 1> classCounts{};
    std::vector<LinePass> passes;
};

enum class AnalysisOutcome {
    Report,      // the run ended so that a report can be built from it
    Stopped,     // the user stopped the scan
    Rejected,    // the ink density or the strokes per row cannot be handwriting
    NoTextLine,  // not a single text line was found
};

// Everything a run found. The page state and the variables are those the run left, also when
// it ended early.
struct AnalysisResult {
    AnalysisOutcome outcome = AnalysisOutcome::Stopped;
    AnalysisOptions options;
    AnalysisState state;      // page bounds, density, mean direction and the last line
    VariableState variables;  // the variable table, margins and the last line's median zone
    RunRecord record;
};

// The page tests a picture must pass before its lines are looked for.
enum class PageTest {
    InkDensity,            // ink pixels over the ink area's pixels
    StrokesPer100Columns,  // the most ink runs of a row, per 100 columns of the ink area
};

// The first page test a picture failed: the value measured and the range a page of
// handwriting lies in (a density at either limit is refused, a stroke count passes).
struct PageRefusal {
    PageTest test = PageTest::InkDensity;
    double value = 0;
    double lowest = 0, highest = 0;
};

// The refusal of a page whose digitization left `state`, or nothing when it passes.
std::optional<PageRefusal> pageRefusal(const AnalysisState& state);

// The digitization, the rejection test and the line loop from the bottom of the page up, then
// the margins and the closing conversion to percentages. The cleaning may change `picture`.
AnalysisResult runAnalysis(Raster& picture, const AnalysisOptions& options,
                           AnalysisFeedback& feedback);

}  // namespace scriptal
