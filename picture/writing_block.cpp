// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/writing_block.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace scriptal {
namespace {

constexpr double kBlockQuantile = 0.002;
// The ink a part's box holds at least for a stamp, at most for a frame.
constexpr double kStampFill = 0.2;
constexpr double kFrameFill = 0.02;

// The first index at which the running sum of `counts` passes `share` of their total.
int quantileIndex(const std::vector<int64_t>& counts, double share) {
    int64_t total = 0;
    for (int64_t c : counts) total += c;
    const double wanted = share * static_cast<double>(total);
    int64_t running = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        running += counts[i];
        if (static_cast<double>(running) > wanted) return static_cast<int>(i);
    }
    return static_cast<int>(counts.size()) - 1;
}

struct Part {
    int left, top, right, bottom;  // px, inclusive
    bool touchesEdge = false;
    int64_t pixels = 0;
};

// Why a part is not the writing, if it is not.
std::optional<LeftOutKind> leftOutKind(const Part& p, int w, int h, int stampSidePx) {
    const int pw = p.right - p.left + 1, ph = p.bottom - p.top + 1;
    if (p.touchesEdge && (10 * pw >= w || 10 * ph >= h)) return LeftOutKind::Edge;
    if ((4 * pw >= w && 20 * ph <= pw) || (4 * ph >= h && 20 * pw <= ph)) return LeftOutKind::Rule;
    const double fill = static_cast<double>(p.pixels) / (static_cast<double>(pw) * ph);
    if (stampSidePx <= 0) return std::nullopt;
    if (pw >= stampSidePx && ph >= stampSidePx && fill >= kStampFill) return LeftOutKind::Stamp;
    // The outline of a sheet or of a drawn frame: half the page both ways, nearly empty.
    if (2 * pw >= w && 2 * ph >= h && fill <= kFrameFill) return LeftOutKind::Frame;
    return std::nullopt;
}

// A run of ink along a row: pixels x0 .. x1 - 1 of row y.
struct InkRun {
    int32_t y, x0, x1;
};

// The raster's ink runs, top to bottom, left to right; a byte of paper or of ink at a time.
std::vector<InkRun> inkRuns(const Raster& raster) {
    std::vector<InkRun> runs;
    const int width = raster.width();
    for (int y = 0; y < raster.height(); ++y) {
        const uint8_t* row = raster.bits.data() + static_cast<size_t>(y) * raster.stride();
        const auto inkAt = [row](int x) { return (row[x >> 3] & (0x80 >> (x & 7))) == 0; };
        for (int x = 0; x < width;) {
            if ((x & 7) == 0 && row[x >> 3] == 0xFF) {
                x += 8;
                continue;
            }
            if (!inkAt(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width) {
                if ((x & 7) == 0 && row[x >> 3] == 0x00)
                    x = std::min(x + 8, width);
                else if (inkAt(x))
                    ++x;
                else
                    break;
            }
            runs.push_back({y, start, x});
        }
    }
    return runs;
}

}  // namespace

