// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/median_zone_and_strokes.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace scriptal {
namespace {

// The classes of variables 1 (a pair's mean length) and 2 (its likeness) of the values 0 ..
// 100 by a table, which a pair takes many thousand times a page: the bounds compared once.
constexpr std::array<int, 6> kMeanBounds = {5, 10, 20, 30, 40, 80};
constexpr std::array<int, 6> kLikenessBounds = {29, 39, 49, 59, 69, 89};
constexpr std::array<uint8_t, 101> classesUpTo100(const std::array<int, 6>& bounds) {
    std::array<uint8_t, 101> classes{};
    for (int v = 0; v <= 100; ++v)
        classes[static_cast<size_t>(v)] = static_cast<uint8_t>(risingThresholds(v, bounds));
    return classes;
}
constexpr std::array<uint8_t, 101> kMeanClasses = classesUpTo100(kMeanBounds);
constexpr std::array<uint8_t, 101> kLikenessClasses = classesUpTo100(kLikenessBounds);

// The ink runs of one phase, taken two by two for variables 1 and 2. The scan only notes each
// run start, with the length of the run before it; `classify` takes the pairs once the phase
// is over, in a loop of their own.
class RunPairs {
  public:
    RunPairs(VariableState& v, const PictureScale& scale)
        : vars_(v), cm_(scale.realHeightCm), px_(scale.heightPx) {
        previousLengths_.reserve(1024);
    }

    // Start k of an ink run, given the length (samples) of run k - 1 (of nothing for k = 1).
    void start(int previousRunLength) { previousLengths_.push_back(previousRunLength); }

    // From k = 2 on, start k records the length of run k - 1 (odd k into
    // runPairLengthsHundredthsMm(1), even k into runPairLengthsHundredthsMm(2)); from k = 4 on,
    // each even start classifies runs k - 2, k - 1.
    void classify() {
        auto& lengths = vars_.runPairLengthsHundredthsMm;
        const size_t starts = previousLengths_.size();
        vars_.table.reserveValues(kStrokeThickness, starts / 2);  // a pair from start 4 on
        vars_.table.reserveValues(kStrokeEvenness, starts / 2);
        for (size_t k = 2; k <= starts; ++k) {
            // Hundredths of a mm: (px * 1000) as an integer, then cm, then px.
            const int32_t length1000 = previousLengths_[k - 1] * 1000;
            const double length = length1000 * cm_ / px_;
            if (k % 2 != 0) {
                lengths[1] = length;
                continue;
            }
            lengths[2] = length;
            if (k >= 4) classifyPair(lengths[1], lengths[2]);
        }
    }

  private:
    void classifyPair(double a, double b) {
        const int64_t mean = truncateReal((a + b) * 0.5);
        if (mean > 90) return;  // too long a pair: neither variable 1 nor 2
        vars_.table.count(kStrokeThickness, mean >= 0 ? kMeanClasses[static_cast<size_t>(mean)]
                                                      : risingThresholds(mean, kMeanBounds));
        vars_.table.keep(kStrokeThickness, static_cast<double>(mean));
        const int64_t likeness = truncateReal(std::min(a, b) * 100 / std::max(a, b));
        vars_.table.addClass(kStrokeEvenness, likeness >= 0 && likeness <= 100
                                                  ? kLikenessClasses[static_cast<size_t>(likeness)]
                                                  : risingThresholds(likeness, kLikenessBounds));
        vars_.table.keep(kStrokeEvenness, static_cast<double>(likeness));
    }

