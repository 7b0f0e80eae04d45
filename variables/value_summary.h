// SPDX-License-Identifier: GPL-3.0-or-later
// What the values a variable kept (VariableTable::values) come to: their count, mean, median
// and spread, in the unit the outputs write (variables/variable_names.h).
#pragma once

#include <cstddef>
#include <span>

#include "variables/variable_names.h"

namespace scriptal {

// A value kept, in the unit written, to 6 decimals: the units kept are whole or a ratio of two.
double inUnit(double kept, const MeasuredUnit& unit);

// The mean, median and population standard deviation of the finite values a variable kept,
// in the unit written (MeasuredUnit::perKeptUnit), to 6 decimals; all 0 without a value.
struct ValueSummary {
    size_t count = 0;  // the finite values
    double mean = 0, median = 0, sd = 0;
};

ValueSummary summaryOf(std::span<const double> values, const MeasuredUnit& unit);

}  // namespace scriptal
