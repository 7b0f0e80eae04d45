// The pixel matrix: columns 0..640 by lines (rows) 0..480, one bit a cell, true for ink. Cells
// are addressed by 1-based picture coordinates: cell (c, l) is pixel (c - 1, l - 1), and
// column 0 and line 0 stay white.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace scriptal {

class BitMatrix {
  public:
    static constexpr int kColumns = 640;  // last column
    static constexpr int kLines = 480;    // last line

    // A cell outside the matrix reads as white.
    bool operator()(int column, int line) const {
        if (static_cast<unsigned>(column) > kColumns || static_cast<unsigned>(line) > kLines)
            return false;
        return (rows_[line][column >> 6] >> (column & 63)) & 1u;
    }
    void set(int column, int line) { rows_[line][column >> 6] |= uint64_t{1} << (column & 63); }
    void reset(int column, int line) {
        rows_[line][column >> 6] &= ~(uint64_t{1} << (column & 63));
    }
    void clear() { rows_ = {}; }

    // The cells (column + i, line), i = 0 .. count - 1 (count at most 64, column at least 0),
    // as the bits i of one word; cells outside the matrix are white.
    uint64_t span(int column, int line, int count) const {
        if (static_cast<unsigned>(line) > kLines || count <= 0) return 0;
        const int w = column >> 6, b = column & 63;
        if (w >= kWords) return 0;
        uint64_t bits = rows_[line][w] >> b;
        if (b != 0 && w + 1 < kWords) bits |= rows_[line][w + 1] << (64 - b);
        return count >= 64 ? bits : bits & ((uint64_t{1} << count) - 1);
    }

    static constexpr int kWords = kColumns / 64 + 1;
    using Row = std::array<uint64_t, kWords>;  // one bit per column of a slanted row

    // The cells of a slanted row, (first + i, trunc((first + i) * a + b)) for i = 0 ..
    // count - 1, as the bits i of `out` (first at least 0, count at most 640). The line value
    // must stay within 0 .. 2^31 at both ends (so it does in between). The row is taken as
    // a few stretches of one line each, a word at a time.
    void sampleRow(int first, int count, double a, double b, Row& out) const {
        out = {};
        const auto lineAt = [&](int i) { return static_cast<int64_t>((first + i) * a + b); };
        for (int i = 0; i < count;) {
            const int64_t y = lineAt(i);
            // The last sample on line y: the row's line never turns back, so gallop, then halve.
            int last = i, step = 1;
            while (last + step < count && lineAt(last + step) == y) {
                last += step;
                step *= 2;
            }
            for (int hi = (last + step < count ? last + step : count) - 1; last < hi;) {
                const int mid = last + (hi - last + 1) / 2;
                if (lineAt(mid) == y)
                    last = mid;
                else
                    hi = mid - 1;
            }
            for (int k = i; k <= last; k += 64) {
                const int n = last - k + 1 < 64 ? last - k + 1 : 64;
                const uint64_t cells = span(first + k, static_cast<int>(y), n);
                out[static_cast<size_t>(k >> 6)] |= cells << (k & 63);
                if ((k & 63) != 0 && (k >> 6) + 1 < kWords)
                    out[static_cast<size_t>(k >> 6) + 1] |= cells >> (64 - (k & 63));
            }
            i = last + 1;
        }
    }

  private:
    std::array<std::array<uint64_t, kWords>, kLines + 1> rows_{};
};

}  // namespace scriptal
