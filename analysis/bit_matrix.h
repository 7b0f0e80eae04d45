// SPDX-License-Identifier: GPL-3.0-or-later
// The pixel matrix: columns 0..640 by rows 0..480, one bit a cell, true for ink. Cells
// are addressed by 1-based picture coordinates: cell (c, r) is pixel (c - 1, r - 1), and
// column 0 and row 0 stay white. The matrix is kept twice, by rows and by columns, so that
// both a walk along a row and a walk down a column read whole words. Its cells (92 KB) live on
// the heap from the first ink set on: a matrix without ink costs nothing to make and a move
// takes no copy.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/processor_copies.h"

namespace scriptal {

// The last i of from .. limit with valueAt(i) == valueAt(from), for a valueAt that never turns
// back (monotonic in i): gallops, then halves. `from` at most `limit`.
template <class Index, class ValueAt>
SCRIPTAL_INSIDE_COPIES Index lastOfStretch(Index from, Index limit, const ValueAt& valueAt) {
    const auto value = valueAt(from);
    Index last = from, step = 1;
    while (last + step <= limit && valueAt(last + step) == value) {
        last += step;
        step *= 2;
    }
    for (Index hi = (last + step <= limit ? last + step : limit + 1) - 1; last < hi;) {
        const Index mid = last + (hi - last + 1) / 2;
        if (valueAt(mid) == value)
            last = mid;
        else
            hi = mid - 1;
    }
    return last;
}

// The same, first trying `estimate`, a real guess of that last i (NaN or out of range
// allowed): each guess is checked, so a wrong one costs time, never the result. A right guess,
// or one off by one, takes two or three values instead of the gallop's dozen.
template <class Index, class ValueAt>
SCRIPTAL_INSIDE_COPIES Index lastOfStretch(Index from, Index limit, double estimate,
                                           const ValueAt& valueAt) {
    if (!(estimate > static_cast<double>(from))) estimate = static_cast<double>(from);
    if (!(estimate < static_cast<double>(limit))) estimate = static_cast<double>(limit);
    const Index guess = static_cast<Index>(estimate);
    const auto value = valueAt(from);
    if (guess > from && valueAt(guess) != value) {
        if (valueAt(guess - 1) == value) return guess - 1;
        return lastOfStretch(from, guess - 1, valueAt);
    }
    if (guess == limit || valueAt(guess + 1) != value) return guess;
    if (guess + 1 == limit || valueAt(guess + 2) != value) return guess + 1;
    return lastOfStretch(guess + 2, limit, valueAt);
}

// How many steps after the first a truncated linear value trunc(start + step * k) keeps the
// value v it has at k = 0, as a real estimate to be truncated (exact but for a landing on a
// whole value, and huge for a step of 0). Truncation keeps v on [v, v + 1) above 0, on
// (v - 1, v] below 0, and on (-1, 1) for 0.
inline double stepsOnSameInteger(double start, double step) {
    if (!(std::fabs(start) < 0x1p52)) return 0;
    const double v = static_cast<double>(static_cast<int64_t>(start));
    if (step > 0) return ((v >= 0 ? v + 1 : v) - start) / step;
    if (step < 0) return ((v > 0 ? v : v - 1) - start) / step;
    return HUGE_VAL;
}

// Of the indices first .. last, the stretch where low <= valueAt(i) <= high, for a valueAt
// that never turns back (never falls when `rising`, never rises otherwise): the values below
// `low` lie at one end, those above `high` at the other. Gives {start, end}, start > end when
// no index is inside. The values must be comparable (no NaN).
template <class Value, class ValueAt>
SCRIPTAL_INSIDE_COPIES std::pair<int, int> stretchWithin(int first, int last, Value low, Value high,
                                                         bool rising, const ValueAt& valueAt) {
    const auto inside = [&](int i) {
        const Value v = valueAt(i);
        return low <= v && v <= high;
    };
    if (first > last || (inside(first) && inside(last))) return {first, last};
    // The first index of lo .. hi where `holds` fails, hi + 1 when it never does, for a
    // `holds` true on a leading part of lo .. hi.
    const auto firstFailing = [](int lo, int hi, const auto& holds) {
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (holds(mid))
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return lo;
    };
    if (rising)
        return {firstFailing(first, last, [&](int i) { return valueAt(i) < low; }),
                firstFailing(first, last, [&](int i) { return valueAt(i) <= high; }) - 1};
    return {firstFailing(first, last, [&](int i) { return valueAt(i) > high; }),
            firstFailing(first, last, [&](int i) { return valueAt(i) >= low; }) - 1};
}

class BitMatrix {
  public:
    static constexpr int kColumns = 640;  // last column
    static constexpr int kRows = 480;     // last row

