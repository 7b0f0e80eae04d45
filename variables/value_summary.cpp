// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/value_summary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace scriptal {

double inUnit(double kept, const MeasuredUnit& unit) {
    return std::nearbyint(kept * unit.perKeptUnit * 1e6) / 1e6;
}

ValueSummary summaryOf(std::vector<double> values, const MeasuredUnit& unit) {
    // A degenerate line (a text line of no height) may give a ratio that is not finite.
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    ValueSummary s;
    s.count = values.size();
    if (values.empty()) return s;
    double sum = 0;
    for (const double v : values) sum += v;
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0;
    for (const double v : values) squares += (v - mean) * (v - mean);
    const size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half),
                     values.end());
    double median = values[half];
    if (values.size() % 2 == 0)
        median = (median + *std::max_element(values.begin(),
                                             values.begin() + static_cast<std::ptrdiff_t>(half))) /
                 2;
    s.mean = inUnit(mean, unit);
    s.median = inUnit(median, unit);
    s.sd = inUnit(std::sqrt(squares / static_cast<double>(values.size())), unit);
    return s;
}

}  // namespace scriptal
