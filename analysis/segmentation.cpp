#include "analysis/segmentation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace scriptal {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kMaxGroups = 20;  // groups of a word whose breaks are kept
constexpr int kMaxSlantSamples = 200;

// Least-squares sums over the ink cells (column x, line y) seen in one call.
struct FitSums {
    int64_t n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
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
// line, starting in column c: their number and their fit sums.
struct CrossSection {
    int column = 0;
    int count = 0;
    FitSums sums;
};

CrossSection crossSection(const AnalysisState& s, int c) {
    CrossSection cs;
    cs.column = c;
    const double front = c * s.D_AA + s.D_DD;
    int y = static_cast<int>(front);
    // On a gentle slope the walk stays in column c all the way down: then it examines the
    // lines y .. (the last line above the base line at c), without a branch per cell.
    const double base = c * s.D_AA + s.D_BB;
    const int64_t lastLine = std::max<int64_t>(y, static_cast<int64_t>(std::ceil(base)) - 1);
    const auto columnAt = [&](int64_t line) {
        return c + static_cast<int64_t>((c * s.D_AA + s.D_DD - static_cast<double>(line)) * s.D_AA);
    };
    if (std::fabs(base - front) < 4096 && columnAt(y) == c && columnAt(lastLine) == c) {
        if (c < s.W_PREM_COL || c > s.W_DER_COL) return cs;
        const int64_t from = std::max<int64_t>(y, s.W_PREM_LIG);
        const int64_t to = std::min<int64_t>(lastLine, s.W_DER_LIG);
        int64_t count = 0, sumY = 0;
        for (int64_t line = from; line <= to; ++line) {
            const int64_t ink = s.B_MAT(c, static_cast<int>(line)) ? 1 : 0;
            count += ink;
            sumY += ink * line;
        }
        cs.count = static_cast<int>(count);
        cs.sums = {count, count * c, sumY, count * c * c, sumY * c};
        return cs;
    }
    int x;
    do {
        x = c + static_cast<int>((c * s.D_AA + s.D_DD - y) * s.D_AA);
        if (x >= s.W_PREM_COL && x <= s.W_DER_COL && y >= s.W_PREM_LIG && y <= s.W_DER_LIG &&
            s.B_MAT(x, y)) {
            ++cs.count;
            cs.sums.add(x, y);
        }
        ++y;
    } while (!(y >= x * s.D_AA + s.D_BB));
    return cs;
}

// Variable 10 at the end of a word of at least 7 letter segments: the forced breaks of each
// of its connected groups.
void classifyGroups(const AnalysisState& s, VariableTable& t) {
    const int groups = s.W_GROUPE;
    if (s.C_GROUPE[1] == 1 && groups > 1) t.count(10, 3);
    if (groups > 1 && groups <= kMaxGroups && s.C_GROUPE[groups] == 1) t.count(10, 3);
    const int last = groups < kMaxGroups ? groups : kMaxGroups;
    for (int k = 1; k <= last; ++k) {
        const int b = s.C_GROUPE[k];
        if (b == 0) continue;
        ++t.W_NM[10];
        if (b == 1) {
            // A single break counts as class 1 only inside the word.
            if (k != 1 && k != groups) t.addClass(10, 1);
        } else if (b == 2) {
            t.addClass(10, 2);
        } else if (b <= 4) {
            t.addClass(10, 4);
        } else if (b == 5) {
            t.addClass(10, 5);
        } else if (b <= 7) {
            t.addClass(10, 6);
        } else {
            t.addClass(10, 7);
        }
    }
}

// A white gap wide enough to end the word: variables 10 and 20 of the word, and the page's
// mean letter length.
void endWord(AnalysisState& s, VariableTable& t) {
    s.B_MOT = true;
    if (s.W_NLM >= 7) classifyGroups(s, t);
    s.C_GROUPE = {};
    s.W_GROUPE = 0;
    if (s.W_NLM != 0) {
        s.W_MOY_L = s.W_MOY_L / s.W_NLM;
        ++s.W_NALL;
        s.L_SALL += s.W_MOY_L;
        s.W_ALL = static_cast<int>(s.L_SALL / s.W_NALL);
    }
    if (s.W_MOY_L != 0) t.count(20, classOfVariable20((s.W_BLANC * 100) / s.W_MOY_L));
    s.W_MOY_L = 0;
}

}  // namespace

