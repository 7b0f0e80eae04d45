// The report builders: turn the state of the last analysis run into the graphological report,
// general remarks on the margins and the line direction, four profiles of trait lines with
// their marks out of 100, and the closing assessment.
#pragma once

#include <string>
#include <vector>

#include "analysis/manuscript.h"
#include "variables/analysis_run.h"

namespace scriptal {

// The report lines, Windows-1252, line 1 first; a report has 144 to 157 lines.
using ReportLines = std::vector<std::string>;

// The report in French or in English. The manuscript gives the file name (Windows-1252, its
// part before the first "." goes into the title) and the picture's width and height in px;
// everything else comes from the result of the last run.
ReportLines buildReport(bool french, const AnalysisResult& run, const Manuscript& manuscript);

// A marked line: label, space, dots to column 58, space, the mark from column 60, spaces to 70.
std::string markedLine(const std::string& label, int mark);
// A margin as a whole percentage: the ratio rounded to two decimals, times 100, truncated.
int marginPercentage(double numerator, double denominator);

}  // namespace scriptal
