#include "variables/segmentation.h"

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
    const double front = c * s.slopeRowsPerColumn + s.upperFrontAtColumn0;
    int y = static_cast<int>(front);
    // On a gentle slope the walk stays in column c all the way down: then it examines the
    // lines y .. (the last line above the base line at c), without a branch per cell.
    const double base = c * s.slopeRowsPerColumn + s.baseLineAtColumn0;
    const int64_t lastLine = std::max<int64_t>(y, static_cast<int64_t>(std::ceil(base)) - 1);
    const auto columnAt = [&](int64_t line) {
        return c + static_cast<int64_t>((c * s.slopeRowsPerColumn + s.upperFrontAtColumn0 -
                                         static_cast<double>(line)) *
                                        s.slopeRowsPerColumn);
    };
    if (std::fabs(base - front) < 4096 && columnAt(y) == c && columnAt(lastLine) == c) {
        if (c < s.firstInkColumn || c > s.lastInkColumn) return cs;
        const int64_t from = std::max<int64_t>(y, s.firstInkRow);
        const int64_t to = std::min<int64_t>(lastLine, s.lastInkRow);
        int64_t count = 0, sumY = 0;
        for (int64_t line = from; line <= to; ++line) {
            const int64_t ink = s.page(c, static_cast<int>(line)) ? 1 : 0;
            count += ink;
            sumY += ink * line;
        }
        cs.count = static_cast<int>(count);
        cs.sums = {count, count * c, sumY, count * c * c, sumY * c};
        return cs;
    }
    int x;
    do {
        x = c + static_cast<int>((c * s.slopeRowsPerColumn + s.upperFrontAtColumn0 - y) *
                                 s.slopeRowsPerColumn);
        if (x >= s.firstInkColumn && x <= s.lastInkColumn && y >= s.firstInkRow &&
            y <= s.lastInkRow && s.page(x, y)) {
            ++cs.count;
            cs.sums.add(x, y);
        }
        ++y;
    } while (!(y >= x * s.slopeRowsPerColumn + s.baseLineAtColumn0));
    return cs;
}

// Variable 10 at the end of a word of at least 7 letter segments: the forced breaks of each
// of its connected groups.
void classifyGroups(const SegmentationState& s, VariableTable& t) {
    const int groups = s.wordGroupCount;
    if (s.breaksPerGroup[1] == 1 && groups > 1) t.count(10, 3);
    if (groups > 1 && groups <= kMaxGroups && s.breaksPerGroup[groups] == 1) t.count(10, 3);
    const int last = groups < kMaxGroups ? groups : kMaxGroups;
    for (int k = 1; k <= last; ++k) {
        const int b = s.breaksPerGroup[k];
        if (b == 0) continue;
        ++t.measurementCount[10];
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
void endWord(SegmentationState& s, VariableTable& t) {
    s.wordEnded = true;
    if (s.wordLetterCount >= 7) classifyGroups(s, t);
    s.breaksPerGroup = {};
    s.wordGroupCount = 0;
    if (s.wordLetterCount != 0) {
        s.wordLetterLengthColumns = s.wordLetterLengthColumns / s.wordLetterCount;
        ++s.measuredWordCount;
        s.wordMeanLetterLengthSum += s.wordLetterLengthColumns;
        s.pageMeanLetterLengthColumns =
            static_cast<int>(s.wordMeanLetterLengthSum / s.measuredWordCount);
    }
    if (s.wordLetterLengthColumns != 0)
        t.count(20, classOfVariable20((s.whiteGapColumns * 100) / s.wordLetterLengthColumns));
    s.wordLetterLengthColumns = 0;
}

}  // namespace

SegmentEnd examineSegment(AnalysisState& s, VariableState& v, int firstColumn) {
    VariableTable& t = v.table;
    const int g = firstColumn;
    int r = 0;
    bool e = false;
    int c = g;
    bool found = false;
    int len = 0;  // steps taken outside white gaps
    FitSums fit;
    // Each step looks at columns c and c + 1, so the second of one step is the first of the
    // next: it is walked once and counted in the fit both times.
    CrossSection next = crossSection(s, c);

    do {
        if (!s.inWhiteGap) ++len;
        const CrossSection here = next.column == c ? next : crossSection(s, c);
        next = crossSection(s, c + 1);
        fit.add(here.sums);
        fit.add(next.sums);
        const int w1 = here.count;
        const int w2 = next.count;
        s.crossSectionInk[1] = w1;
        s.crossSectionInk[2] = w2;

        // A: forced break inside ink, on a sharp change of the cross-section or a stretch
        // longer than twice the page's mean letter length.
        if (w1 != 0 &&
            (static_cast<double>(std::abs(w2 - w1)) / w1 > 1.25 ||
             (s.pageMeanLetterLengthColumns > 0 && len > 2 * s.pageMeanLetterLengthColumns)) &&
            len > s.pageMeanLetterLengthColumns / 4.0) {
            len = 0;
            found = true;
            r = c;
            ++s.groupForcedBreaks;
        }
        // B: change between ink and white.
        if ((w1 == 0) != (w2 == 0)) {
            len = 0;
            found = true;
            r = c;
        }
        // C: end of a white gap; a third of the widest inner gap of the line ends a word.
        if (w1 == 0 && w2 != 0 && s.inWhiteGap) {
            if (s.whiteGapColumns >= v.widestCentreLineGapColumns / 3.0) endWord(s, t);
            s.inWhiteGap = false;
            s.whiteGapColumns = 0;
        }
        // D: start of a white gap closes a connected group.
        if (w1 != 0 && w2 == 0 && !s.inWhiteGap) {
            ++s.wordWhiteGapCount;
            s.inWhiteGap = true;
            s.whiteGapColumns = 0;
            ++s.wordGroupCount;
            if (s.wordGroupCount <= kMaxGroups)
                s.breaksPerGroup[s.wordGroupCount] = static_cast<uint8_t>(s.groupForcedBreaks);
            s.groupForcedBreaks = 0;
        }
        // E: inside a white gap.
        if (w1 == 0 && w2 == 0 && s.inWhiteGap) ++s.whiteGapColumns;

        ++c;
        if (c >= s.lastInkColumn) {
            s.wordEnded = true;
            e = true;
            r = c;
        }
    } while (!e && !found);

    // Letter length along the line, relative to the median zone (variable 16).
    if (v.medianZoneHeightRows != 0 && !s.wordEnded) {
        const double k = std::cos(std::atan(s.slopeRowsPerColumn));
        const int w = r - g + 1;
        ++s.wordLetterCount;
        s.wordLetterLengthColumns += static_cast<int>(w / k);
        t.count(16,
                classOfVariable16(static_cast<int64_t>(w * 100 / (v.medianZoneHeightRows * k))));
    }

    // Slant of the straight line fitted through the segment's ink, measured from the line.
    const int64_t den = fit.n * fit.sxx - fit.sx * fit.sx;
    const int64_t num = fit.n * fit.sxy - fit.sy * fit.sx;
    if (den != 0 && s.slantSampleCount < kMaxSlantSamples) {
        ++s.slantSampleCount;
        s.slantSamplesDegrees[s.slantSampleCount] = static_cast<int>(
            std::atan(static_cast<double>(num) / static_cast<double>(den)) * kDegreesPerRadian +
            90 - std::fabs(std::atan(s.slopeRowsPerColumn) * kDegreesPerRadian));
    }
    return {r, e};
}

}  // namespace scriptal
