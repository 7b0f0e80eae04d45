#include "analysis/white_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scriptal {

int meanVerticalWhiteRunRows(const DigitizedPage& page) {
    int64_t white = 0;
    int64_t runs = 0;
    for (int c = page.firstInkColumn + 1; c <= page.lastInkColumn - 1; c += 5) {
        bool previousInk = false;  // white above the top of each column
        for (int l = page.firstInkRow + 1; l <= page.lastInkRow - 1; ++l) {
            if (page.page(c, l)) {
                previousInk = true;
            } else {
                ++white;
                if (previousInk) ++runs;
                previousInk = false;
            }
        }
    }
    return runs == 0 ? 0 : static_cast<int>(white / runs);
}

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
        for (int l = static_cast<int>(top), last = static_cast<int>(bottom); l <= last; ++l) {
            if (page.page(c, l)) return true;
        }
    }
    return false;
}

}  // namespace scriptal
