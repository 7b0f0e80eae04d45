// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/median_zone_and_strokes.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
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

// What one walk of the band tells: its ink runs T and the runs S that follow a gap of 2 or 3
// white samples.
struct WalkCounts {
    int runs = 0;
    int shortGaps = 0;
};

// A walk's samples as bits: a slanted row's (at most 640) or a column walk's (at most 481).
constexpr int kMaxWalkWords = BitMatrix::kWords;
constexpr int kMaxWalkRuns = kMaxWalkWords * 32;  // the sample after the last run is white

// The ink runs of one phase, taken two by two for variables 1 and 2. The scan only notes each
// run start, with the length of the run before it; `classify` takes the pairs once the phase
// is over, in a loop of their own.
class RunPairs {
  public:
    // `room` holds the lengths; what it held before is left behind.
    RunPairs(VariableState& v, const PictureScale& scale, MedianZoneRoom& room)
        : vars_(v),
          cm_(scale.realHeightCm),
          px_(scale.heightPx),
          lengths_(room.runLengths),
          capacity_(room.runLengthCapacity) {
        reserve(1024);
    }

    // Start k of an ink run, given the length (samples) of run k - 1 (of nothing for k = 1).
    void start(int previousRunLength) {
        if (size_ == capacity_) reserve(2 * capacity_);
        lengths_[size_++] = previousRunLength;
    }

    // The starts of the ink runs of a string of samples, bit i of words[i >> 6] for sample i
    // (count words, at most kMaxWalkWords; the bits past the string white), as `start` takes
    // them one by one: `runLength` is the length of the run before the first and becomes that
    // of the last. Gives the runs and those that follow a gap of 2 or 3 white samples.
    template <bool kShortGaps>
    SCRIPTAL_INSIDE_COPIES WalkCounts startRuns(const uint64_t* words, int count, int& runLength) {
        if (size_ + kMaxWalkRuns + 1 > capacity_) reserve(2 * capacity_ + kMaxWalkRuns + 1);
        // Run k's length goes one place after the length it starts with: minus its first
        // sample, plus its end (the white sample after it).
        int* const lengths = lengths_.get() + size_ + 1;
        int starts = 0, ends = 0, shortGaps = 0;
        uint64_t carry = 0;                      // the last sample of the word before
        uint64_t endsBefore = 0, inkBefore = 0;  // of the word before
        for (int w = 0; w < count; ++w) {
            const uint64_t ink = words[w];
            if ((ink | carry) == 0) {  // white, and no run ends here: many between words
                if constexpr (kShortGaps) endsBefore = inkBefore = 0;
                continue;
            }
            const uint64_t before = (ink << 1) | carry;  // each sample's left neighbour
            carry = ink >> 63;
            const uint64_t first = ink & ~before, end = before & ~ink;
            const int at = w << 6;
            for (uint64_t m = first; m != 0; m &= m - 1)
                lengths[starts++] = -(at + std::countr_zero(m));
            for (uint64_t m = end; m != 0; m &= m - 1) lengths[ends++] += at + std::countr_zero(m);
            if constexpr (kShortGaps) {
                // A run after 2 white samples starts 2 after an end; after 3, 3 after an end
                // with white 2 before it (ink there would end a run 1 before).
                const uint64_t end2 = (end << 2) | (endsBefore >> 62);
                const uint64_t end3 = (end << 3) | (endsBefore >> 61);
                const uint64_t ink2 = (ink << 2) | (inkBefore >> 62);
                shortGaps += std::popcount(first & (end2 | (end3 & ~ink2)));
                endsBefore = end;
                inkBefore = ink;
            }
        }
        if (carry != 0) lengths[ends] += count << 6;
        if (starts != 0) {
            lengths[-1] = runLength;
            runLength = lengths[starts - 1];
            size_ += static_cast<size_t>(starts);
        }
        return {starts, shortGaps};
    }
    // The same for a string of at most 63 samples, the bits of one word: each run ends in it.
    SCRIPTAL_INSIDE_COPIES void startRunsOfWord(uint64_t ink, int& runLength) {
        if (size_ + 33 > capacity_) reserve(2 * capacity_ + 33);
        int* const lengths = lengths_.get() + size_ + 1;
        int starts = 0;
        for (uint64_t first = ink & ~(ink << 1), end = (ink << 1) & ~ink; first != 0;
             first &= first - 1, end &= end - 1)
            lengths[starts++] = std::countr_zero(end) - std::countr_zero(first);
        if (starts != 0) {
            lengths[-1] = runLength;
            runLength = lengths[starts - 1];
            size_ += static_cast<size_t>(starts);
        }
    }

