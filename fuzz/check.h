// SPDX-License-Identifier: GPL-3.0-or-later
// A broken rule aborts the fuzz target, so that libFuzzer keeps the input.
#pragma once

#include <cstdlib>

namespace scriptal::fuzzing {

inline void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace scriptal::fuzzing
