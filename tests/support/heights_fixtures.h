// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the heights file share: where it lies among MemoryFiles, and manuscripts.
#pragma once

#include <string>

#include "analysis/manuscript.h"

namespace scriptal::testing {

inline const std::string kHeightsPath = "/data/SCRIPTAL.HAU";

// A manuscript of that name, whose real height is `heightCm` (0: none yet).
inline Manuscript named(const std::string& name, double heightCm = 0) {
    Manuscript m;
    m.name = name;
    m.realHeightCm = heightCm;
    return m;
}

}  // namespace scriptal::testing
