// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a page larger than the page matrix, window by window, and of several pages
// of one writer: their measurements counted into one variable table.
#pragma once

#include <vector>

#include "picture/writing_page.h"
#include "variables/analysis_run.h"

namespace scriptal {

// One run among those merged, and where its picture lay on the page, px.
struct RunPart {
    const AnalysisResult* run = nullptr;
    int columnOffset = 0;
    int rowOffset = 0;
};

// The runs of one writing as one run: the measurements of every reported part counted into one
// variable table (whose percentages then follow the same closing), the lines counted together,
// the mean direction weighted by each part's lines, the margins of the lowest 20 lines from the
// lowest part up, and the ink bounds of the whole, in the page's coordinates. Without a
// reported part, the part that went furthest. `parts` run from the bottom of the page up.
AnalysisResult mergeRuns(const std::vector<RunPart>& parts, const AnalysisOptions& options);

// The analysis of a prepared page, whose options give the real height of the whole raster:
// each window analysed alone, with the real height of its rows, the drawing moved to its place
// on the page, then merged. A page of one window that is the whole raster is analysed as it is.
AnalysisResult analysePreparedPage(Raster& page, const PagePreparation& preparation,
                                   const AnalysisOptions& options, AnalysisFeedback& feedback);

}  // namespace scriptal
