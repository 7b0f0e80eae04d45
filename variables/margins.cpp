#include "variables/margins.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scriptal {
namespace {

// Lines 1..n of the margin columns whose value lies within one standard deviation of the
// mean, as a share of n.
double shareWithinDeviation(const std::array<int, 21>& col, int n) {
    const auto [mean, sd] = spreadOf(col.data(), n);
    int k = 0;
    for (int i = 1; i <= n; ++i)
        if (mean - sd <= col[i] && col[i] <= mean + sd) ++k;
    return static_cast<double>(k) / n;
}

}  // namespace

void P_NOTE_MARGES(const AnalysisState& s, VariableState& v, int line) {
    if (line < 1 || line >= static_cast<int>(v.W_MG.size())) return;
    const double a = s.D_AA;
    const int c = static_cast<int>(s.D_DD) + v.W_DZM;  // median-zone centre row at column 0
    const auto inked = [&](int x) {
        const double r = x * a + c;
        return s.W_PREM_LIG <= r && r <= s.W_DER_LIG && s.B_MAT(x, static_cast<int>(r));
    };

    int x = s.W_PREM_COL;
    bool ink;
    do {
        ink = inked(x);
        ++x;
    } while (!(x >= s.W_DER_COL || ink));
    v.W_MG[line] = x;

    x = s.W_DER_COL;
    do {
        ink = inked(x);
        --x;
    } while (!(x <= s.W_PREM_COL || ink));
    v.W_MD[line] = x;
}

void P_ANALYSE_MARGES(VariableState& v, int count) {
    const int n = std::min(count, 20);
    if (n < 1) return;

    if (shareWithinDeviation(v.W_MG, n) >= 0.7) {
        v.C_MG = 0;
    } else {
        // Margin columns from the lowest line up: rising columns mean the margin narrows
        // down the page, falling columns that it widens.
        bool rising = true;
        bool falling = true;
        for (int i = 1; i <= n - 1; ++i) {
            if (v.W_MG[i + 1] < v.W_MG[i]) rising = false;
            if (v.W_MG[i + 1] > v.W_MG[i]) falling = false;
        }
        v.C_MG = rising ? 3 : falling ? 2 : 1;
    }

    v.B_MD = shareWithinDeviation(v.W_MD, n) >= 0.7;
}

}  // namespace scriptal
