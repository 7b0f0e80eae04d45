// SPDX-License-Identifier: GPL-3.0-or-later
// The designed reports of a run: a PDF (A4 or Letter after the locale, margins of 2 cm, page
// numbers) and one self-contained HTML file (the chart as inline SVG, the page picture
// embedded), each with a title block, the page with its lines, the chart, the report's
// sections with their marks, and a closing paragraph on reading the report.
#pragma once

#include <QDateTime>
#include <QPageSize>

#include <string>

#include "analysis/analysis_options.h"
#include "analysis/heights_file.h"
#include "designed/chart.h"
#include "designed/page_drawing.h"
#include "platform/files.h"

namespace scriptal {

// Everything a designed report shows of one run that ended with a report.
struct DesignedRun {
    bool french = false;
    std::string fileName;    // UTF-8, without its folder
    std::string writerName;  // UTF-8; "" when none was given
    QDateTime analysedAt;
    double realHeightCm = 0;
    HeightSource heightSource = HeightSource::Default;
    AnalysisOptions options;
    PageDrawing page;  // the picture as analysed and the drawing over it
    ChartData chart;
    ReportModel report;
};

// Letter where the locale measures in inches (the United States), otherwise A4.
QPageSize::PageSizeId localePageSize();

// The PDF's bytes; its pages are numbered "1 / n" at their foot.
std::string pdfReport(const DesignedRun& run, QPageSize::PageSizeId size = localePageSize());
// The HTML file's bytes, UTF-8.
std::string htmlReport(const DesignedRun& run);

// Write the report to `path` (replacing the file whole, as the other outputs); false when it
// could not be written.
bool writePdfReport(Files& files, const std::string& path, const DesignedRun& run);
bool writeHtmlReport(Files& files, const std::string& path, const DesignedRun& run);

}  // namespace scriptal