    BitMatrix() = default;
    BitMatrix(const BitMatrix& other)
        : owned_(other.owned_ ? std::make_unique<Cells>(*other.owned_) : nullptr) {
        if (owned_) cells_ = owned_.get();
    }
    BitMatrix(BitMatrix&& other) noexcept : owned_(std::move(other.owned_)) {
        if (owned_) cells_ = owned_.get();
        other.cells_ = &kBlankCells;
    }
    BitMatrix& operator=(const BitMatrix& other) {
        if (this != &other) *this = BitMatrix(other);
        return *this;
    }
    BitMatrix& operator=(BitMatrix&& other) noexcept {
        owned_ = std::move(other.owned_);
        cells_ = owned_ ? owned_.get() : &kBlankCells;
        other.cells_ = &kBlankCells;
        return *this;
    }
    ~BitMatrix() = default;

    // A cell outside the matrix reads as white.
    bool operator()(int column, int row) const {
        if (static_cast<unsigned>(column) > kColumns || static_cast<unsigned>(row) > kRows)
            return false;
        return (cells_->rows[row][column >> 6] >> (column & 63)) & 1u;
    }
    void set(int column, int row) {
        Cells& cells = owned();
        cells.rows[row][column >> 6] |= uint64_t{1} << (column & 63);
        cells.columns[column][row >> 6] |= uint64_t{1} << (row & 63);
    }
    void reset(int column, int row) {
        if (!owned_) return;  // white already
        owned_->rows[row][column >> 6] &= ~(uint64_t{1} << (column & 63));
        owned_->columns[column][row >> 6] &= ~(uint64_t{1} << (row & 63));
    }
    // Clearing a matrix that holds no ink yet (a new one) costs nothing.
    void clear() {
        owned_.reset();
        cells_ = &kBlankCells;
    }
    // Sets the cells (64 * word + i, row) of the bits i of `cells` (row 0 .. kRows, word
    // 0 .. kWords - 1; bits beyond column kColumns must be 0).
    void setWord(int row, int word, uint64_t cells) { setWordOf(owned(), row, word, cells); }

    static constexpr int kWords = kColumns / 64 + 1;
    using Row = std::array<uint64_t, kWords>;  // one bit per column of a slanted row

    // The cells (64 * word + i, row) as the bits i (row 0 .. kRows, word 0 .. kWords - 1).
    uint64_t rowWord(int row, int word) const {
        return cells_->rows[static_cast<size_t>(row)][static_cast<size_t>(word)];
    }

    // Sets the cells (c, row) of the bits c of `cells`, every word as setWord does.
    void setRow(int row, const Row& cells) {
        Cells& to = owned();
        for (int word = 0; word < kWords; ++word)
            setWordOf(to, row, word, cells[static_cast<size_t>(word)]);
    }

