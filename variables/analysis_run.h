// One analysis run: from a manuscript's picture to the class percentages of all variables,
// the margin verdicts and the mean line direction.
#pragma once

#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/heights_file.h"
#include "analysis/manuscript.h"
#include "platform/desktop.h"
#include "variables/variable_table.h"

namespace scriptal {

// Everything one run reads and writes: the analysis state and the variable table.
struct Analysis {
    AnalysisState state;
    VariableState vars;
};

// One pass of the line loop, for the batch tool's account of a run.
struct LinePass {
    int n = 0;              // pass number, from the bottom of the page
    double slope = 0;       // slopeRowsPerColumn, lines per column
    double base = 0;        // baseLineAtColumn0, base line at column 0
    double front = 0;       // upperFrontAtColumn0, upper front at column 0
    bool measured = false;  // the band was high enough and held ink
    int hzm = 0;            // medianZoneHeightRows of a measured line, rows
    int dzm = 0;            // medianZoneOffsetRows of a measured line, rows
};

// What a run tells of itself beyond the analysis state.
struct RunRecord {
    bool lineLoopStarted = false;  // the picture passed the density and stroke test
    int transitionsAfterScan = 0;  // pageMostInkRunsPerRow as the digitization left it
    int lineCount = 0;             // n after the closing
    std::vector<LinePass> passes;
};

struct RunContext {
    Desktop& desktop;
    HeightsFile* heights = nullptr;  // null: no heights file is read or written
    bool french = false;             // french
    int popup = 1;                   // chosenOutput: 1 screen, 2 printer, 3 disk, 4 clipboard
    RunRecord* record = nullptr;     // when set, receives the run's account of itself
};

// runAnalysis: the options dialog, the digitization, the rejection test and the line loop from
// the bottom of the page up, then the margins and the closing conversion to percentages.
void runAnalysis(Analysis& a, Manuscript& m, const RunContext& ctx);

// The run ended so that a report can be built from it.
inline bool reportReady(const AnalysisState& s) {
    return s.optionsConfirmed && !s.scanStopped && !s.analysisImpossible;
}

}  // namespace scriptal