    VariableState& vars_;
    const double cm_;
    const int px_;
    std::vector<int> previousLengths_;
};

bool inRange(int64_t value, int low, int high) {
    return value >= low && value <= high;
}

// What one slanted row of the band tells: its ink runs T and the runs S that follow a gap of
// 2 or 3 white samples.
struct RowRuns {
    int runs = 0;
    int shortGaps = 0;
};

// One slanted row, sample by sample (any row, also one that leaves the ink area).
RowRuns scanRowBySample(const AnalysisState& state, int64_t r, RunPairs& pairs, int& runLength) {
    RowRuns out;
    bool rowHasInk = false;
    bool previousInk = false;
    int whiteCount = 0;  // a gap of g white samples leaves g - 1
    for (int column = state.firstInkColumn; column <= state.lastInkColumn; ++column) {
        const int64_t y = truncateReal(column * state.slopeRowsPerColumn + static_cast<double>(r));
        if (!inRange(y, state.firstInkRow, state.lastInkRow)) continue;
        if (state.page(column, static_cast<int>(y))) {
            rowHasInk = true;
            if (!previousInk) {
                if (whiteCount == 1 || whiteCount == 2) ++out.shortGaps;
                whiteCount = 0;
                ++out.runs;
                pairs.start(runLength);
                runLength = 0;
            }
            previousInk = true;
            ++runLength;
        } else {
            if (!previousInk && rowHasInk) ++whiteCount;
            previousInk = false;
        }
    }
    return out;
}

// The samples of a row as bits, bit i for column firstInkColumn + i.
constexpr int kMaxRowSamples = BitMatrix::kColumns;
using RowBits = BitMatrix::Row;

// The same row, stretch by stretch. The slanted row never turns back, so the samples inside the ink
// area, which the walk takes, are one interval of columns, and the samples it skips lie before
// and after it: the same counts and the same run lengths as the sample walk, with one step per
// stretch.
SCRIPTAL_INSIDE_COPIES
bool scanRowByStretch(const AnalysisState& state, int64_t r, RunPairs& pairs, int& runLength,
                      std::optional<SlantedRowPattern>& pattern, RowRuns& out) {
    const int width = state.lastInkColumn - state.firstInkColumn + 1;
    if (width <= 0 || width > kMaxRowSamples) return false;
    if (state.firstInkColumn < 0) return false;
    const auto rowAt = [&](int column) {
        return truncateReal(column * state.slopeRowsPerColumn + static_cast<double>(r));
    };
    // -1 above the ink area, 0 inside, 1 below it.
    const auto side = [&](int column) {
        const int64_t y = rowAt(column);
        return y < state.firstInkRow ? -1 : y > state.lastInkRow ? 1 : 0;
    };
    out = RowRuns{};
    RowBits bits;
    int n = width;
    if (side(state.firstInkColumn) == 0 && side(state.lastInkColumn) == 0) {
        // The whole row: the band's rows share one pattern.
        if (!pattern)
            pattern.emplace(state.firstInkColumn, n, state.slopeRowsPerColumn,
                            static_cast<double>(r));
        pattern->sample(state.page, static_cast<double>(r), bits);
    } else {
        int from = state.firstInkColumn;
        if (side(from) != 0) from = lastOfStretch(from, state.lastInkColumn, side) + 1;
        if (from > state.lastInkColumn || side(from) != 0) return true;  // no sample inside
        n = lastOfStretch(from, state.lastInkColumn, side) - from + 1;
        state.page.sampleRow(from, n, state.slopeRowsPerColumn, static_cast<double>(r), bits);
    }
    // The runs from the changes between samples, word by word: a run after a gap of 2 or 3
    // white samples counts in S. The bits past the last sample are white, so the word of
    // sample n holds the end of a run that reaches the last sample.
    uint64_t carry = 0;  // the last sample of the word before
    int runStart = 0, previousEnd = 0;
    for (int w = 0; w <= n >> 6; ++w) {
        const uint64_t ink = bits[static_cast<size_t>(w)];
        uint64_t changes = ink ^ ((ink << 1) | carry);
        carry = ink >> 63;
        for (; changes != 0; changes &= changes - 1) {
            const int at = std::countr_zero(changes);
            const int sample = (w << 6) + at;
            if ((ink >> at) & 1) {
                if (out.runs != 0 && (sample - previousEnd == 2 || sample - previousEnd == 3))
                    ++out.shortGaps;
                ++out.runs;
                pairs.start(runLength);
                runStart = sample;
            } else {
                runLength = sample - runStart;
                previousEnd = sample;
            }
        }
    }
    return true;
}

// The cells (column, first .. last) of the column phase: each ink run that follows white
// starts a run pair, and the run lengths go on across the stretches of one walk.
SCRIPTAL_INSIDE_COPIES
void walkColumnStretch(const BitMatrix& page, int column, int64_t first, int64_t last,
                       RunPairs& pairs, int& runLength, bool& previousInk) {
    for (int64_t y = first; y <= last;) {
        // Lines outside the matrix are white.
        if (y < 0 || y > BitMatrix::kRows) {
            if (y < 0) {
                y = std::min<int64_t>(last, -1) + 1;
            } else {
                y = last + 1;
            }
            previousInk = false;
            continue;
        }
        const int from = static_cast<int>(y);
        const int to =
            static_cast<int>(std::min<int64_t>(last, std::min(from + 63, BitMatrix::kRows)));
        const int n = to - from + 1;
        uint64_t cells;
        page.columnBits(column, from, to, &cells);
        for (int pos = 0; pos < n;) {
            const uint64_t rest = cells >> pos;
            if ((rest & 1) == 0) {
                // White up to the next ink cell or the end of the word.
                previousInk = false;
                pos = rest == 0 ? n : pos + std::countr_zero(rest);
                continue;
            }
            const int length = std::min(n - pos, std::countr_one(rest));
            if (!previousInk) {
                pairs.start(runLength);
                runLength = 0;
            }
            previousInk = true;
            runLength += length;
            pos += length;
        }
        y = to + 1;
    }
}

// The column phase's walks: at row y each is shiftAt(y) columns off its column, the same for
// every column, and that shift never turns back as y grows (its float steps all round one
// way). The shifts of rows first .. last are worked out once, with where each stretch of one
// shift ends.
class ColumnWalkShifts {
  public:
    template <class ShiftAt>
    ColumnWalkShifts(int64_t first, int64_t last, const ShiftAt& shiftAt) : first_(first) {
        if (last < first) return;
        const auto rows = static_cast<size_t>(last - first + 1);
        shifts_.resize(rows);
        lastRows_.resize(rows);
        for (size_t i = 0; i < rows; ++i) shifts_[i] = shiftAt(first + static_cast<int64_t>(i));
        lastRows_[rows - 1] = last;
        for (size_t i = rows - 1; i-- > 0;)
            lastRows_[i] =
                shifts_[i + 1] == shifts_[i] ? lastRows_[i + 1] : first + static_cast<int64_t>(i);
    }