    // The cells (column + i, row), i = 0 .. count - 1 (count at most 64, column at least 0),
    // as the bits i of one word; cells outside the matrix are white.
    uint64_t span(int column, int row, int count) const {
        if (static_cast<unsigned>(row) > kRows || count <= 0) return 0;
        const int w = column >> 6, b = column & 63;
        if (w >= kWords) return 0;
        // The word after the last is a white pad; (x << 1) << (63 - b) is x << (64 - b), and 0
        // for b = 0.
        const auto& words = cells_->rows[row];
        const uint64_t bits = (words[w] >> b) | ((words[w + 1] << 1) << (63 - b));
        return count >= 64 ? bits : bits & ((uint64_t{1} << count) - 1);
    }

    // The cells of a slanted row, (first + i, trunc((first + i) * a + b)) for i = 0 ..
    // count - 1, as the bits i of `out` (first at least 0, count at most 640). The row value
    // must stay within 0 .. 2^31 at both ends (so it does in between). The row is taken as
    // a few stretches of one row each, a word at a time.
    void sampleRow(int first, int count, double a, double b, Row& out) const {
        out = {};
        const auto rowAt = [&](int i) { return static_cast<int64_t>((first + i) * a + b); };
        for (int i = 0; i < count;) {
            const int64_t y = rowAt(i);
            // The last sample on row y: a slanted row never turns back.
            const int last =
                lastOfStretch(i, count - 1, i + stepsOnSameInteger((first + i) * a + b, a), rowAt);
            addStretch(first, i, last, static_cast<int>(y), out);
            i = last + 1;
        }
    }

    // The cells (c, trunc(c * a + b)) of a straight line over the columns c of first .. last
    // where lowRow <= c * a + b <= highRow (one stretch: the line never turns back), as the bits
    // i of `out` from the stretch's first column, `start`; gives {start, count}, count 0 when
    // no column is inside. Nothing where the line cannot be taken so (a or b not finite, rows
    // outside 0 .. 2^31, a column below 0, a stretch over 640 columns): walk it cell by cell.
    SCRIPTAL_INSIDE_COPIES std::optional<std::pair<int, int>> sampleLineWithinRows(
        int first, int last, double a, double b, double lowRow, double highRow, Row& out) const {
        if (!std::isfinite(a) || !std::isfinite(b) || !(lowRow >= 0) || !(highRow < 0x1p31) ||
            first < 0)
            return std::nullopt;
        const auto [start, end] =
            stretchWithin(first, last, lowRow, highRow, a >= 0, [&](int c) { return c * a + b; });
        if (start > end) {
            out = {};
            return std::pair{start, 0};
        }
        const int count = end - start + 1;
        if (count > kColumns) return std::nullopt;
        const auto row = static_cast<int64_t>(start * a + b);
        if (static_cast<int64_t>(end * a + b) == row) {  // a short or level line: one row
            out = {};
            addStretch(start, 0, count - 1, static_cast<int>(row), out);
        } else {
            sampleRow(start, count, a, b, out);
        }
        return std::pair{start, count};
    }

    // Samples i .. last of a row that starts at column `first`, all on `row`, into `out`.
    void addStretch(int first, int i, int last, int row, Row& out) const {
        for (int k = i; k <= last; k += 64) {
            const int n = last - k + 1 < 64 ? last - k + 1 : 64;
            const uint64_t cells = span(first + k, row, n);
            out[static_cast<size_t>(k >> 6)] |= cells << (k & 63);
            if ((k & 63) != 0 && (k >> 6) + 1 < kWords)
                out[static_cast<size_t>(k >> 6) + 1] |= cells >> (64 - (k & 63));
        }
    }

    static constexpr int kColumnWords = kRows / 64 + 1;

