// SPDX-License-Identifier: GPL-3.0-or-later
// One page from its file to its report, before JSON or CSV describe it: the part of a
// picture's analysis that needs no Qt, shared by the full tool and the executable's own runs.
#pragma once

#include <optional>
#include <string>

#include "analysis/analysis_options.h"
#include "analysis/heights_file.h"
#include "analysis/manuscript.h"
#include "batch/picture_analysis.h"
#include "designed/page_recording.h"
#include "variables/analysis_run.h"

namespace scriptal {

// One page analysed, before its report is built.
struct PageRun {
    PictureResult result;
    Manuscript manuscript;
    AnalysisResult run;
    AnalysisOptions chosen;  // the options with the page's real height
    std::optional<PageDrawing> drawing;
};

// The name a picture's report goes by (Windows-1252): its file name, "stdin" for the picture of
// standard input, which has none.
std::string pictureNameOf(const std::string& path);

// Loads a page, finds its real height and analyses it; its result holds the outcome and, for a
// page without a report, why.
PageRun analysePage(const std::string& path, const PictureOptions& options,
                    const HeightsFile* heights, const std::string& outputStem);

// The report of a run that ended with one, in every form asked for.
void buildReportOf(PictureResult& result, const PictureOptions& options, const Manuscript& shown,
                   const AnalysisResult& run, const AnalysisOptions& chosen,
                   std::optional<PageDrawing>& drawing, const std::string& writer);

// The designed report of a page refused: the page as analysed, why, and what helps.
void buildRefusalOf(PictureResult& result, const PictureOptions& options, const PageRun& page);

// A single picture's page analysed, with its report or its refusal in every form but JSON and
// CSV.
PageRun analysedPicture(const std::string& path, const PictureOptions& options,
                        const HeightsFile* heights, const std::string& outputStem);

}  // namespace scriptal
