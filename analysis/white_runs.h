// SPDX-License-Identifier: GPL-3.0-or-later
// The page's white-run scale and the test whether a text line's band holds ink.
#pragma once

#include "analysis/analysis_state.h"

namespace scriptal {

// Mean height in rows of the vertical white stretches inside the ink area, sampled in every
// fifth column from firstInkColumn + 1, on the rows strictly inside the ink area. Counts the white
// cells and the white stretches that begin under an ink cell: white div stretches, or 0 when no
// stretch begins under ink.
int meanVerticalWhiteRunRows(const DigitizedPage& page);

// True when some column of the ink area holds an ink cell, within the ink area's rows, between
// the upper front (at column 0: upperFrontAtColumn0) and the base line, both of slope
// slopeRowsPerColumn.
bool bandHoldsInk(const DigitizedPage& page, double slopeRowsPerColumn, double baseLineAtColumn0,
                  double upperFrontAtColumn0);

}  // namespace scriptal