    // The cells (column, first .. last) as the bits i = row - first of `out` (first at least
    // 0, at most 64 * kColumnWords cells); cells outside the matrix are white. Gives the number
    // of words filled, 0 when the range is empty.
    int columnBits(int column, int first, int last, uint64_t* out) const {
        if (first > last) return 0;
        const int count = last - first + 1;
        const int filled = (count + 63) >> 6;
        if (static_cast<unsigned>(column) > kColumns) {
            for (int i = 0; i < filled; ++i) out[i] = 0;
            return filled;
        }
        const auto& words = cells_->columns[column];
        const int w = first >> 6, b = first & 63;
        if (count <= 64 && w < kColumnWords) {
            const uint64_t bits = (words[w] >> b) | ((words[w + 1] << 1) << (63 - b));
            out[0] = count == 64 ? bits : bits & ((uint64_t{1} << count) - 1);
            return 1;
        }
        for (int i = 0; i < filled; ++i) {
            uint64_t bits = w + i < kColumnWords ? words[w + i] >> b : 0;
            if (b != 0 && w + i + 1 < kColumnWords) bits |= words[w + i + 1] << (64 - b);
            out[i] = bits;
        }
        if ((count & 63) != 0) out[filled - 1] &= (uint64_t{1} << (count & 63)) - 1;
        return filled;
    }
    // The cells (column, first + i), i = 0 .. count - 1, as the bits i of one word (column 0 ..
    // kColumns, first 0 .. kRows, count 1 .. 64); rows past the matrix are white.
    uint64_t columnSpan(int column, int first, int count) const {
        const auto& words = cells_->columns[static_cast<size_t>(column)];
        const auto w = static_cast<size_t>(first >> 6);
        const int b = first & 63;
        // The word after the last is a white pad; (x << 1) << (63 - b) is x << (64 - b), and 0
        // for b = 0.
        uint64_t bits = (words[w] >> b) | ((words[w + 1] << 1) << (63 - b));
        if (count < 64) bits &= (uint64_t{1} << count) - 1;
        return bits;
    }
    // The ink cells of (column, first .. last).
    int inkInColumn(int column, int first, int last) const {
        if (first < 0) first = 0;
        if (last > kRows) last = kRows;
        uint64_t bits[kColumnWords];
        int ink = 0;
        for (int i = 0, n = columnBits(column, first, last, bits); i < n; ++i)
            ink += std::popcount(bits[i]);
        return ink;
    }
    // The largest row of first .. last whose cell in `column` is ink; -1 when none is. Read
    // from the last row's word up, each word as the matrix holds it.
    int lowestInkRow(int column, int first, int last) const {
        if (first < 0) first = 0;
        if (last > kRows) last = kRows;
        if (first > last || static_cast<unsigned>(column) > kColumns) return -1;
        const auto& words = cells_->columns[static_cast<size_t>(column)];
        const int firstWord = first >> 6;
        // Rows past `last` in its word, and before `first` in its word, left out.
        uint64_t bits =
            words[static_cast<size_t>(last >> 6)] & (~uint64_t{0} >> (63 - (last & 63)));
        for (int w = last >> 6;; bits = words[static_cast<size_t>(--w)]) {
            if (w == firstWord) bits &= ~uint64_t{0} << (first & 63);
            if (bits != 0) return 64 * w + 63 - std::countl_zero(bits);
            if (w == firstWord) return -1;
        }
    }
    // The ink cells of (column, first .. last): their number and the sum of their rows.
    struct ColumnInk {
        int64_t count = 0;
        int64_t rowSum = 0;
    };
    // Counted without a branch per cell (the sum of the bit positions, bit by bit of the
    // position), so meant for callers built with POPCNT (SCRIPTAL_PER_PROCESSOR).
    ColumnInk columnInk(int column, int first, int last) const {
        if (first < 0) first = 0;
        if (last > kRows) last = kRows;
        ColumnInk ink;
        if (last - first < 64 && first <= last && static_cast<unsigned>(column) <= kColumns) {
            // Most ranges: one word. (x << 1) << (63 - b) is x << (64 - b), and 0 for b = 0.
            const auto& words = cells_->columns[static_cast<size_t>(column)];
            const auto w = static_cast<size_t>(first >> 6);
            const int b = first & 63, count = last - first + 1;
            uint64_t bits = (words[w] >> b) | ((words[w + 1] << 1) << (63 - b));
            if (count < 64) bits &= (uint64_t{1} << count) - 1;
            if (bits != 0) addColumnInk(bits, first, ink);
            return ink;
        }
        uint64_t bits[kColumnWords];
        for (int i = 0, n = columnBits(column, first, last, bits); i < n; ++i)
            if (bits[i] != 0) addColumnInk(bits[i], first + 64 * i, ink);  // white gaps: many
        return ink;
    }

