// SPDX-License-Identifier: GPL-3.0-or-later
// A matrix of random ink for the tests that compare a walk with its plain cell-by-cell form.
#pragma once

#include <random>

#include "analysis/bit_matrix.h"

namespace scriptal::testing {

// Every cell of the matrix ink with a chance of one in `oneIn`, from the generator's numbers.
inline BitMatrix randomMatrix(std::mt19937& random, unsigned oneIn) {
    BitMatrix m;
    for (int l = 0; l <= BitMatrix::kRows; ++l)
        for (int c = 0; c <= BitMatrix::kColumns; ++c)
            if (random() % oneIn == 0) m.set(c, l);
    return m;
}

}  // namespace scriptal::testing
