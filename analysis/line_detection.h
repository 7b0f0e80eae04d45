// Text line detection: the base line of the next text line up and its upper front.
// A line is a slope a (lines per column, positive descending to the right) and an intercept b:
// its cell in column c is line trunc(c*a + b). Upward means toward smaller line values.
#pragma once

#include "analysis/analysis_state.h"

namespace scriptal {

// Finds the base line of the next text line above the reference line (slope a, intercept d).
// In every fifth column from firstInkColumn whose reference cell lies within the ink area's lines,
// walks up to the first ink cell (at most 1.6 * meanWhiteRunRows lines, never past firstInkRow) and
// stores the line reached in s.lineProfileRows(1..k). Fits the slope through the points below their
// mean and passes the line through the lowest point. When the fit is impossible, sets
// s.analysisImpossible and leaves slope and icpt unchanged.
void fitBaseLine(AnalysisState& s, double a, double d, double& slope, double& icpt);

// Finds the upper front of the text line whose base line is (a, b) by probing upward in steps of
// 3 lines and counting the ink runs each probe crosses: up to where the strokes thin out, then up
// to where they stop or thicken again; front is the middle of the two. Sets end when the search
// reached firstInkRow. Resets s.lineMostInkRuns and leaves in it the most runs of one probe of
// the first search.
void findUpperFront(AnalysisState& s, double a, double b, double& front, bool& end);

}  // namespace scriptal
