// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/page_maker.h"

#include <cmath>

namespace scriptal::testing {
namespace {

// Draws a page of letter-like strokes that the same layout and seed reproduce exactly. makePage
// fills each line with words of 2 to 7 letters, built from boxes that Pen clips at the raster's
// edges. One random state runs through all the lines, so an extra draw anywhere changes everything
// after it.
struct Pen {
    Raster& r;
    void dot(int x, int y) {
        if (x >= 0 && y >= 0 && x < r.width() && y < r.height()) r.setInk(x, y, true);
    }
    void box(int x, int y, int w, int h) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) dot(x + i, y + j);
    }
};

unsigned nextRandom(unsigned& state) {
    // Unsigned arithmetic wraps, as the generator needs; the result is 0 to 32767.
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
}

}  // namespace

Raster makePage(const PageLayout& design) {
    Raster r = Raster::blank(design.width, design.height);
    Pen pen{r};
    unsigned state = design.seed;
    const int s = design.stroke;
    const int letterWidth = design.letterPitch - 4;
    for (size_t li = 0; li < design.lines.size(); ++li) {
        const PageLine& line = design.lines[li];
        const int base0 = design.top + static_cast<int>(li) * design.spacing;
        int x = line.left;
        while (x + design.letterPitch < line.right) {
            const int letters = 2 + static_cast<int>(nextRandom(state) % 6);
            for (int k = 0; k < letters && x + design.letterPitch < line.right; ++k) {
                // Each letter shifts as a whole and stays upright: with slope 0.02, one at x = 100
                // sits 2 rows lower.
                const int base = base0 + static_cast<int>(std::lround(x * design.slope));
                const int top = base - design.xHeight + 1;
                const unsigned kind = nextRandom(state) % 6;
                const int ascender = kind == 0 && design.ascenders ? design.xHeight : 0;
                const int descender = kind == 1 && design.descenders ? design.xHeight / 2 + 2 : 0;
                pen.box(x, top - ascender, s, design.xHeight + ascender);          // left stroke
                pen.box(x + letterWidth - s, top, s, design.xHeight + descender);  // right stroke
                pen.box(x, top, letterWidth, s);                                   // top bar
                // Joins this letter to the next: with pitch 20 and stroke 3, letterWidth is 16 and
                // the bar covers x + 13 to x + 19, just short of the next left stroke.
                if (k + 1 < letters) pen.box(x + letterWidth - s, base - s + 1, 4 + s, s);
                x += design.letterPitch;
            }
            x += design.wordGap;
        }
    }
    return r;
}

}  // namespace scriptal::testing
