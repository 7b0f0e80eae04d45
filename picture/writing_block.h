// SPDX-License-Identifier: GPL-3.0-or-later
// What on a page is the writer's hand: the ink's connected parts sorted into the writing and
// what is left out (the scanner's borders and what runs along the page's edge, ruled lines, a
// string or a fold across the page), and the writing block.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "picture/page_preparation.h"
#include "picture/raster.h"

namespace scriptal {

// Why a part of the ink is not the writing.
enum class LeftOutKind {
    Edge,   // touches the picture's edge and is long: a border, a shadow, a table's edge
    Rule,   // a long thin line across the page: a ruled line, a string, a fold, also one in
            // dashes or joined to letters
    Stamp,  // a filled part larger than a letter: a revenue stamp, an inked seal, a blot
    Frame,  // a nearly empty part half the page both ways: a sheet's outline, a drawn frame
};

struct LeftOutPart {
    LeftOutKind kind = LeftOutKind::Edge;
    PixelBox box;  // px of the raster it was found in
};

struct WritingInk {
    // One byte a pixel of the raster, row by row: 1 where the ink is left out.
    std::vector<uint8_t> leftOut;
    std::vector<LeftOutPart> parts;
    // The box of the writing's ink between its 0.2 and 99.8 % quantiles of rows and columns,
    // so that a speck far from the writing does not stretch it; empty without ink.
    PixelBox block;
};

// The side, px, from which a filled part is a stamp, given the writing found so far (the raster
// without what is left out, and its block); 0 for none.
using StampSide = std::function<int(const Raster& writing, const PixelBox& block)>;

// Sorts the ink of `raster` (8-connected parts) into the writing and what is left out: a part
// that touches the edge and spans a tenth of the page's width or height, and a part at least a
// quarter of the page long whose other side is at most a twentieth of its length. Such a part
// goes whole, with the letters it touches: keeping them (its long runs only erased) was tried,
// and pages of one writer came out less alike. Then, with `stampSide`, a part at least that
// wide and high whose box it fills by a fifth goes too (a stamp, a seal, a blot), and a part
// half the page both ways that fills a fiftieth of its box at most (a sheet's outline, a drawn
// frame); and, with `stampSide` too, a thin straight line along the rows, a third of the page
// long and across most of the block, in dashes or joined to letters (a ruled line, a fold, a
// string), where no letter touches it.
WritingInk findWritingInk(const Raster& raster, const StampSide& stampSide = {});

}  // namespace scriptal