void P_SEGMENTATION(AnalysisState& s, VariableState& v, int g, int& r, bool& e) {
    VariableTable& t = v.table;
    int c = g;
    bool found = false;
    int len = 0;  // steps taken outside white gaps
    FitSums fit;
    // Each step looks at columns c and c + 1, so the second of one step is the first of the
    // next: it is walked once and counted in the fit both times.
    CrossSection next = crossSection(s, c);

    do {
        if (!s.B_BLANC) ++len;
        const CrossSection here = next.column == c ? next : crossSection(s, c);
        next = crossSection(s, c + 1);
        fit.add(here.sums);
        fit.add(next.sums);
        const int w1 = here.count;
        const int w2 = next.count;
        s.W_V[1] = w1;
        s.W_V[2] = w2;

        // A: forced break inside ink, on a sharp change of the cross-section or a stretch
        // longer than twice the page's mean letter length.
        if (w1 != 0 &&
            (static_cast<double>(std::abs(w2 - w1)) / w1 > 1.25 ||
             (s.W_ALL > 0 && len > 2 * s.W_ALL)) &&
            len > s.W_ALL / 4.0) {
            len = 0;
            found = true;
            r = c;
            ++s.W_NLR;
        }
        // B: change between ink and white.
        if ((w1 == 0) != (w2 == 0)) {
            len = 0;
            found = true;
            r = c;
        }
        // C: end of a white gap; a third of the widest inner gap of the line ends a word.
        if (w1 == 0 && w2 != 0 && s.B_BLANC) {
            if (s.W_BLANC >= v.W_PGTB / 3.0) endWord(s, t);
            s.B_BLANC = false;
            s.W_BLANC = 0;
        }
        // D: start of a white gap closes a connected group.
        if (w1 != 0 && w2 == 0 && !s.B_BLANC) {
            ++s.W_BPM;
            s.B_BLANC = true;
            s.W_BLANC = 0;
            ++s.W_GROUPE;
            if (s.W_GROUPE <= kMaxGroups) s.C_GROUPE[s.W_GROUPE] = static_cast<uint8_t>(s.W_NLR);
            s.W_NLR = 0;
        }
        // E: inside a white gap.
        if (w1 == 0 && w2 == 0 && s.B_BLANC) ++s.W_BLANC;

        ++c;
        if (c >= s.W_DER_COL) {
            s.B_MOT = true;
            e = true;
            r = c;
        }
    } while (!e && !found);

    // Letter length along the line, relative to the median zone (variable 16).
    if (v.W_HZM != 0 && !s.B_MOT) {
        const double k = std::cos(std::atan(s.D_AA));
        const int w = r - g + 1;
        ++s.W_NLM;
        s.W_MOY_L += static_cast<int>(w / k);
        t.count(16, classOfVariable16(static_cast<int64_t>(w * 100 / (v.W_HZM * k))));
    }

    // Slant of the straight line fitted through the segment's ink, measured from the line.
    const int64_t den = fit.n * fit.sxx - fit.sx * fit.sx;
    const int64_t num = fit.n * fit.sxy - fit.sy * fit.sx;
    if (den != 0 && s.W_NANG < kMaxSlantSamples) {
        ++s.W_NANG;
        s.W_ANGLE[s.W_NANG] = static_cast<int>(
            std::atan(static_cast<double>(num) / static_cast<double>(den)) * kDegreesPerRadian +
            90 - std::fabs(std::atan(s.D_AA) * kDegreesPerRadian));
    }
}

}  // namespace scriptal
