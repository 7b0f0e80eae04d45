// SPDX-License-Identifier: GPL-3.0-or-later
// Analysing a picture file without a desktop, with the options the desktop's options dialog
// would confirm: the batch tool's unit of work.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/heights_file.h"
#include "report/report_builder.h"
#include "variables/analysis_run.h"
#include "variables/value_summary.h"
#include "variables/variable_names.h"

namespace scriptal {

// What the batch tool writes of each picture.
enum class OutputFormat {
    Text,
    Json,
    Csv,
    Pdf,   // the designed report
    Html,  // the designed report, one self-contained file
    Svg,   // the chart alone
};

// The designed forms, which draw with Qt Gui.
inline bool isDesignedFormat(OutputFormat format) {
    return format == OutputFormat::Pdf || format == OutputFormat::Html ||
           format == OutputFormat::Svg;
}

struct PictureOptions {
    bool french = false;
    // cm; otherwise the heights file's record, the file's resolution, or 5
    std::optional<double> height;
    AnalysisOptions options;                   // its realHeightCm is replaced by the height chosen
    OutputFormat format = OutputFormat::Text;  // Json and Csv also describe the run
    bool csvMarks = false;                     // the CSV gives every mark by its key (--marks)
    // A folder (bytes) that receives each prepared page as a 1-bit PNG; "" for none.
    std::string savePreparedFolder;
    // The date the designed reports give their analysis, in seconds since 1970 UTC
    // (SOURCE_DATE_EPOCH), so that the same picture gives the same bytes; none: the time of
    // the analysis.
    std::optional<std::int64_t> analysedAtEpochSeconds;
    // Where the pictures are read; the local files when null.
    const Files* pictureFiles = nullptr;
    // The real height given for a writer's page by its path (--heights), if one is; without
    // `height`, a page given one is analysed at it as at --height.
    std::function<std::optional<double>(const std::string&)> pageHeightCm;
};

enum class PictureOutcome {
    Report,      // the run ended with a report
    Rejected,    // the ink density or the strokes per row cannot be handwriting
    Impossible,  // no text line was found
    Unreadable,  // the file is missing or cannot be decoded
};

struct PictureResult {
    PictureOutcome outcome = PictureOutcome::Unreadable;
    std::string path;     // the path as given, bytes
    std::string name;     // the file name without its directory, Windows-1252
    ReportModel report;   // the report, for Report
    ReportLines lines;    // OutputFormat::Text: its lines in the chosen language, Windows-1252
    std::string message;  // Windows-1252, for every other outcome
    std::string reason;   // Windows-1252: why Rejected or Impossible, and what helps; why
                          // Unreadable, when known
    HeightSource heightSource = HeightSource::Default;
    bool prepared = false;  // read as a real page, prepared in windows, not as a 1-bit page
    std::string json;       // UTF-8, one line ended by LF, with OutputFormat::Json
    std::string csvRow;     // UTF-8, one row ended by LF, with OutputFormat::Csv
    // The PDF, HTML or SVG bytes of a Report with those formats; the PDF or HTML of a page
    // Rejected or Impossible.
    std::string document;
    // Why the prepared page could not be saved (UTF-8, naming the file); "" when it was or
    // none was asked for.
    std::string preparedPageFailure;
};

// The name of a prepared page's file: the output's stem and ".prepared.png".
std::string preparedPageName(const std::string& outputStem);

// A real number of the CSV (a height, the mean direction): as QString::number(x, 'g', 12) writes
// it, 12 significant digits, in any locale; zero unsigned.
std::string csvNumber(double x);

// The CSV's header row, ended by CR LF; with the marks' columns (--marks).
std::string csvHeader(bool withMarks = false);

// The result of a picture that was never analysed, with its message (Windows-1252): a file
// that is not a regular file, or an analysis that ran out of memory.
PictureResult unreadablePicture(const std::string& path, const std::string& message,
                                const PictureOptions& options);

// A picture file read for the analysis.
struct PictureFileRead {
    std::optional<Raster> raster;  // nothing when the file is missing or unreadable
    std::string message;           // Windows-1252, in the chosen language, when there is no raster
    std::string reason;  // Windows-1252: why the file is unreadable (unreadableReasonText)
};

// Reads a picture as the desktop's Load does: a real page prepared for the analysis, then made
// 1-bit. In `details`, when given, the resolution the file states, the page's preparation and
// its height share.
PictureFileRead loadPictureFile(const Files& files, const std::string& path, bool french,
                                Manuscript* details = nullptr);

// The pages of one writer analysed as one writing, and each page's own result (no report of
// its own: its outcome, and why when it gave none).
struct WriterResult {
    PictureResult writer;  // its path and name the writer's; a report when a page gave one
    std::vector<PictureResult> pages;
    int pagesReported = 0;
    int linesReported = 0;  // the text lines of the pages reported
};

// Analyses the pages of one writer as one writing: each page prepared and analysed alone, the
// measurements of every page reported counted into one variable table, as the windows of one
// page are; the lines counted together, the margins, real height and drawing of the page with
// most lines. Without a page reported, the page that went furthest tells why.
WriterResult analyseWriterPages(const std::string& writer, const std::vector<std::string>& pages,
                                const PictureOptions& options, const HeightsFile* heights);

// Analyses one picture file. `heights`, when given, is only read (for the height of a file
// without --height); it is never written. A prepared page saved takes the name of
// `outputStem` (bytes; the file's own stem when empty).
PictureResult analysePictureFile(const std::string& path, const PictureOptions& options,
                                 const HeightsFile* heights, const std::string& outputStem = {});

}  // namespace scriptal
