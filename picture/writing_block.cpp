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

}  // namespace

WritingInk findWritingInk(const Raster& raster, const StampSide& stampSide) {
    const int width = raster.width(), height = raster.height();
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    WritingInk found;
    found.leftOut.assign(pixelCount, 0);
    // 0 paper, 1 ink not yet reached, then 2 + the part's number.
    std::vector<int32_t> label(pixelCount, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (raster.ink(x, y)) label[static_cast<size_t>(y) * width + x] = 1;

    std::vector<Part> parts;
    std::vector<int32_t> stack;
    for (size_t start = 0; start < pixelCount; ++start) {
        if (label[start] != 1) continue;
        const int32_t id = static_cast<int32_t>(parts.size()) + 2;
        Part part{width, height, -1, -1};
        label[start] = id;
        stack.push_back(static_cast<int32_t>(start));
        while (!stack.empty()) {
            const int32_t i = stack.back();
            stack.pop_back();
            const int x = i % width, y = i / width;
            ++part.pixels;
            part.left = std::min(part.left, x), part.right = std::max(part.right, x);
            part.top = std::min(part.top, y), part.bottom = std::max(part.bottom, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const size_t j = static_cast<size_t>(ny) * width + nx;
                    if (label[j] != 1) continue;
                    label[j] = id;
                    stack.push_back(static_cast<int32_t>(j));
                }
        }
        part.touchesEdge =
            part.left == 0 || part.top == 0 || part.right == width - 1 || part.bottom == height - 1;
        parts.push_back(part);
    }

    std::vector<uint8_t> partLeftOut(parts.size(), 0);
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
        for (size_t i = 0; i < pixelCount; ++i)
            if (label[i] >= 2 && partLeftOut[static_cast<size_t>(label[i] - 2)])
                found.leftOut[i] = 1;
    };
    const auto writingBlock = [&]() -> PixelBox {
        std::vector<int64_t> rows(static_cast<size_t>(height), 0),
            columns(static_cast<size_t>(width), 0);
        int64_t kept = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (label[i] < 2 || found.leftOut[i]) continue;
                ++rows[y], ++columns[x], ++kept;
            }
        if (kept == 0) return {};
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
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (found.leftOut[static_cast<size_t>(y) * width + x]) cleaned.setInk(x, y, false);
    if (const int side = stampSide(cleaned, found.block); side > 0) {
        leaveOut(side);
        found.block = writingBlock();
    }
    return found;
}

}  // namespace scriptal