WritingInk findWritingInk(const Raster& raster, const StampSide& stampSide) {
    const int width = raster.width(), height = raster.height();
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    WritingInk found;
    found.leftOut.assign(pixelCount, 0);

    // The ink's runs, each joined to the runs of the row above that it touches (a column
    // apart at most: 8-connected) in a union-find forest whose root is the part's first run:
    // some bytes a run rather than a label a pixel.
    const std::vector<InkRun> runs = inkRuns(raster);
    std::vector<int32_t> parent(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) parent[i] = static_cast<int32_t>(i);
    const auto root = [&parent](size_t i) {
        while (parent[i] != static_cast<int32_t>(i)) {
            parent[i] = parent[static_cast<size_t>(parent[i])];
            i = static_cast<size_t>(parent[i]);
        }
        return i;
    };
    size_t rowFirst = 0;                  // the first run of the row
    size_t aboveFirst = 0, aboveEnd = 0;  // the runs of the row above not yet passed
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i == 0 || runs[i].y != runs[i - 1].y) {
            // A new row: the runs before it are the row above's when that row is next to it.
            const bool adjoining = i > 0 && runs[i - 1].y + 1 == runs[i].y;
            aboveFirst = adjoining ? rowFirst : i;
            aboveEnd = i;
            rowFirst = i;
        }
        const InkRun& run = runs[i];
        while (aboveFirst < aboveEnd && runs[aboveFirst].x1 < run.x0) ++aboveFirst;
        for (size_t a = aboveFirst; a < aboveEnd && runs[a].x0 <= run.x1; ++a) {
            const size_t ra = root(a), ri = root(i);
            if (ra != ri) parent[std::max(ra, ri)] = static_cast<int32_t>(std::min(ra, ri));
        }
    }
    // The parts numbered by their first pixel, row by row.
    std::vector<Part> parts;
    std::vector<int32_t> partOf(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t r = root(i);
        if (r == i) {
            partOf[i] = static_cast<int32_t>(parts.size());
            parts.push_back(Part{width, height, -1, -1});
        } else {
            partOf[i] = partOf[r];
        }
        Part& part = parts[static_cast<size_t>(partOf[i])];
        const InkRun& run = runs[i];
        part.pixels += run.x1 - run.x0;
        part.left = std::min(part.left, run.x0), part.right = std::max(part.right, run.x1 - 1);
        part.top = std::min(part.top, run.y), part.bottom = std::max(part.bottom, run.y);
    }
    for (Part& part : parts)
        part.touchesEdge =
            part.left == 0 || part.top == 0 || part.right == width - 1 || part.bottom == height - 1;
    parent = {};

    std::vector<uint8_t> partLeftOut(parts.size(), 0);
    const auto runLeftOut = [&](size_t i) { return partLeftOut[static_cast<size_t>(partOf[i])]; };
    // Marks the parts that `stampSide` (0: none) leaves out, and their pixels.
    const auto leaveOut = [&](int stampSide) {
        for (size_t k = 0; k < parts.size(); ++k) {
            if (partLeftOut[k]) continue;
            const Part& p = parts[k];
            const std::optional<LeftOutKind> kind = leftOutKind(p, width, height, stampSide);
            if (!kind) continue;
            partLeftOut[k] = 1;
            found.parts.push_back(
                {*kind, {p.left, p.top, p.right - p.left + 1, p.bottom - p.top + 1}});
        }
        for (size_t i = 0; i < runs.size(); ++i)
            if (runLeftOut(i)) {
                uint8_t* row = found.leftOut.data() + static_cast<size_t>(runs[i].y) * width;
                std::fill(row + runs[i].x0, row + runs[i].x1, uint8_t{1});
            }
    };
    const auto writingBlock = [&]() -> PixelBox {
        // Each column's ink from the runs' starts and ends.
        std::vector<int64_t> rows(static_cast<size_t>(height), 0),
            columnSteps(static_cast<size_t>(width) + 1, 0);
        int64_t kept = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runLeftOut(i)) continue;
            const InkRun& run = runs[i];
            rows[static_cast<size_t>(run.y)] += run.x1 - run.x0;
            ++columnSteps[static_cast<size_t>(run.x0)];
            --columnSteps[static_cast<size_t>(run.x1)];
            kept += run.x1 - run.x0;
        }
        if (kept == 0) return {};
        std::vector<int64_t> columns(static_cast<size_t>(width));
        int64_t running = 0;
        for (size_t x = 0; x < columns.size(); ++x) columns[x] = running += columnSteps[x];
        const int top = quantileIndex(rows, kBlockQuantile);
        const int bottom = quantileIndex(rows, 1 - kBlockQuantile);
        const int left = quantileIndex(columns, kBlockQuantile);
        const int right = quantileIndex(columns, 1 - kBlockQuantile);
        return {left, top, right - left + 1, bottom - top + 1};
    };
    leaveOut(0);
    found.block = writingBlock();
    if (!stampSide || found.block.width == 0) return found;
    // The writing as found so far, for the size that tells stamps from letters.
    Raster cleaned = raster;
    for (size_t i = 0; i < runs.size(); ++i)
        if (runLeftOut(i))
            for (int x = runs[i].x0; x < runs[i].x1; ++x) cleaned.setInk(x, runs[i].y, false);
    if (const int side = stampSide(cleaned, found.block); side > 0) {
        leaveOut(side);
        found.block = writingBlock();
    }
    return found;
}

}  // namespace scriptal
