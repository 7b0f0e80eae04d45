// The pixel matrix: columns 0..640 by lines 0..480, one bit a cell, true for ink.
#pragma once

#include <array>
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

  private:
    static constexpr int kWords = kColumns / 64 + 1;
    std::array<std::array<uint64_t, kWords>, kLines + 1> rows_{};
};

}  // namespace scriptal
