// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/bit_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/random_matrix.h"

namespace scriptal {
namespace {

using testing::randomMatrix;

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

// A copy holds its own cells, a moved-from or cleared matrix reads white by rows and by
// columns, and a matrix without ink may be reset, copied and read.
TEST(BitMatrix, CopiesMovesAndClearsKeepTheCellsApart) {
    BitMatrix blank;
    blank.reset(3, 4);
    const BitMatrix blankCopy = blank;
    EXPECT_FALSE(blankCopy(3, 4));
    EXPECT_EQ(blankCopy.inkInColumn(3, 0, BitMatrix::kRows), 0);

    BitMatrix m;
    m.set(63, 64);
    m.set(64, 63);
    BitMatrix copy = m;
    copy.reset(63, 64);
    EXPECT_TRUE(m(63, 64));
    EXPECT_FALSE(copy(63, 64));
    EXPECT_EQ(m.inkInColumn(63, 0, BitMatrix::kRows), 1);
    EXPECT_EQ(copy.inkInColumn(63, 0, BitMatrix::kRows), 0);

    BitMatrix moved = std::move(m);
    EXPECT_TRUE(moved(64, 63));
    EXPECT_FALSE(m(64, 63));  // NOLINT(bugprone-use-after-move): moved-from reads white
    EXPECT_EQ(m.span(0, 63, 64) | m.span(64, 63, 64), 0u);
    m = moved;
    EXPECT_TRUE(m(64, 63));
    moved.clear();
    EXPECT_FALSE(moved(64, 63));
    EXPECT_EQ(moved.lowestInkRow(64, 0, BitMatrix::kRows), -1);
    EXPECT_TRUE(m(64, 63));
    moved.set(1, 1);
    EXPECT_TRUE(moved(1, 1));
    EXPECT_FALSE(moved(64, 63));
}

// A slanted row taken a word at a time holds exactly the cells read one by one.
TEST(BitMatrix, SampledRowsMatchTheCellsOneByOne) {
    std::mt19937 random(7);
    BitMatrix m = randomMatrix(random, 3);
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

// A stretch's end found from an estimate is the gallop's, whatever the estimate: right, off
// by one or many, out of range or NaN; on truncated lines through zero, where truncation keeps
// 0 over two units, and on lines that land on whole values.
TEST(BitMatrix, StretchEndsFromEstimatesAreTheGallopsEnds) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> start(-30, 30), step(-0.7, 0.7);
    const double steps[] = {0.0, 0.25, -0.25, 0.5, -1.0};
    for (int trial = 0; trial < 4000; ++trial) {
        const double s = trial % 8 == 0 ? steps[trial / 8 % 5] : step(random);
        const double f0 = trial % 3 == 0 ? std::round(start(random)) : start(random);
        const auto valueAt = [&](int k) { return static_cast<int64_t>(f0 + s * k); };
        const int from = static_cast<int>(random() % 20),
                  limit = from + static_cast<int>(random() % 200);
        const auto at = [&](int i) { return valueAt(i - from); };
        const int expected = lastOfStretch(from, limit, at);
        const double estimate = from + stepsOnSameInteger(f0, s);
        for (const double e :
             {estimate, estimate + 1, estimate - 1, estimate + 37, -5.0, 1e300, std::nan("")})
            ASSERT_EQ(lastOfStretch(from, limit, e, at), expected)
                << "start " << f0 << " step " << s << " estimate " << e;
        // The estimate itself is right but where the line lands on a whole value.
        if (std::fabs(s) > 1e-9 && expected < limit && estimate <= limit) {
            ASSERT_LE(std::abs(static_cast<int>(estimate) - expected), 1)
                << "start " << f0 << " step " << s;
        }
    }
}

// The rows of a band taken from one row's pattern hold exactly what each row's own sampling
// gives, for rows below and above the pattern's, on every slope, also where the band reaches
// below the matrix's last row or beyond its last column.
TEST(BitMatrix, BandRowsFromOnePatternMatchEachRowSampled) {
    std::mt19937 random(13);
    BitMatrix m = randomMatrix(random, 3);
    std::uniform_real_distribution<double> slope(-0.4, 0.4);
    for (int trial = 0; trial < 400; ++trial) {
        const double a = trial % 10 == 0 ? 0.0 : trial % 10 == 1 ? 1.0 / 3 : slope(random);
        const bool beyond = trial % 4 == 3;  // columns past the matrix's last
        const int first = static_cast<int>(random() % (beyond ? 640 : 100)) + (beyond ? 0 : 1);
        const int count = static_cast<int>(random() % (beyond ? 640 : 641 - first)) + 1;
        // Rows stay inside 0 .. 480 for every row of the band.
        const double lowest = std::min(first * a, (first + count - 1) * a);
        const double highest = std::max(first * a, (first + count - 1) * a);
        const int64_t top = static_cast<int64_t>(std::ceil(-lowest)) + 1;
        const int64_t bottom = static_cast<int64_t>(479 - highest);
        if (top > bottom) continue;
        const int64_t reference = top + static_cast<int64_t>(random() % (bottom - top + 1));
        // Whole references, and real ones sampled a whole number of rows away.
        const double fraction = trial % 3 == 0 ? 0.0 : 0.001 * static_cast<double>(random() % 1000);
        const SlantedRowPattern pattern(first, count, a, static_cast<double>(reference) + fraction);
        for (int64_t r = top; r <= bottom + 40; r += 7) {
            BitMatrix::Row expected, got;
            const double b = static_cast<double>(r) + fraction;
            m.sampleRow(first, count, a, b, expected);
            pattern.sample(m, b, got);
            ASSERT_EQ(got, expected) << "a " << a << " first " << first << " count " << count
                                     << " row " << b << " reference " << reference;
        }
    }
}

// The column copy read a word at a time (columnInk, columnBits, columnSpan) holds exactly the
// cells read one by one, also for ranges that reach beyond the matrix, and after cells are
// reset.
TEST(BitMatrix, ColumnReadsMatchTheCellsOneByOne) {
    std::mt19937 random(11);
    BitMatrix m = randomMatrix(random, 4);
    for (int word = 0; word < BitMatrix::kWords; ++word)
        m.setWord(17, word, word == BitMatrix::kWords - 1 ? 1 : random());
    for (int i = 0; i < 2000; ++i)
        m.reset(static_cast<int>(random() % 641), static_cast<int>(random() % 481));
    for (int trial = 0; trial < 3000; ++trial) {
        const int column = static_cast<int>(random() % 645) - 2;
        const int first = static_cast<int>(random() % 500) - 10;
        const int last = first + static_cast<int>(random() % 120) - 5;
        int64_t count = 0, rowSum = 0;
        int lastInk = -1;
        for (int l = first; l <= last; ++l)
            if (m(column, l)) {
                ++count;
                rowSum += l;
                lastInk = l;
            }
        const BitMatrix::ColumnInk ink = m.columnInk(column, first, last);
        ASSERT_EQ(ink.count, count) << column << " " << first << " " << last;
        ASSERT_EQ(ink.rowSum, rowSum) << column << " " << first << " " << last;
        ASSERT_EQ(m.inkInColumn(column, first, last), count);
        ASSERT_EQ(m.lowestInkRow(column, first, last), lastInk);
        if (first >= 0 && last - first < 64) {
            uint64_t bits = 0;
            m.columnBits(column, first, last, &bits);
            for (int l = first; l <= last; ++l)
                ASSERT_EQ((bits >> (l - first)) & 1, m(column, l) ? 1u : 0u);
            if (column >= 0 && column <= BitMatrix::kColumns && first <= BitMatrix::kRows &&
                first <= last) {
                ASSERT_EQ(m.columnSpan(column, first, last - first + 1), bits)
                    << column << " " << first << " " << last;
            }
        }
    }
}

// The stretch of indices whose value lies within low .. high, against the indices tried one by
// one, for rising, falling and level values, and ranges empty, partly and wholly inside.
TEST(BitMatrix, StretchWithinMatchesTheIndicesOneByOne) {
    const double slopes[] = {0, 0.3, -0.3, 2.5, -7, 1e-9};
    const std::pair<int, int> ranges[] = {{0, 0}, {0, 640}, {5, 4}, {63, 64}, {-20, 700}};
    const std::pair<double, double> bounds[] = {{0, 480}, {10, 12}, {100.5, 100.5}, {7, 3}};
    for (const double a : slopes)
        for (const auto& [first, last] : ranges)
            for (const auto& [low, high] : bounds) {
                const auto valueAt = [&](int i) { return i * a + 50; };
                const auto [start, end] = stretchWithin(first, last, low, high, a >= 0, valueAt);
                SCOPED_TRACE(::testing::Message()
                             << a << " " << first << ".." << last << " in " << low << ".." << high);
                for (int i = first; i <= last; ++i) {
                    const bool inside = low <= valueAt(i) && valueAt(i) <= high;
                    ASSERT_EQ(inside, start <= i && i <= end) << i;
                }
            }
}

// A straight line's cells inside a band of rows, taken a word at a time, against the plain
// walk: each column's row value tested against the band, its cell read alone. Columns at the
// words' edges (0, 63, 64, 639, 640), lines that leave the band or never enter it, bands that
// reach beyond the matrix.
TEST(BitMatrix, LineCellsWithinRowsMatchThePlainWalk) {
    std::mt19937 random(11);
    const BitMatrix m = randomMatrix(random, 3);
    const std::pair<int, int> columns[] = {{0, 639},   {0, 63},    {63, 64}, {64, 127}, {1, 640},
                                           {600, 700}, {639, 640}, {20, 19}, {641, 900}};
    const double slopes[] = {0, 0.02, -0.015, 0.4, -0.75, 3, 1e-12};
    const double starts[] = {240.5, 0.25, 479.9, 500, -30, 10};
    const std::pair<double, double> bands[] = {{0, 480}, {1, 480}, {200, 260}, {300, 700}, {5, 4}};
    for (const auto& [first, last] : columns)
        for (const double a : slopes)
            for (const double b : starts)
                for (const auto& [low, high] : bands) {
                    SCOPED_TRACE(::testing::Message()
                                 << first << ".." << last << " a " << a << " b " << b << " rows "
                                 << low << ".." << high);
                    BitMatrix::Row bits;
                    const auto taken = m.sampleLineWithinRows(first, last, a, b, low, high, bits);
                    ASSERT_TRUE(taken);
                    std::vector<bool> plain;  // the cells of the columns inside, in order
                    int start = -1;
                    for (int c = first; c <= last; ++c) {
                        const double v = c * a + b;
                        if (!(low <= v && v <= high)) continue;
                        if (start < 0) start = c;
                        plain.push_back(m(c, static_cast<int>(v)));
                    }
                    ASSERT_EQ(taken->second, static_cast<int>(plain.size()));
                    if (!plain.empty()) {
                        EXPECT_EQ(taken->first, start);
                    }
                    for (int i = 0; i < BitMatrix::kWords * 64; ++i) {
                        const bool ink = (bits[static_cast<size_t>(i >> 6)] >> (i & 63)) & 1;
                        ASSERT_EQ(ink, i < taken->second && plain[static_cast<size_t>(i)]) << i;
                    }
                }
    // Lines it does not take: the caller walks them cell by cell.
    BitMatrix::Row bits;
    EXPECT_FALSE(m.sampleLineWithinRows(0, 640, NAN, 10, 0, 480, bits));
    EXPECT_FALSE(m.sampleLineWithinRows(0, 640, 0, INFINITY, 0, 480, bits));
    EXPECT_FALSE(m.sampleLineWithinRows(-1, 640, 0, 10, 0, 480, bits));
    EXPECT_FALSE(m.sampleLineWithinRows(0, 640, 0, 10, -1, 480, bits));
    EXPECT_FALSE(m.sampleLineWithinRows(0, 700, 0, 10, 0, 480, bits));  // 701 columns inside
}

}  // namespace
}  // namespace scriptal
