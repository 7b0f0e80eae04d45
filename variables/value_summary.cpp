// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/value_summary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace scriptal {

double inUnit(double kept, const MeasuredUnit& unit) {
    return std::nearbyint(kept * unit.perKeptUnit * 1e6) / 1e6;
}

ValueSummary summaryOf(std::span<const double> values, const MeasuredUnit& unit) {
    // A degenerate line (a text line of no height) may give a ratio that is not finite. The
    // finite values are summed in their order as they are copied for the median; the copy's
    // room is not cleared first.
    const std::unique_ptr<double[]> finite =
        std::make_unique_for_overwrite<double[]>(values.size());
    size_t count = 0;
    double sum = 0;
    for (const double v : values) {
        if (!std::isfinite(v)) continue;
        finite[count++] = v;
        sum += v;
    }
    ValueSummary s;
    s.count = count;
    if (count == 0) return s;
    double* const first = finite.get();
    double* const last = first + count;
    const double mean = sum / static_cast<double>(count);
    double squares = 0;
    for (const double* v = first; v != last; ++v) squares += (*v - mean) * (*v - mean);
    double* const middle = first + count / 2;
    std::nth_element(first, middle, last);
    double median = *middle;
    if (count % 2 == 0) median = (median + *std::max_element(first, middle)) / 2;
    s.mean = inUnit(mean, unit);
    s.median = inUnit(median, unit);
    s.sd = inUnit(std::sqrt(squares / static_cast<double>(count)), unit);
    return s;
}

}  // namespace scriptal
