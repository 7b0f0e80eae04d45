// Analysing a picture file without a desktop, with the options the desktop's options dialog
// would confirm: the batch tool's unit of work.
#pragma once

#include <optional>
#include <string>

#include "analysis/heights_file.h"
#include "report/report_builder.h"
#include "variables/analysis_run.h"

namespace scriptal {

struct PictureOptions {
    bool french = false;
    std::optional<double> height;  // cm; otherwise the heights file's record, otherwise 5
    AnalysisOptions options;       // its realHeightCm is replaced by the height chosen
    bool json = false;             // also describe the run as JSON
};

enum class PictureOutcome {
    Report,      // the run ended with a report
    Rejected,    // the ink density or the strokes per row cannot be handwriting
    Impossible,  // no text line was found
    Unreadable,  // the file is missing or cannot be decoded
};

struct PictureResult {
    PictureOutcome outcome = PictureOutcome::Unreadable;
    std::string name;     // the file name without its directory
    ReportLines lines;    // the report, Windows-1252, for Report
    std::string message;  // Windows-1252, for every other outcome
    std::string json;     // UTF-8, one line ended by LF, when asked for
};

// Reads a picture as the desktop's Load does: reduced to fit the page when larger, then made
// 1-bit. Sets `message` (Windows-1252, in the chosen language) on failure.
std::optional<Raster> loadPictureFile(Files& files, const std::string& path, bool french,
                                      std::string& message);

// Analyses one picture file. `heights`, when given, is only read (for the height of a file
// without --height); it is never written.
PictureResult analysePictureFile(const std::string& path, const PictureOptions& options,
                                 const HeightsFile* heights);

}  // namespace scriptal
