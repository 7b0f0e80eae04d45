// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/writing_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// How many of a word's eight bytes, each 0 or 1, are 1: their sum, in the top byte of the
// product (whatever the bytes' order in the word).
int bytesSet(uint64_t word) {
    return static_cast<int>((word * 0x0101010101010101u) >> 56);
}

// Each pixel's ink as a byte (1 ink, 0 paper), row by row, paper where `leftOut` marks the
// pixel: the raster's bytes spread eight pixels at a time.
std::vector<uint8_t> inkBytes(const Raster& raster, const std::vector<uint8_t>& leftOut) {
    static constexpr auto kSpread = [] {
        std::array<std::array<uint8_t, 8>, 256> spread{};
        for (size_t ink = 0; ink < spread.size(); ++ink)
            for (size_t k = 0; k < 8; ++k) spread[ink][k] = (ink >> (7 - k)) & 1u;
        return spread;
    }();
    const int width = raster.width(), height = raster.height();
    std::vector<uint8_t> ink(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* bits = raster.bits.data() + static_cast<size_t>(y) * raster.stride();
        const size_t rowStart = static_cast<size_t>(y) * width;
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            uint64_t spread = 0, out = 0;
            std::memcpy(&spread, kSpread[static_cast<uint8_t>(~bits[x >> 3])].data(), 8);
            std::memcpy(&out, leftOut.data() + rowStart + x, 8);
            spread &= ~out;  // bytewise: 1 where ink and not left out
            std::memcpy(ink.data() + rowStart + x, &spread, 8);
        }
        for (; x < width; ++x) ink[rowStart + x] = raster.ink(x, y) && !leftOut[rowStart + x];
    }
    return ink;
}

// A thin straight line along the rows is found on a path that moves a row at most every
// kLineTurnSteps steps of kLineStepPx columns (1.8 degrees): a ruled line, whole or in dashes, a
// string or a fold across the page, joined to the letters it crosses or not. A path free to
// move at every step followed the joins along the foot of cursive writing; lines down the page
// (folds, margin rules) left out the same way brought the pages of one writer less alike.
constexpr int kLineStepPx = 8;
constexpr int kLineTurnSteps = 4;
// The share of the block's columns that the line's own ink covers at least: the ink on its path
// that is not also a little above or below it, as a letter's is.
constexpr double kLineCoverage = 0.6;

