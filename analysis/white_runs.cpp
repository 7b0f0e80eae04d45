#include "analysis/white_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scriptal {

void meanVerticalWhiteRunRows(const AnalysisState& s, int& w) {
    int64_t white = 0;
    int64_t runs = 0;
    for (int c = s.firstInkColumn + 1; c <= s.lastInkColumn - 1; c += 5) {
        bool previousInk = false;  // white above the top of each column
        for (int l = s.firstInkRow + 1; l <= s.lastInkRow - 1; ++l) {
            if (s.page(c, l)) {
                previousInk = true;
            } else {
                ++white;
                if (previousInk) ++runs;
                previousInk = false;
            }
        }
    }
    w = runs == 0 ? 0 : static_cast<int>(white / runs);
}

void bandHoldsInk(const AnalysisState& s, double a, double b, double d, bool& f) {
    for (int c = s.firstInkColumn; c <= s.lastInkColumn; ++c) {
        // Cells trunc(c*a + d) down to trunc(c*a + b), kept within the ink area's lines.
        const double top = std::max(std::trunc(c * a + d), static_cast<double>(s.firstInkRow));
        const double bottom = std::min(std::trunc(c * a + b), static_cast<double>(s.lastInkRow));
        if (!(top <= bottom)) continue;
        for (int l = static_cast<int>(top), last = static_cast<int>(bottom); l <= last; ++l) {
            if (s.page(c, l)) {
                f = true;
                return;
            }
        }
    }
}

}  // namespace scriptal
