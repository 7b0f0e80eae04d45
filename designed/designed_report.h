// SPDX-License-Identifier: GPL-3.0-or-later
// The designed reports of a run: a PDF (A4 or Letter after the locale, margins of 2 cm, page
// numbers) and one self-contained HTML file (the chart as inline SVG, the page picture
// embedded), each with a title block that tells what the text report does not (the lines, the
// direction, the margins in mm, the height and where it came from, the options, the version),
// the page with its lines, the chart of the classes, the values the variables measured with
// their units and class limits, the report's sections with their marks and what each comes from,
// and a closing paragraph on reading the report. A page that gave no report gets one too: the
// page as analysed, why it gave none and what helps.
#pragma once

#include <QDateTime>
#include <QPageSize>

#include <optional>
#include <string>

#include "analysis/analysis_options.h"
#include "analysis/heights_file.h"
#include "analysis/manuscript.h"
#include "designed/chart.h"
#include "designed/measured_table.h"
#include "designed/page_drawing.h"
#include "platform/files.h"

namespace scriptal {

// What a run found of the page, in the units a reader measures with.
struct PageFigures {
    int lineCount = 0;
    double meanDirectionDegrees = 0;  // positive: the lines rise to the right
    // Means over the lines whose margins were measured, mm; none without such a line.
    std::optional<double> leftMarginMm, rightMarginMm;
    double topMarginMm = 0;  // from the picture's top to its first ink
};

// The figures of a run that ended with a report, of the picture it analysed.
PageFigures pageFigures(const AnalysisResult& run, const Manuscript& manuscript);

// Why a page gave no report, and what helps (UTF-8, in the chosen language).
struct Refusal {
    std::string message;  // "Graphological analysis of this picture not possible."
    std::string reason;   // the test failed, its value and range, what helps
};

// The refusal of a run that ended Rejected or NoTextLine.
Refusal refusalOf(const AnalysisResult& run, bool french);

// Everything a designed report shows of one run.
struct DesignedRun {
    bool french = false;
    std::string fileName;    // UTF-8, without its folder
    std::string writerName;  // UTF-8; "" when none was given
    QDateTime analysedAt;    // also the PDF's creation date; in UTC, the title block says so
    double realHeightCm = 0;
    HeightSource heightSource = HeightSource::Default;
    AnalysisOptions options;
    std::string version;  // the program and its version, as "scriptal-report 1.2.0"
    PageDrawing page;     // the picture as analysed and the drawing over it
    // A run that gave no report has its refusal, and neither figures, chart nor report.
    std::optional<Refusal> refusal;
    PageFigures figures;
    ChartData chart;
    // What the variables measured, of a run that kept its values; the table is left out
    // without them.
    std::optional<MeasuredValues> measured;
    ReportModel report;
};

// Letter where the locale measures in inches (the United States), otherwise A4.
QPageSize::PageSizeId localePageSize();

// The PDF's bytes; its pages are numbered "1 / n" at their foot. The same run gives the same
// bytes: its creation date is the run's `analysedAt`.
std::string pdfReport(const DesignedRun& run, QPageSize::PageSizeId size = localePageSize());
// The HTML file's bytes, UTF-8.
std::string htmlReport(const DesignedRun& run);
// The chart alone as SVG, with a margin and the report's title above it (UTF-8).
std::string svgChart(const DesignedRun& run);

// The report's title: "Graphological analysis: NAME", "Analyse graphologique : NAME".
QString reportTitle(const DesignedRun& run);

// Write the report to `path` (replacing the file whole, as the other outputs); false when it
// could not be written.
bool writePdfReport(Files& files, const std::string& path, const DesignedRun& run);
bool writeHtmlReport(Files& files, const std::string& path, const DesignedRun& run);

}  // namespace scriptal
