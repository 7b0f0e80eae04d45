// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/value_summary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace scriptal {

double inUnit(double kept, const MeasuredUnit& unit) {
    return std::nearbyint(kept * unit.perKeptUnit * 1e6) / 1e6;
}

namespace {

// The two values a median reads: of ranks k - 1 and k in rising order (the same one when k is
// 0).
struct MiddleValues {
    double below = 0, at = 0;
};

// Of whole values that repeat, as most kept values are (counts, percentages, degrees), the
// middle values counted by value: a selection compares each value with a pivot, a branch the
// processor mispredicts about every other time on such values. Nothing when some value is not
// whole or the values are too few for their span, or when a middle value is 0, which may be
// -0.
std::optional<MiddleValues> countedMiddle(const double* first, const double* last, size_t k,
                                          double lowest, double highest) {
    const auto count = static_cast<size_t>(last - first);
    constexpr size_t kFewest = 64;
    // Whole values of this size are exact in both forms.
    constexpr double kLargestWhole = 4503599627370496.0;  // 2^52
    if (count < kFewest || lowest < -kLargestWhole || highest > kLargestWhole) return {};
    const auto low = static_cast<int64_t>(lowest);
    // Every value truncated lies from low to high.
    const auto span = static_cast<size_t>(static_cast<int64_t>(highest) - low) + 1;
    if (span > count / 2) return {};
    std::vector<uint32_t> counts(span);
    constexpr size_t kBlock = 64;  // values between two looks at whether all are whole
    for (const double* block = first; block < last; block += kBlock) {
        bool whole = true;
#pragma GCC unroll 4
        for (const double* v = block; v < std::min(block + kBlock, last); ++v) {
            const auto truncated = static_cast<int64_t>(*v);
            whole &= static_cast<double>(truncated) == *v;
            ++counts[static_cast<size_t>(truncated - low)];
        }
        if (!whole) return {};
    }
    MiddleValues middle;
    size_t bin = 0, before = 0;  // the values in the bins before `bin`
    const size_t belowRank = k == 0 ? 0 : k - 1;
    while (before + counts[bin] <= belowRank) before += counts[bin++];
    middle.below = static_cast<double>(low + static_cast<int64_t>(bin));
    while (before + counts[bin] <= k) before += counts[bin++];
    middle.at = static_cast<double>(low + static_cast<int64_t>(bin));
    if (middle.below == 0 || middle.at == 0) return {};
    return middle;
}

// The finite values of a variable: their count, their sum in their order and their range.
struct FiniteValues {
    size_t count = 0;
    double sum = 0;
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
};

// The loops over the values are unrolled: a few instructions a value, of which the loop's own
// would otherwise be a third.
// Out of line, as squaredDeviations: inlined, their sums would live in memory through their
// loops, being needed across the median's calls.
[[gnu::noinline]] FiniteValues sumAndRange(std::span<const double> values) {
    FiniteValues finite;
    finite.count = values.size();
#pragma GCC unroll 4
    for (const double v : values) {
        finite.sum += v;
        finite.lowest = std::min(finite.lowest, v);
        finite.highest = std::max(finite.highest, v);
    }
    return finite;
}

// The finite values copied in their order to `to`, as sumAndRange gives them.
[[gnu::noinline]] FiniteValues copyFinite(std::span<const double> values, double* to) {
    FiniteValues finite;
    for (const double v : values) {
        if (!std::isfinite(v)) continue;
        to[finite.count++] = v;
        finite.sum += v;
        finite.lowest = std::min(finite.lowest, v);
        finite.highest = std::max(finite.highest, v);
    }
    return finite;
}

// The sum of the squared differences from `mean`, in the values' order.
[[gnu::noinline]] double squaredDeviations(const double* first, const double* last, double mean) {
    double squares = 0;
#pragma GCC unroll 4
    for (const double* v = first; v != last; ++v) squares += (*v - mean) * (*v - mean);
    return squares;
}

// Moves the values of [first, last) less than `pivot` (or, with `orEqual`, not greater) to the
// front and gives where they end. No branch on a comparison: on values in no order the
// processor would mispredict about every other one.
double* partitioned(double* first, double* last, double pivot, bool orEqual) {
    double* store = first;
    for (double* v = first; v != last; ++v) {
        const double value = *v;
        *v = *store;
        *store = value;
        store += orEqual ? value <= pivot : value < pivot;
    }
    return store;
}

// The value of rank k in rising order of [first, last), the values reordered. Not for a result
// that is 0: among values equal to it, which one comes out (0 or -0) depends on the way taken.
double selected(double* first, double* last, size_t k) {
    double* const at = first + k;
    while (last - first > 1) {
        // The median of the first, middle and last values as pivot.
        const double a = *first, b = first[(last - first) / 2], c = last[-1];
        const double pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        double* const lower = partitioned(first, last, pivot, false);
        if (at < lower) {
            last = lower;
            continue;
        }
        // Values equal to the pivot, as repeated values are, are settled in a second pass.
        double* const notGreater = partitioned(lower, last, pivot, true);
        if (at < notGreater) return pivot;
        first = notGreater;
    }
    return *first;
}

}  // namespace

ValueSummary summaryOf(std::span<const double> values, const MeasuredUnit& unit) {
    // Most lists are finite throughout: read where they are, copied only for a selection. A sum
    // that is finite shows that they are: a value that is not makes the sum infinite or NaN for
    // good.
    FiniteValues finite = sumAndRange(values);
    std::unique_ptr<double[]> copy;  // the finite values, once copied
    const double* first = values.data();
    if (!std::isfinite(finite.sum)) {
        // A degenerate line (a text line of no height) may give a ratio that is not finite.
        // The copy's room is not cleared first: every value read is written.
        copy = std::make_unique_for_overwrite<double[]>(values.size());
        finite = copyFinite(values, copy.get());
        first = copy.get();
    }
    const size_t count = finite.count;
    ValueSummary s;
    s.count = count;
    if (count == 0) return s;
    const double* const last = first + count;
    const double mean = finite.sum / static_cast<double>(count);
    const double squares = squaredDeviations(first, last, mean);
    const size_t half = count / 2;
    double median = 0;
    if (const std::optional<MiddleValues> middle =
            countedMiddle(first, last, half, finite.lowest, finite.highest)) {
        median = count % 2 == 0 ? (middle->at + middle->below) / 2 : middle->at;
    } else {
        if (!copy) {
            copy = std::make_unique_for_overwrite<double[]>(count);
            std::copy(first, last, copy.get());
        }
        double* const from = copy.get();
        double* const middleValue = from + half;
        double at = selected(from, from + count, half);
        double below = at;
        if (count % 2 == 0) {
            below = -std::numeric_limits<double>::infinity();
            for (const double* v = from; v != middleValue; ++v) below = std::max(below, *v);
        }
        if (at == 0 || below == 0) {
            // Values equal to 0 may be 0 or -0: the one std::nth_element leaves is kept.
            copyFinite(values, from);
            std::nth_element(from, middleValue, from + count);
            at = *middleValue;
            below = count % 2 == 0 ? *std::max_element(from, middleValue) : at;
        }
        median = count % 2 == 0 ? (at + below) / 2 : at;
    }
    s.mean = inUnit(mean, unit);
    s.median = inUnit(median, unit);
    s.sd = inUnit(std::sqrt(squares / static_cast<double>(count)), unit);
    return s;
}

}  // namespace scriptal