  private:
    // The ink cells of a column word whose bit i is row `first` + i, added to `ink`.
    static void addColumnInk(uint64_t w, int first, ColumnInk& ink) {
        const int64_t count = std::popcount(w);
        const int64_t positions =
            std::popcount(w & 0xAAAAAAAAAAAAAAAA) + 2 * std::popcount(w & 0xCCCCCCCCCCCCCCCC) +
            4 * std::popcount(w & 0xF0F0F0F0F0F0F0F0) + 8 * std::popcount(w & 0xFF00FF00FF00FF00) +
            16 * std::popcount(w & 0xFFFF0000FFFF0000) + 32 * std::popcount(w & 0xFFFFFFFF00000000);
        ink.count += count;
        ink.rowSum += count * first + positions;
    }

    // Each row and column ends with a white pad word, so that a read across a word's end
    // needs no test. Made value-initialized: all white.
    struct Cells {
        std::array<std::array<uint64_t, kWords + 1>, kRows + 1> rows;
        std::array<std::array<uint64_t, kColumnWords + 1>, kColumns + 1> columns;
    };
    // What a matrix without ink of its own reads: every cell white.
    static inline const Cells kBlankCells{};

    Cells& owned() {
        if (!owned_) own();
        return *owned_;
    }
    void own() {
        owned_ = std::make_unique<Cells>();
        cells_ = owned_.get();
    }
    static void setWordOf(Cells& to, int row, int word, uint64_t cells) {
        to.rows[static_cast<size_t>(row)][static_cast<size_t>(word)] |= cells;
        for (; cells != 0; cells &= cells - 1)
            to.columns[static_cast<size_t>((word << 6) + std::countr_zero(cells))]
                      [static_cast<size_t>(row >> 6)] |= uint64_t{1} << (row & 63);
    }

    std::unique_ptr<Cells> owned_;  // null while no cell has been set since made or cleared
    const Cells* cells_ = &kBlankCells;
};

// The parallel slanted rows of a band, (first + i, trunc((first + i) * a + b)) for values b a
// whole number of rows apart: all share one pattern of stretches of one row each, found once
// for a reference b. Rounding of the sum may move a stretch's end for one row, so every row
// checks the ends of its stretches (a slanted row never turns back: the ends decide for the
// inside). A row that passes is gathered word by word: each piece is the part of one stretch
// in one word of the matrix's row, masked.
class SlantedRowPattern {
  public:
    // The pattern of the row at `reference` (whose pixel rows stay within 0 .. 2^31, as for
    // sampleRow).
    SlantedRowPattern(int first, int count, double a, double reference)
        : first_(first), count_(count), a_(a) {
        const double b = reference;
        const auto rowAt = [&](int i) { return static_cast<int64_t>((first + i) * a + b); };
        const int64_t firstRow = count > 0 ? rowAt(0) : 0;
        // A row changes at most |a| * count + 1 times; each stretch adds a piece, and so does
        // each word end inside one.
        const auto stretches =
            static_cast<size_t>(std::min(static_cast<double>(count), std::fabs(a) * count + 2));
        ends_.reserve(stretches);
        pieces_.reserve(stretches + kGathered);
        for (int i = 0; i < count;) {
            const int last =
                lastOfStretch(i, count - 1, i + stepsOnSameInteger((first + i) * a + b, a), rowAt);
            const int64_t offset = rowAt(i) - firstRow;
            ends_.push_back({(first + i) * a, (first + last) * a, offset});
            lowestOffset_ = std::min(lowestOffset_, offset);
            highestOffset_ = std::max(highestOffset_, offset);
            // The stretch's cells are the matrix's columns first + i .. first + last.
            for (int column = first + i; column <= first + last && column < kGathered * 64;) {
                const int word = column >> 6;
                const int end = std::min(first + last, word * 64 + 63);
                const int bits = end - column + 1;
                const uint64_t mask = (bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1)
                                      << (column & 63);
                if (word < BitMatrix::kWords) pieces_.push_back({word, offset, mask});
                column = end + 1;
            }
            i = last + 1;
        }
    }

