// The report builders: turn the state of the last analysis run into the graphological report,
// general remarks on the margins and the line direction, four profiles of trait lines with
// their marks out of 100, and the closing assessment.
#pragma once

#include <string>
#include <vector>

#include "analysis/manuscript.h"
#include "variables/analysis_run.h"

namespace scriptal {

// The report lines ReportLines(1..n), Windows-1252, as built from the last analysis run.
// Line 1 is element 0; the size is the line count n (reportLineCount), 144 to 157.
using ReportLines = std::vector<std::string>;

// The report in French and in English. The manuscript gives the file name (Windows-1252,
// its part before the first "." goes into the title) and the picture's width and height in px;
// everything else comes from the result of the last run.
ReportLines buildFrenchReport(const AnalysisResult& run, const Manuscript& m);
ReportLines buildEnglishReport(const AnalysisResult& run, const Manuscript& m);
// The builder of the language french selects.
ReportLines buildReport(bool french, const AnalysisResult& run, const Manuscript& m);

// A marked line: label, space, dots to column 58, space, the mark from column 60, spaces to 70.
std::string markedLine(const std::string& label, int mark);
// The margin percentage: trunc(ROUND(num / den, 2) * 100).
int marginPercentage(double numerator, double denominator);

}  // namespace scriptal
