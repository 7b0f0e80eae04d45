#include "analysis/white_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scriptal {

void P_SCAN_VERTICAL(const AnalysisState& s, int& w) {
    int64_t white = 0;
    int64_t runs = 0;
    for (int c = s.W_PREM_COL + 1; c <= s.W_DER_COL - 1; c += 5) {
        bool previousInk = false;  // white above the top of each column
        for (int l = s.W_PREM_LIG + 1; l <= s.W_DER_LIG - 1; ++l) {
            if (s.B_MAT(c, l)) {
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

void P_PAS_RIEN(const AnalysisState& s, double a, double b, double d, bool& f) {
    for (int c = s.W_PREM_COL; c <= s.W_DER_COL; ++c) {
        // Cells trunc(c*a + d) down to trunc(c*a + b), kept within the ink area's lines.
        const double top = std::max(std::trunc(c * a + d), static_cast<double>(s.W_PREM_LIG));
        const double bottom = std::min(std::trunc(c * a + b), static_cast<double>(s.W_DER_LIG));
        if (!(top <= bottom)) continue;
        for (int l = static_cast<int>(top), last = static_cast<int>(bottom); l <= last; ++l) {
            if (s.B_MAT(c, l)) {
                f = true;
                return;
            }
        }
    }
}

}  // namespace scriptal
