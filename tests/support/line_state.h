// SPDX-License-Identifier: GPL-3.0-or-later
// The state of one text line, for the tests of the walks along and across it.
#pragma once

#include <memory>

#include "analysis/analysis_state.h"

namespace scriptal::testing {

struct LineBounds {
    int firstColumn, lastColumn, firstRow, lastRow;  // the ink bounds
    double slope;                                    // rows per column
    double front, base;                              // upper front and base line at column 0
};

// On the heap: the state holds the line's matrices.
inline std::unique_ptr<AnalysisState> lineState(const LineBounds& b) {
    auto s = std::make_unique<AnalysisState>();
    s->firstInkColumn = b.firstColumn;
    s->lastInkColumn = b.lastColumn;
    s->firstInkRow = b.firstRow;
    s->lastInkRow = b.lastRow;
    s->slopeRowsPerColumn = b.slope;
    s->upperFrontAtColumn0 = b.front;
    s->baseLineAtColumn0 = b.base;
    return s;
}

}  // namespace scriptal::testing
