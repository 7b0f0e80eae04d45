// SPDX-License-Identifier: GPL-3.0-or-later
// The report builders: turn the state of the last analysis run into the graphological report,
// general remarks on the margins and the line direction, four profiles of trait lines with
// their marks out of 100, and the closing assessment.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/manuscript.h"
#include "report/report_model.h"
#include "variables/analysis_run.h"

namespace scriptal {

// The report lines, Windows-1252, line 1 first; a report has 144 to 157 lines.
using ReportLines = std::vector<std::string>;

// The report in French or in English: the lines of its model (buildReportModel). The manuscript
// gives the file name (Windows-1252, its part before the first "." goes into the title) and the
// picture's width and height in px; everything else comes from the result of the last run.
ReportLines buildReport(bool french, const AnalysisResult& run, const Manuscript& manuscript);

// The variables of each of the four profiles, in report order; 0 for none.
extern const std::array<std::array<int, 5>, 4> kProfileVariables;
// The four profiles' headings as the report prints them, Windows-1252.
std::array<std::string, 4> profileHeadings(bool french);

// A marked line: label, space, dots to column 58, space, the mark from column 60, spaces to 70.
std::string markedLine(const std::string& label, int mark);
// One line of a report section: a trait with its mark, or a remark without one.
struct SectionLine {
    std::string text;  // Windows-1252, without the dots
    int mark = -1;     // out of 100; -1 for a remark
};

// A heading of the report and the lines under it, blank lines left out.
struct ReportSection {
    std::string heading;  // Windows-1252
    std::vector<SectionLine> lines;
};

// The report's parts after its title line, in one language.
std::vector<ReportSection> reportSections(const ReportModel& report, bool french);

// A margin as a whole percentage: the ratio rounded to two decimals, times 100, truncated.
int marginPercentage(double numerator, double denominator);

}  // namespace scriptal