// The thin straight lines along the rows of `raster` without what `leftOut` marks, that cover
// kLineCoverage of the block's columns and a third of the raster's width, given the strokes'
// width (px). A line's ink goes where it is no more than two strokes high and no ink lies a
// little above or below it (where a letter crosses or touches it, the ink stays): marked in
// `leftOut` with a px above and below, its px in `erased` (x, y); and its box given.
std::vector<LeftOutPart> findRuledLines(const Raster& raster, std::vector<uint8_t>& leftOut,
                                        const PixelBox& block, int strokePx,
                                        std::vector<std::array<int, 2>>& erased) {
    std::vector<LeftOutPart> lines;
    const int width = raster.width(), height = raster.height();
    const int from = block.x, to = block.x + block.width;
    const int steps = (to - from + kLineStepPx - 1) / kLineStepPx;
    if (steps < 2 || height < 3) return lines;
    std::vector<uint8_t> ink = inkBytes(raster, leftOut);
    const auto at = [&](int x, int y) -> uint8_t& {
        return ink[static_cast<size_t>(y) * width + x];
    };
    // The widest ink up and down that is still the line, and the rows beyond it.
    const int widest = 2 * strokePx, aside = widest + 2;
    // The columns x0 .. x1 - 1 with ink in row y or y + 1 (a line a row aslant within them).
    const auto inkAcross = [&](int x0, int x1, int y) {
        if (y < 0 || y >= height) return 0;
        int n = 0;
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            n += (at(x, y) | (y + 1 < height ? at(x, y + 1) : uint8_t{0})) != 0;
        return n;
    };
    // Step s's columns: kLineStepPx of them from the block's first, the last step short.
    const auto stepInk = [&](int s, int y) {
        return inkAcross(from + s * kLineStepPx, std::min(to, from + (s + 1) * kLineStepPx), y);
    };
    std::vector<int> count(static_cast<size_t>(steps) * height);
    for (int s = 0; s < steps; ++s) {
        const int x0 = from + s * kLineStepPx;
        if (x0 + kLineStepPx > std::min(to, width)) {
            for (int y = 0; y < height; ++y)
                count[static_cast<size_t>(s) * height + y] = stepInk(s, y);
            continue;
        }
        // A whole step's eight columns as a word of bytes 0 or 1 a row.
        const auto word = [&](int y) {
            uint64_t w = 0;
            if (y < height) std::memcpy(&w, &at(x0, y), sizeof w);
            return w;
        };
        uint64_t below = word(0);
        for (int y = 0; y < height; ++y) {
            const uint64_t here = below;
            below = word(y + 1);
            count[static_cast<size_t>(s) * height + y] = bytesSet(here | below);
        }
    }
    const auto own = [&](int s, int y) {
        const size_t i = static_cast<size_t>(s) * height;
        const int above = y >= aside ? count[i + y - aside] : 0;
        const int below = y + aside < height ? count[i + y + aside] : 0;
        return std::max(0, count[i + y] - std::max(above, below));
    };
    // The path of most own ink ending in each row, step by step.
    std::vector<int> best(static_cast<size_t>(steps) * height);
    std::vector<int8_t> came(best.size(), 0);
    for (int y = 0; y < height; ++y) best[static_cast<size_t>(y)] = own(0, y);
    for (int s = 1; s < steps; ++s)
        for (int y = 0; y < height; ++y) {
            const size_t i = static_cast<size_t>(s) * height + y, p = i - height;
            int8_t move = 0;
            int previous = best[p];
            if (s % kLineTurnSteps == 0) {
                if (y > 0 && best[p - 1] > previous) previous = best[p - 1], move = -1;
                if (y + 1 < height && best[p + 1] > previous) previous = best[p + 1], move = 1;
            }
            best[i] = previous + own(s, y);
            came[i] = move;
        }
    const int needed =
        std::max(static_cast<int>(std::ceil(kLineCoverage * (to - from))), width / 3);
    // The rows the best paths end in, each the best within `aside` rows, best first.
    const size_t last = static_cast<size_t>(steps - 1) * height;
    std::vector<int> ends;
    for (int y = 0; y < height; ++y) {
        if (best[last + y] < needed) continue;
        bool peak = true;
        for (int d = std::max(0, y - aside); d <= std::min(height - 1, y + aside) && peak; ++d)
            peak = best[last + d] < best[last + y] || (best[last + d] == best[last + y] && d >= y);
        if (peak) ends.push_back(y);
    }
    std::sort(ends.begin(), ends.end(),
              [&](int a, int b) { return best[last + a] > best[last + b]; });
    std::vector<int> path(static_cast<size_t>(steps));
    for (int end : ends) {
        path.back() = end;
        for (size_t s = path.size() - 1; s > 0; --s)
            path[s - 1] = path[s] + came[s * height + path[s]];
        // The ink on the path where nothing lies a little above or below it (a line found
        // before may have taken some): a row of letters' tops has their strokes below it at
        // every letter, a line has stretches of its own. Twenty times as long as the line is
        // thick at most, as a part that goes as a rule.
        int alone = 0;
        for (int s = 0; s < steps; ++s) {
            const int y = path[static_cast<size_t>(s)];
            if (stepInk(s, y - aside) == 0 && stepInk(s, y + aside) == 0) alone += stepInk(s, y);
        }
        if (alone < std::max(needed, 20 * widest)) continue;
        // The line is left out along its path and beyond the block to the raster's sides, in
        // steps of kLineStepPx columns, its end rows kept beyond the block.
        int x0 = width, x1 = -1, y0 = height, y1 = -1;
        for (int stepX = from - (from + kLineStepPx - 1) / kLineStepPx * kLineStepPx; stepX < width;
             stepX += kLineStepPx) {
            const int s = std::clamp((stepX - from) / kLineStepPx, 0, steps - 1);
            const int y = path[static_cast<size_t>(s)];
            const int stepEnd = stepX + kLineStepPx;
            if (inkAcross(stepX, stepEnd, y - aside) > 0 ||
                inkAcross(stepX, stepEnd, y + aside) > 0)
                continue;
            for (int x = std::max(0, stepX); x < std::min(width, stepEnd); ++x)
                for (int on = y; on <= std::min(y + 1, height - 1); ++on) {
                    if (!at(x, on)) continue;
                    int top = on, bottom = on;
                    while (top > 0 && at(x, top - 1)) --top;
                    while (bottom + 1 < height && at(x, bottom + 1)) ++bottom;
                    if (bottom - top + 1 > widest) continue;
                    for (int k = top; k <= bottom; ++k) {
                        at(x, k) = 0;
                        erased.push_back({x, k});
                    }
                    // Its grey edges too, that a threshold at another scale takes for ink.
                    for (int k = std::max(0, top - 1); k <= std::min(height - 1, bottom + 1); ++k)
                        leftOut[static_cast<size_t>(k) * width + x] = 1;
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, top), y1 = std::max(y1, bottom);
                }
        }
        if (x1 >= 0) lines.push_back({LeftOutKind::Rule, {x0, y0, x1 - x0 + 1, y1 - y0 + 1}});
    }
    return lines;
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
    // The px of ruled lines left out, beside whole parts.
    std::vector<std::array<int, 2>> lineErased;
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
        for (const auto& [x, y] : lineErased) {
            --rows[static_cast<size_t>(y)];
            --columnSteps[static_cast<size_t>(x)];
            ++columnSteps[static_cast<size_t>(x) + 1];
            --kept;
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
    // Last, the thin straight lines along the rows that are joined to letters or broken.
    const auto leaveOutLines = [&] {
        if (found.block.width == 0) return;
        // The strokes' width: the median length of the kept runs along the rows.
        std::vector<int> lengths;
        for (size_t i = 0; i < runs.size(); ++i)
            if (!runLeftOut(i)) lengths.push_back(runs[i].x1 - runs[i].x0);
        const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
        std::nth_element(lengths.begin(), middle, lengths.end());
        for (const LeftOutPart& line :
             findRuledLines(raster, found.leftOut, found.block, *middle, lineErased))
            found.parts.push_back(line);
        found.block = writingBlock();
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
    leaveOutLines();
    return found;
}

}  // namespace scriptal
