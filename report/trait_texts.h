// SPDX-License-Identifier: GPL-3.0-or-later
// The trait texts: for each graphological variable and class, the character trait that the
// report prints beside the class's mark, in French and in English.
#pragma once

#include <array>
#include <string>

namespace scriptal {

struct TraitTexts {
    // frenchTraits(var, class) French, englishTraits(var, class) English; Windows-1252, var 1..20,
    // class 1..7, index 0 unused. Variables 7 and 13 are never measured: their cells are empty.
    std::array<std::array<std::string, 8>, 21> frenchTraits, englishTraits;
};

// The two tables, filled once from the constant list of texts and never written again.
const TraitTexts& traitTexts();

}  // namespace scriptal