    // From k = 2 on, start k records the length of run k - 1 (odd k into
    // runPairLengthsHundredthsMm(1), even k into runPairLengthsHundredthsMm(2)); from k = 4 on,
    // each even start classifies runs k - 2, k - 1.
    void classify() {
        const size_t starts = size_;
        auto& lengths = vars_.runPairLengthsHundredthsMm;
        if (starts >= 2) lengths[2] = hundredthsMm(starts % 2 == 0 ? starts : starts - 1);
        if (starts >= 3) lengths[1] = hundredthsMm(starts % 2 != 0 ? starts : starts - 1);
        // Runs of 1 to 2^20 samples on such a scale give lengths above 0 and below 2^50: every
        // mean and likeness truncates as a plain integer (likeness 0 .. 100).
        const bool positive = cm_ >= 1e-3 && cm_ < 1e6 && px_ > 0;
        // The values kept or not, a loop of its own each: no test of that per pair.
        if (vars_.table.keepsValues) {
            vars_.table.reserveValues(kStrokeThickness, starts / 2);  // a pair from start 4 on
            vars_.table.reserveValues(kStrokeEvenness, starts / 2);
            positive ? classifyPairs<true, true>(starts) : classifyPairs<true, false>(starts);
        } else {
            positive ? classifyPairs<false, true>(starts) : classifyPairs<false, false>(starts);
        }
    }

    // The lengths of the runs started so far but the last, in order.
    std::vector<int> lengthsBeforeLast() const {
        if (size_ < 2) return {};
        return {lengths_.get() + 1, lengths_.get() + size_};
    }

  private:
    // The length that start k records, 1/100 mm: (px * 1000) as an integer, then cm, then px.
    double hundredthsMm(size_t k) const {
        const int32_t length1000 = lengths_[k - 1] * 1000;
        return length1000 * cm_ / px_;
    }
    // kPositive: every length above 0 and below 2^50 (so a mean from 0 up, a likeness 0 .. 100).
    template <bool kKeep, bool kPositive>
    void classifyPairs(size_t starts) {
        VariableTable& table = vars_.table;
        const auto truncated = [](double x) {
            return kPositive ? static_cast<int64_t>(x) : truncateReal(x);
        };
        int32_t counted = 0;  // pairs short enough
        for (size_t k = 4; k <= starts; k += 2) {
            const double a = hundredthsMm(k - 1), b = hundredthsMm(k);
            const int64_t mean = truncated((a + b) * 0.5);
            if (mean > 90) continue;  // too long a pair: neither variable 1 nor 2
            ++counted;
            table.addClass(kStrokeThickness, kPositive || mean >= 0
                                                 ? kMeanClasses[static_cast<size_t>(mean)]
                                                 : risingThresholds(mean, kMeanBounds));
            const int64_t likeness = truncated(std::min(a, b) * 100 / std::max(a, b));
            table.addClass(kStrokeEvenness, kPositive || (likeness >= 0 && likeness <= 100)
                                                ? kLikenessClasses[static_cast<size_t>(likeness)]
                                                : risingThresholds(likeness, kLikenessBounds));
            if constexpr (kKeep) {
                table.keep(kStrokeThickness, static_cast<double>(mean));
                table.keep(kStrokeEvenness, static_cast<double>(likeness));
            }
        }
        table.measurementCount[kStrokeThickness] += counted;
    }
    void reserve(size_t capacity) {
        if (capacity_ >= capacity) return;
        auto grown = std::make_unique_for_overwrite<int[]>(capacity);
        std::copy_n(lengths_.get(), size_, grown.get());
        lengths_ = std::move(grown);
        capacity_ = capacity;
    }

    VariableState& vars_;
    const double cm_;
    const int px_;
    std::unique_ptr<int[]>& lengths_;  // entry k: the length start k records
    size_t& capacity_;
    size_t size_ = 0;
};

bool inRange(int64_t value, int low, int high) {
    return value >= low && value <= high;
}

