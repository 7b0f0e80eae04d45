// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/white_runs.h"

#include "analysis/processor_copies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace scriptal {

SCRIPTAL_PER_PROCESSOR
int meanVerticalWhiteRunRows(const DigitizedPage& page) {
    int64_t white = 0;
    int64_t runs = 0;
    const int first = page.firstInkRow + 1, last = page.lastInkRow - 1;
    if (first > last) return 0;
    // Lines outside the matrix read as white: they are counted, not read.
    const int firstRead = std::max(first, 0), lastRead = std::min(last, BitMatrix::kRows);
    for (int c = page.firstInkColumn + 1; c <= page.lastInkColumn - 1; c += 5) {
        white += last - first + 1;
        if (firstRead > lastRead) continue;
        // A run ends at each white cell below ink; white above the top of each column.
        uint64_t bits[BitMatrix::kColumnWords];
        uint64_t carry = 0;  // the cell above the word
        for (int i = 0, n = page.page.columnBits(c, firstRead, lastRead, bits); i < n; ++i) {
            const int cells = std::min(64, lastRead - firstRead + 1 - 64 * i);
            const uint64_t inside = cells == 64 ? ~uint64_t{0} : (uint64_t{1} << cells) - 1;
            const uint64_t w = bits[i];
            white -= std::popcount(w);
            runs += std::popcount(~w & inside & ((w << 1) | carry));
            carry = w >> 63;
        }
        // The first row below the matrix, when the column goes on past it.
        if (lastRead < last && page.page(c, lastRead)) ++runs;
    }
    return runs == 0 ? 0 : static_cast<int>(white / runs);
}

SCRIPTAL_PER_PROCESSOR
bool bandHoldsInk(const DigitizedPage& page, double slopeRowsPerColumn, double baseLineAtColumn0,
                  double upperFrontAtColumn0) {
    const double slope = slopeRowsPerColumn;
    for (int c = page.firstInkColumn; c <= page.lastInkColumn; ++c) {
        // Cells trunc(c*a + front) down to trunc(c*a + base), kept within the ink area's rows.
        const double top = std::max(std::trunc(c * slope + upperFrontAtColumn0),
                                    static_cast<double>(page.firstInkRow));
        const double bottom = std::min(std::trunc(c * slope + baseLineAtColumn0),
                                       static_cast<double>(page.lastInkRow));
        if (!(top <= bottom)) continue;
        if (page.page.inkInColumn(c, static_cast<int>(top), static_cast<int>(bottom)) != 0)
            return true;
    }
    return false;
}

}  // namespace scriptal
