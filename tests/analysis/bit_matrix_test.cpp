// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/bit_matrix.h"

#include <gtest/gtest.h>

#include <random>

namespace scriptal {
namespace {

TEST(BitMatrix, CellsOutsideTheMatrixReadWhite) {
    BitMatrix m;
    m.set(640, 480);
    m.set(0, 0);
    EXPECT_TRUE(m(640, 480));
    EXPECT_TRUE(m(0, 0));
    EXPECT_FALSE(m(641, 480));
    EXPECT_FALSE(m(640, 481));
    EXPECT_FALSE(m(-1, 0));
    EXPECT_EQ(m.span(630, 481, 10), 0u);
    EXPECT_EQ(m.span(630, 480, 20), uint64_t{1} << 10);
}

// A slanted row taken a word at a time holds exactly the cells read one by one.
TEST(BitMatrix, SampledRowsMatchTheCellsOneByOne) {
    std::mt19937 random(7);
    BitMatrix m;
    for (int l = 0; l <= 480; ++l)
        for (int c = 0; c <= 640; ++c)
            if (random() % 3 == 0) m.set(c, l);
    std::uniform_real_distribution<double> slope(-0.4, 0.4), offset(100, 380);
    for (int trial = 0; trial < 400; ++trial) {
        const double a = trial % 10 == 0 ? 0.0 : slope(random);
        const double b = offset(random);
        const int first = static_cast<int>(random() % 100) + 1;
        const int count = static_cast<int>(random() % (641 - first)) + 1;
        BitMatrix::Row row;
        m.sampleRow(first, count, a, b, row);
        for (int i = 0; i < 704; ++i) {
            const bool expected = i < count && m(first + i, static_cast<int>((first + i) * a + b));
            ASSERT_EQ((row[i >> 6] >> (i & 63)) & 1, expected ? 1u : 0u)
                << "a " << a << " b " << b << " first " << first << " i " << i;
        }
    }
}

// The column copy read a word at a time holds exactly the cells read one by one, also for
// ranges that reach beyond the matrix, and after cells are reset.
TEST(BitMatrix, ColumnReadsMatchTheCellsOneByOne) {
    std::mt19937 random(11);
    BitMatrix m;
    for (int l = 0; l <= 480; ++l)
        for (int c = 0; c <= 640; ++c)
            if (random() % 4 == 0) m.set(c, l);
    for (int word = 0; word < BitMatrix::kWords; ++word)
        m.setWord(17, word, word == BitMatrix::kWords - 1 ? 1 : random());
    for (int i = 0; i < 2000; ++i)
        m.reset(static_cast<int>(random() % 641), static_cast<int>(random() % 481));
    for (int trial = 0; trial < 3000; ++trial) {
        const int column = static_cast<int>(random() % 645) - 2;
        const int first = static_cast<int>(random() % 500) - 10;
        const int last = first + static_cast<int>(random() % 120) - 5;
        int64_t count = 0, lineSum = 0;
        int lastInk = -1;
        for (int l = first; l <= last; ++l)
            if (m(column, l)) {
                ++count;
                lineSum += l;
                lastInk = l;
            }
        const BitMatrix::ColumnInk ink = m.columnInk(column, first, last);
        ASSERT_EQ(ink.count, count) << column << " " << first << " " << last;
        ASSERT_EQ(ink.lineSum, lineSum) << column << " " << first << " " << last;
        ASSERT_EQ(m.inkInColumn(column, first, last), count);
        ASSERT_EQ(m.lastInkLine(column, first, last), lastInk);
        if (first >= 0 && last - first < 64) {
            uint64_t bits = 0;
            m.columnBits(column, first, last, &bits);
            for (int l = first; l <= last; ++l)
                ASSERT_EQ((bits >> (l - first)) & 1, m(column, l) ? 1u : 0u);
        }
    }
}

}  // namespace
}  // namespace scriptal