// One slanted row, sample by sample (any row, also one that leaves the ink area).
WalkCounts scanRowBySample(const AnalysisState& state, int64_t r, RunPairs& pairs, int& runLength) {
    WalkCounts out;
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
                      std::optional<SlantedRowPattern>& pattern, WalkCounts& out) {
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
    out = WalkCounts{};
    RowBits bits;
    int n = width;
    if (side(state.firstInkColumn) == 0 && side(state.lastInkColumn) == 0) {
        // The whole row: the band's rows share one pattern.
        if (!pattern)
            pattern.emplace(state.firstInkColumn, n, state.slopeRowsPerColumn,
                            static_cast<double>(r));
        SlantedRowPattern::Gathered cells;
        if (pattern->gather(state.page, static_cast<double>(r), cells)) {
            // The samples where the matrix's row words hold them, the other bits white: the
            // same runs, lengths and gaps.
            const int w = state.firstInkColumn >> 6;
            out = pairs.startRuns<true>(cells.data() + w, ((state.firstInkColumn + n) >> 6) - w + 1,
                                        runLength);
            return true;
        }
        state.page.sampleRow(state.firstInkColumn, n, state.slopeRowsPerColumn,
                             static_cast<double>(r), bits);
    } else {
        int from = state.firstInkColumn;
        if (side(from) != 0) from = lastOfStretch(from, state.lastInkColumn, side) + 1;
        if (from > state.lastInkColumn || side(from) != 0) return true;  // no sample inside
        n = lastOfStretch(from, state.lastInkColumn, side) - from + 1;
        state.page.sampleRow(from, n, state.slopeRowsPerColumn, static_cast<double>(r), bits);
    }
    // The bits past the last sample are white, so the word of sample n holds the end of a run
    // that reaches the last sample.
    out = pairs.startRuns<true>(bits.data(), (n >> 6) + 1, runLength);
    return true;
}

// The column phase's walks: at row y each is shiftAt(y) columns off its column, the same for
// every column, and that shift never turns back as y grows (its float steps all round one
// way). The shifts of rows first .. last are worked out once, with where each stretch of one
// shift ends.
class ColumnWalkShifts {
  public:
    // The shifts go into `shifts` and `lastRows`, whose earlier contents are left behind.
    template <class ShiftAt>
    ColumnWalkShifts(int64_t first, int64_t last, const ShiftAt& shiftAt,
                     std::vector<int64_t>& shifts, std::vector<int64_t>& lastRows)
        : first_(first), shifts_(shifts), lastRows_(lastRows) {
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
    std::vector<int64_t>&shifts_, &lastRows_;
};

// The rows of the column phase's walk down `column`: rows outside firstInkRow .. lastInkRow
// change nothing, the walks skip them.
int64_t firstRowOfWalk(const AnalysisState& state, int column) {
    return std::max<int64_t>(
        truncateReal(column * state.slopeRowsPerColumn + state.upperFrontAtColumn0),
        state.firstInkRow);
}
int64_t lastRowOfWalk(const AnalysisState& state, int column) {
    return std::min<int64_t>(
        truncateReal(column * state.slopeRowsPerColumn + state.baseLineAtColumn0) - 1,
        state.lastInkRow);
}

// Across the slope: a walk's shift at row y is trunc((upper front - y) * slope / (slope² + 1)).
ColumnWalkShifts shiftsOfWalks(const AnalysisState& state, int64_t first, int64_t last,
                               MedianZoneRoom& room) {
    const double across = state.slopeRowsPerColumn * state.slopeRowsPerColumn + 1;
    return ColumnWalkShifts(
        first, last,
        [&](int64_t y) {
            return truncateReal((state.upperFrontAtColumn0 - static_cast<double>(y)) *
                                state.slopeRowsPerColumn / across);
        },
        room.walkShifts, room.walkLastRows);
}

// The walk down `column` (shifted by `shifts`, which hold its rows): its ink runs start run
// pairs, their lengths going on across its stretches. The walk's column moves monotonically
// with the row: it is taken as stretches of one column each, a column word at a time, as one
// string of samples in `walk`, the stretches outside the ink columns left out. Its rows
// outside the matrix are white and come before or after all of those inside, so they end no
// run: they are left out too.
SCRIPTAL_INSIDE_COPIES
WalkCounts walkColumn(const AnalysisState& state, const ColumnWalkShifts& shifts, int column,
                      std::array<uint64_t, kMaxWalkWords + 1>& walk, RunPairs& pairs,
                      int& runLength) {
    const int64_t first = firstRowOfWalk(state, column), last = lastRowOfWalk(state, column);
    if (first > last) return {};
    const ColumnWalkShifts::Stretch stretch = shifts.stretchAt(first);
    if (stretch.lastRow >= last && first >= 0 && last <= BitMatrix::kRows && last - first < 63) {
        // Most walks: one stretch inside the matrix, one word whose top bit stays white.
        const int64_t x = column + stretch.shiftColumns;
        // Columns outside the matrix are white.
        const uint64_t cells =
            inRange(x, state.firstInkColumn, state.lastInkColumn) &&
                    inRange(x, 0, BitMatrix::kColumns)
                ? state.page.columnSpan(static_cast<int>(x), static_cast<int>(first),
                                        static_cast<int>(last - first + 1))
                : 0;
        pairs.startRunsOfWord(cells, runLength);
        return {std::popcount(cells & ~(cells << 1)), 0};
    }
    walk[0] = 0;  // each word is set as the string reaches it
    int n = 0;
    for (int64_t y = first; y <= last;) {
        const ColumnWalkShifts::Stretch at = shifts.stretchAt(y);
        const int64_t x = column + at.shiftColumns;
        const int64_t stretchEnd = std::min(at.lastRow, last);
        if (inRange(x, state.firstInkColumn, state.lastInkColumn)) {
            const int to = static_cast<int>(std::min<int64_t>(stretchEnd, BitMatrix::kRows));
            for (int from = static_cast<int>(std::max<int64_t>(y, 0)); from <= to; from += 64) {
                const int end = std::min(from + 63, to);
                // Columns outside the matrix are white.
                const uint64_t cells =
                    inRange(x, 0, BitMatrix::kColumns)
                        ? state.page.columnSpan(static_cast<int>(x), from, end - from + 1)
                        : 0;
                // (c >> 1) >> (63 - b) is c >> (64 - b), and 0 for b = 0.
                const int w = n >> 6, b = n & 63;
                walk[static_cast<size_t>(w)] |= cells << b;
                walk[static_cast<size_t>(w) + 1] = (cells >> 1) >> (63 - b);
                n += end - from + 1;
            }
        }
        y = stretchEnd + 1;
    }
    return pairs.startRuns<false>(walk.data(), (n >> 6) + 1, runLength);
}

}  // namespace

