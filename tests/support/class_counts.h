// SPDX-License-Identifier: GPL-3.0-or-later
// The class counts of one variable, for tests of the classifiers.
#pragma once

#include <array>

#include "variables/variable_table.h"

namespace scriptal::testing {

using Classes = std::array<int, 8>;  // counts of classes 1..7, index 0 unused

inline Classes classesOf(const VariableState& v, int var) {
    Classes c{};
    for (int k = 1; k <= 7; ++k) c[k] = v.table.byClass[var][k];
    return c;
}

}  // namespace scriptal::testing