    struct Stretch {
        int64_t shiftColumns;
        int64_t lastRow;  // the last row of the stretch of that shift
    };
    // Row y within first .. last.
    Stretch stretchAt(int64_t y) const {
        const auto i = static_cast<size_t>(y - first_);
        return {shifts_[i], lastRows_[i]};
    }

  private:
    int64_t first_;
    std::vector<int64_t> shifts_, lastRows_;
};

}  // namespace

SCRIPTAL_PER_PROCESSOR
void scanMedianZoneAndStrokes(const AnalysisState& state, VariableState& vars,
                              const PictureScale& scale, AnalysisFeedback& feedback) {
    vars.medianZoneHeightRows = 0;
    vars.medianZoneOffsetRows = 0;
    const int64_t top = truncateReal(state.upperFrontAtColumn0);
    const int64_t bottom = truncateReal(state.baseLineAtColumn0);
    const double denseRuns = 0.6 * state.lineMostInkRuns;

    // Row phase: every slanted row of the band, left to right.
    int runLength = 0;
    int denseRows = 0;
    int64_t offsetSum = 0;  // 1-based offsets of the dense rows below the top row
    int column = state.firstInkColumn;
    RunPairs rowPairs(vars, scale);
    std::optional<SlantedRowPattern> pattern;  // taken from the first row walked by stretches
    for (int64_t r = top; r <= bottom; ++r) {
        RowRuns row;
        if (!scanRowByStretch(state, r, rowPairs, runLength, pattern, row))
            row = scanRowBySample(state, r, rowPairs, runLength);
        const int runs = row.runs;
        const int shortGaps = row.shortGaps;
        // A dense row crosses at least 0.6 of the most runs one probe of the line met.
        if (runs > 0 && runs >= denseRuns) {
            offsetSum += r - top + 1;
            ++denseRows;
        }
        if (runs != 0) {
            vars.table.count(kStrokeCloseness, descendingBands14(runs - shortGaps, runs));
            vars.table.keep(kStrokeCloseness, 100.0 * (runs - shortGaps) / runs);
        }
    }
    rowPairs.classify();
    vars.medianZoneHeightRows = denseRows;
    if (denseRows != 0) vars.medianZoneOffsetRows = static_cast<int>(offsetSum / denseRows);

    feedback.selectColour(kMedianZoneLineColour);
    const auto centreRow = [&](int c) {
        return static_cast<int>(truncateReal(c * state.slopeRowsPerColumn +
                                             state.upperFrontAtColumn0 +
                                             vars.medianZoneOffsetRows)) -
               1;
    };
    feedback.line(state.firstInkColumn - 1, centreRow(state.firstInkColumn),
                  state.lastInkColumn - 1, centreRow(state.lastInkColumn));
    feedback.selectColour(kRestingColour);

    // Column phase: down every second column, shifted across the slope; pairing afresh.
    runLength = 0;
    RunPairs columnPairs(vars, scale);
    const double across = state.slopeRowsPerColumn * state.slopeRowsPerColumn + 1;
    // Rows outside firstInkRow .. lastInkRow change nothing: the walks skip them.
    const auto firstRowOf = [&](int c) {
        return std::max<int64_t>(
            truncateReal(c * state.slopeRowsPerColumn + state.upperFrontAtColumn0),
            state.firstInkRow);
    };
    const auto lastRowOf = [&](int c) {
        return std::min<int64_t>(
            truncateReal(c * state.slopeRowsPerColumn + state.baseLineAtColumn0) - 1,
            state.lastInkRow);
    };
    const int lastWalked =
        state.lastInkColumn < state.firstInkColumn
            ? state.firstInkColumn
            : state.lastInkColumn - (state.lastInkColumn - state.firstInkColumn) % 2;
    const ColumnWalkShifts shifts(
        std::min(firstRowOf(state.firstInkColumn), firstRowOf(lastWalked)),
        std::max(lastRowOf(state.firstInkColumn), lastRowOf(lastWalked)), [&](int64_t y) {
            return truncateReal((state.upperFrontAtColumn0 - static_cast<double>(y)) *
                                state.slopeRowsPerColumn / across);
        });
    for (column = state.firstInkColumn; column <= state.lastInkColumn; column += 2) {
        bool previousInk = false;
        const int64_t yLast = lastRowOf(column);
        // The walk's column moves monotonically with the row: it is taken as stretches of
        // one column each, a column word at a time.
        for (int64_t y = firstRowOf(column); y <= yLast;) {
            const ColumnWalkShifts::Stretch stretch = shifts.stretchAt(y);
            const int64_t x = column + stretch.shiftColumns;
            const int64_t last = std::min(stretch.lastRow, yLast);
            if (inRange(x, state.firstInkColumn, state.lastInkColumn))
                walkColumnStretch(state.page, static_cast<int>(x), y, last, columnPairs, runLength,
                                  previousInk);
            y = last + 1;
        }
    }
    columnPairs.classify();
    vars.medianZoneScanColumn = column;

    vars.table.measurementCount[kStrokeEvenness] = vars.table.measurementCount[kStrokeThickness];
}

}  // namespace scriptal
