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

  private:
    static constexpr int kWords = kColumns / 64 + 1;
    std::array<std::array<uint64_t, kWords>, kLines + 1> rows_{};
};

}  // namespace scriptal