SCRIPTAL_PER_PROCESSOR
void scanMedianZoneAndStrokes(const AnalysisState& state, VariableState& vars,
                              const PictureScale& scale, AnalysisFeedback& feedback,
                              MedianZoneRoom& room) {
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
    RunPairs rowPairs(vars, scale, room);
    std::optional<SlantedRowPattern> pattern;  // taken from the first row walked by stretches
    for (int64_t r = top; r <= bottom; ++r) {
        WalkCounts row;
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
    RunPairs columnPairs(vars, scale, room);
    const int lastWalked =
        state.lastInkColumn < state.firstInkColumn
            ? state.firstInkColumn
            : state.lastInkColumn - (state.lastInkColumn - state.firstInkColumn) % 2;
    const ColumnWalkShifts shifts = shiftsOfWalks(
        state,
        std::min(firstRowOfWalk(state, state.firstInkColumn), firstRowOfWalk(state, lastWalked)),
        std::max(lastRowOfWalk(state, state.firstInkColumn), lastRowOfWalk(state, lastWalked)),
        room);
    std::array<uint64_t, kMaxWalkWords + 1> walk;
    for (column = state.firstInkColumn; column <= state.lastInkColumn; column += 2)
        walkColumn(state, shifts, column, walk, columnPairs, runLength);
    columnPairs.classify();
    vars.medianZoneScanColumn = column;

    vars.table.measurementCount[kStrokeEvenness] = vars.table.measurementCount[kStrokeThickness];
}

namespace {

WalkRuns runsOf(const RunPairs& pairs, const WalkCounts& counts, int runLength) {
    WalkRuns out{pairs.lengthsBeforeLast(), counts.shortGaps};
    if (counts.runs != 0) out.lengths.push_back(runLength);
    return out;
}

}  // namespace

WalkRuns slantedRowRuns(const AnalysisState& state, int64_t r) {
    VariableState vars;
    MedianZoneRoom room;
    RunPairs pairs(vars, {}, room);
    int runLength = 0;
    std::optional<SlantedRowPattern> pattern;
    WalkCounts counts;
    if (!scanRowByStretch(state, r, pairs, runLength, pattern, counts))
        counts = scanRowBySample(state, r, pairs, runLength);
    return runsOf(pairs, counts, runLength);
}

WalkRuns columnWalkRuns(const AnalysisState& state, int column) {
    VariableState vars;
    MedianZoneRoom room;
    RunPairs pairs(vars, {}, room);
    int runLength = 0;
    const ColumnWalkShifts shifts =
        shiftsOfWalks(state, firstRowOfWalk(state, column), lastRowOfWalk(state, column), room);
    std::array<uint64_t, kMaxWalkWords + 1> walk;
    const WalkCounts counts = walkColumn(state, shifts, column, walk, pairs, runLength);
    return runsOf(pairs, counts, runLength);
}

}  // namespace scriptal