    // Words of the matrix's columns a band's row may reach: first + count - 1 < 2 * 640.
    static constexpr int kGathered = 2 * BitMatrix::kWords;
    using Gathered = std::array<uint64_t, kGathered + 1>;

    // The cells of the row at b where the matrix's row words hold them: bit i of cells[w] for
    // the cell in column 64 w + i, the other bits white; b a whole number of rows from the
    // reference, its pixel rows within 0 .. 2^31. False, nothing gathered, where b's rounding
    // moves a stretch's end.
    SCRIPTAL_INSIDE_COPIES bool gather(const BitMatrix& page, double b, Gathered& cells) const {
        const int64_t r = ends_.empty() ? 0 : static_cast<int64_t>(ends_.front().firstProduct + b);
        for (const StretchEnds& s : ends_) {
            const int64_t row = r + s.rowOffset;
            if (static_cast<int64_t>(s.firstProduct + b) != row ||
                static_cast<int64_t>(s.lastProduct + b) != row)
                return false;
        }
        cells = {};
        if (r + lowestOffset_ >= 0 && r + highestOffset_ <= BitMatrix::kRows) {
            for (const Piece& p : pieces_)
                cells[static_cast<size_t>(p.word)] |=
                    page.rowWord(static_cast<int>(r + p.rowOffset), p.word) & p.mask;
        } else {
            for (const Piece& p : pieces_) {
                const int64_t row = r + p.rowOffset;
                if (row >= 0 && row <= BitMatrix::kRows)
                    cells[static_cast<size_t>(p.word)] |=
                        page.rowWord(static_cast<int>(row), p.word) & p.mask;
            }
        }
        return true;
    }

    // The cells of the row at b, as BitMatrix::sampleRow gives them, its pixel rows within 0 ..
    // 2^31; b a whole number of rows from the reference, or the row is sampled afresh.
    SCRIPTAL_INSIDE_COPIES void sample(const BitMatrix& page, double b, BitMatrix::Row& out) const {
        Gathered cells;
        if (!gather(page, b, cells)) {
            page.sampleRow(first_, count_, a_, b, out);
            return;
        }
        // Moved down to sample 0 at column first.
        const int w = first_ >> 6, shift = first_ & 63;
        for (int i = 0; i < BitMatrix::kWords; ++i) {
            const int from = w + i;
            // (x << 1) << (63 - shift) is x << (64 - shift), and 0 for a shift of 0.
            out[static_cast<size_t>(i)] =
                from < kGathered ? (cells[static_cast<size_t>(from)] >> shift) |
                                       ((cells[static_cast<size_t>(from) + 1] << 1) << (63 - shift))
                                 : 0;
        }
    }

  private:
    struct StretchEnds {
        double firstProduct, lastProduct;  // (first + i) * a at the stretch's two ends
        int64_t rowOffset;
    };
    struct Piece {
        int word;  // of the matrix's row
        int64_t rowOffset;
        uint64_t mask;
    };
    int first_, count_;
    double a_;
    int64_t lowestOffset_ = 0, highestOffset_ = 0;
    std::vector<StretchEnds> ends_;
    std::vector<Piece> pieces_;
};

}  // namespace scriptal
