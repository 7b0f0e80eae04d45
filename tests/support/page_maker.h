// SPDX-License-Identifier: GPL-3.0-or-later
// Synthetic handwritten pages for tests and benchmarks: lines of words made of simple letters
// (two strokes joined at the top, some with ascenders or descenders), with chosen margins,
// spacing and line direction.
#pragma once

#include <vector>

#include "picture/raster.h"

namespace scriptal::testing {

struct PageLine {
    int left = 40;    // px: first column of the line's writing
    int right = 600;  // px: the line's writing ends before this column
};

struct PageLayout {
    int width = 640;
    int height = 480;
    int top = 40;            // px: base line of the first (top) line, at column 0
    int spacing = 40;        // px between base lines
    double slope = 0;        // lines per column: negative rises to the right
    int xHeight = 12;        // px: height of the small letters
    int stroke = 2;          // px: stroke width
    int letterPitch = 16;    // px from one letter to the next
    int wordGap = 14;        // px of white between words
    unsigned seed = 1;       // word lengths and ascenders follow from it
    bool descenders = true;  // some letters reach below the base line
    bool ascenders = true;   // some letters reach above the small letters
    std::vector<PageLine> lines = std::vector<PageLine>(9);
};

Raster makePage(const PageLayout& design);

}  // namespace scriptal::testing
