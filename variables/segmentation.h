// SPDX-License-Identifier: GPL-3.0-or-later
// Word segmentation: cuts the current text line, left to right, into ink segments and white
// gaps, and classifies variables 10 (forced breaks per connected group), 16 (letter length)
// and 20 (word gap) and the letter-slant samples of the line.
#pragma once

#include "analysis/analysis_state.h"
#include "variables/variable_table.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scriptal {

// Where a segment ends: its last column, and whether the scan reached the right end of the
// ink area (lastInkColumn).
struct SegmentEnd {
    int lastColumn = 0;
    bool lineEndReached = false;
};

// The text line's tilt as every segment of it uses it, worked out once per line.
struct LineTilt {
    explicit LineTilt(double slopeRowsPerColumn);
    double cosine;   // of the line's angle to the horizontal
    double degrees;  // the size of that angle, degrees
};

// Least-squares sums over the ink cells (column x, row y) of a cross-section (made with {}
// for none: a table of them is left to be filled).
struct FitSums {
    int64_t n, sx, sy, sxx, sxy;
    void add(int64_t x, int64_t y) {
        ++n;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    void add(const FitSums& o) {
        n += o.n;
        sx += o.sx;
        sy += o.sy;
        sxx += o.sxx;
        sxy += o.sxy;
    }
};

// The ink cells met walking square to the text line from the upper front down to the base
// line, starting in `column`: their number and their fit sums.
struct CrossSection {
    int column;
    int count;
    FitSums sums;
};

// The cross-sections of the current text line (its slope, upper front, base line and the ink
// bounds as they stand when made), worked out once for the ink columns, one after the other:
// the segments of the line take each of them once or twice. They are kept in `room`, reused
// from line to line, which must outlive them.
class LineCrossSections {
  public:
    LineCrossSections(const AnalysisState& state, std::vector<CrossSection>& room);
    // The cross-section starting in `column`; one outside the ink columns, where a steep walk
    // may still meet ink, is worked out when asked.
    const CrossSection& at(const AnalysisState& state, int column, CrossSection& outside) const {
        const auto i = static_cast<size_t>(static_cast<unsigned>(column - firstColumn_));
        if (i < count_) return sections_[i];
        outside = workedOut(state, column);
        return outside;
    }

  private:
    static CrossSection workedOut(const AnalysisState& state, int column);

    int firstColumn_ = 0;
    size_t count_ = 0;
    const CrossSection* sections_ = nullptr;  // columns firstColumn_ on
};

// Examines one segment starting at column `firstColumn` of the line tilted by `tilt`, whose
// cross-sections are `sections`. state.wordEnded tells the caller that a word ended in the
// segment.
SegmentEnd examineSegment(AnalysisState& state, VariableState& vars, int firstColumn,
                          const LineTilt& tilt, const LineCrossSections& sections);

}  // namespace scriptal
