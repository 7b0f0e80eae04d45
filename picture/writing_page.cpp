// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/writing_page.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace scriptal {
namespace {

// The writing is measured on a copy of at most this many px a side: a 300 dpi page keeps its
// strokes at least 2 px wide there.
constexpr int kMeasureSidePx = 2048;
// The strokes the busiest row crosses per 100 columns that the scale aims inside of: the
// analysis refuses a page outside 5 to 15.
constexpr double kFewestStrokesPer100Columns = 5.5;
constexpr double kMostStrokesPer100Columns = 14;
// The most pixels of a prepared page: sixteen windows, some 80 text lines at the writing's
// scale; a taller page is brought smaller.
constexpr double kMostPreparedPixels = 16.0 * 640 * 480;
// Resampling up is bounded: a small picture gains no detail from more pixels, and its
// lines are found no better.
constexpr double kMostUpscale = 1.5;

uint8_t levelAt(const GreyPicture& p, int x, int y) {
    return p
        .luminance[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}

// The picture resampled to `width` x `height` bilinearly: up, or down by a few per cent, where
// no source pixel falls between two samples.
GreyPicture bilinear(const GreyPicture& picture, int width, int height) {
    GreyPicture out;
    out.width = width;
    out.height = height;
    out.luminance.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const double sx = static_cast<double>(picture.width) / width;
    const double sy = static_cast<double>(picture.height) / height;
    for (int y = 0; y < height; ++y) {
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, picture.height - 1.0);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, picture.height - 1);
        const double wy = fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, picture.width - 1.0);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, picture.width - 1);
            const double wx = fx - x0;
            const double top = levelAt(picture, x0, y0) * (1 - wx) + levelAt(picture, x1, y0) * wx;
            const double bottom =
                levelAt(picture, x0, y1) * (1 - wx) + levelAt(picture, x1, y1) * wx;
            out.luminance[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(std::lround(top * (1 - wy) + bottom * wy));
        }
    }
    return out;
}

// The sheet without its first `right` columns and `down` rows, resampled to `width` x
// `height`: box average down, read in place; bilinear up.
GreyPicture resampled(const GreyPicture& sheet, int right, int down, int width, int height) {
    const GreyLevelsView part = withoutFirst(sheet, right, down);
    if (width <= part.width && height <= part.height) return reduceToFit(part, width, height);
    if (right == 0 && down == 0) return bilinear(sheet, width, height);
    return bilinear(reduceToFit(part, part.width, part.height), width, height);  // a copy
}

// The box grown by `pad` px each way, kept within `width` x `height`.
PixelBox padded(const PixelBox& box, int pad, int width, int height) {
    const int x0 = std::max(0, box.x - pad), y0 = std::max(0, box.y - pad);
    const int x1 = std::min(width, box.x + box.width + pad);
    const int y1 = std::min(height, box.y + box.height + pad);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A box of one raster in the px of another `ratio` times as large.
PixelBox scaledBox(const PixelBox& box, double ratio) {
    const int x0 = static_cast<int>(box.x * ratio), y0 = static_cast<int>(box.y * ratio);
    const int x1 = static_cast<int>(std::ceil((box.x + box.width) * ratio));
    const int y1 = static_cast<int>(std::ceil((box.y + box.height) * ratio));
    return {x0, y0, x1 - x0, y1 - y0};
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Light writing on a dark ground: the darker of Otsu's two classes covers most of the
// picture and is dark indeed (a grey or stained sheet is not), and the lighter is strokes, its
// runs along the rows far shorter than the darker's (a grey sheet on a white scanner bed has
// long light runs).
bool lightWritingOnDark(const GreyPicture& picture) {
    constexpr int64_t kDarkGroundLevel = 96;  // mean grey level of the ground at most
    const LevelHistogram levels = levelHistogram(picture);
    const int t = otsuThreshold(levels);
    size_t dark = 0;
    int64_t darkSum = 0;
    for (int v = 0; v <= t; ++v)
        dark += static_cast<size_t>(levels[static_cast<size_t>(v)]),
            darkSum += v * levels[static_cast<size_t>(v)];
    if (2 * dark <= picture.luminance.size() ||
        darkSum > kDarkGroundLevel * static_cast<int64_t>(dark))
        return false;
    std::vector<double> light, darkRuns;
    const int step = std::max(1, picture.height / 256);
    for (int y = 0; y < picture.height; y += step)
        for (int x = 0; x < picture.width;) {
            const bool isDark = levelAt(picture, x, y) <= t;
            int end = x;
            while (end < picture.width && (levelAt(picture, end, y) <= t) == isDark) ++end;
            (isDark ? darkRuns : light).push_back(end - x);
            x = end;
        }
    return 4 * median(light) < median(darkRuns);
}

// Row y's pixels x0 .. x1 - 1 a byte at a time, left to right: f(ink) for each byte that holds
// some of them, its ink bits 1 (the leftmost pixel in the most significant bit), the others 0.
template <class F>
void forInkBytes(const Raster& raster, int y, int x0, int x1, const F& f) {
    if (x1 <= x0) return;
    const uint8_t* row = raster.bits.data() + static_cast<size_t>(y) * raster.stride();
    const int first = x0 >> 3, last = (x1 - 1) >> 3;
    for (int b = first; b <= last; ++b) {
        unsigned ink = ~row[b] & 0xFFu;
        if (b == first) ink &= 0xFFu >> (x0 & 7);
        if (b == last) ink &= (0xFFu << (7 - ((x1 - 1) & 7))) & 0xFFu;
        f(ink);
    }
}

// The set bits of each byte: std::popcount is a library call on processors without POPCNT.
constexpr std::array<uint8_t, 256> kBitsSet = [] {
    std::array<uint8_t, 256> bits{};
    for (unsigned b = 0; b < 256; ++b) bits[b] = static_cast<uint8_t>(std::popcount(b));
    return bits;
}();

// The ink pixels of row y among x0 .. x1 - 1.
int inkInRow(const Raster& raster, int y, int x0, int x1) {
    int n = 0;
    forInkBytes(raster, y, x0, x1, [&](unsigned ink) { n += kBitsSet[ink]; });
    return n;
}

// The page at `at` px per px of the sheet, its grid `shiftRight` and `shiftDown` px of the sheet
// right of and below the sheet's corner: resampled, thresholded, what is not the writing
// erased; its block.
struct Rendering {
    PixelBox writing;
    int thresholdWindowPx = 0;
    std::vector<LeftOutPart> leftOut;
};
Rendering renderedPage(const GreyPicture& sheet, int probeWidth, const Raster& probeInk,
                       const WritingInk& writing, const PixelBox& sheetBlock, double at,
                       Raster& raster, int shiftRight = 0, int shiftDown = 0) {
    Rendering out;
    const bool shifted = shiftRight > 0 || shiftDown > 0;
    const int sourceWidth = sheet.width - shiftRight, sourceHeight = sheet.height - shiftDown;
    // A reduction keeps the proportions: one side may come out a pixel short.
    const GreyPicture scaled = resampled(
        sheet, shiftRight, shiftDown, std::max(1, static_cast<int>(std::lround(sourceWidth * at))),
        std::max(1, static_cast<int>(std::lround(sourceHeight * at))));
    const int width = scaled.width, height = scaled.height;
    // Sauvola's local threshold everywhere: on the stroke-thin, resampled page it keeps
    // faint strokes that one global threshold loses, and more pages pass the page tests.
    raster = sauvolaRaster(scaled);
    out.thresholdWindowPx = sauvolaWindowPx(width, height);
    // Px of the probe per px of this page, and the shift in px of the probe.
    double toProbe = static_cast<double>(probeWidth) / width;
    if (shifted) toProbe *= static_cast<double>(sourceWidth) / sheet.width;
    const double probeRight = static_cast<double>(shiftRight) * probeWidth / sheet.width;
    const double probeDown = static_cast<double>(shiftDown) * probeWidth / sheet.width;
    // The columns fall in the probe's in order: each probe column's first column here, so that
    // a probe row's left-out runs are erased as runs of columns; a probe row with nothing left
    // out (most) is passed over whole.
    const int probeColumns = probeInk.width();
    std::vector<int> firstColumnOf(static_cast<size_t>(probeColumns) + 1, width);
    for (int x = width - 1; x >= 0; --x)
        firstColumnOf[static_cast<size_t>(
            std::min(static_cast<int>(x * toProbe + probeRight), probeColumns - 1))] = x;
    for (size_t c = static_cast<size_t>(probeColumns); c-- > 0;)
        firstColumnOf[c] = std::min(firstColumnOf[c], firstColumnOf[c + 1]);
    for (int y = 0; y < height; ++y) {
        const int py = std::min(static_cast<int>(y * toProbe + probeDown), probeInk.height() - 1);
        const uint8_t* leftOut =
            writing.leftOut.data() + static_cast<size_t>(py) * static_cast<size_t>(probeColumns);
        const uint8_t* const end = leftOut + probeColumns;
        for (const uint8_t* at = leftOut; (at = static_cast<const uint8_t*>(std::memchr(
                                               at, 1, static_cast<size_t>(end - at))));) {
            const uint8_t* stop = at;
            while (stop < end && *stop) ++stop;
            for (int x = firstColumnOf[static_cast<size_t>(at - leftOut)];
                 x < firstColumnOf[static_cast<size_t>(stop - leftOut)]; ++x)
                raster.setInk(x, y, false);
            at = stop;
        }
    }
    for (const LeftOutPart& part : writing.parts) {
        PixelBox box = part.box;
        box.x -= static_cast<int>(std::lround(probeRight));
        box.y -= static_cast<int>(std::lround(probeDown));
        out.leftOut.push_back({part.kind, scaledBox(box, 1 / toProbe)});
    }
    PixelBox inSource = sheetBlock;
    inSource.x = std::max(0, inSource.x - shiftRight);
    inSource.y = std::max(0, inSource.y - shiftDown);
    const PixelBox block = scaledBox(inSource, at);
    const int bx0 = std::clamp(block.x, 0, width - 1);
    const int by0 = std::clamp(block.y, 0, height - 1);
    const int bx1 =
        std::clamp(block.x + block.width, bx0 + 1, std::min(width, bx0 + kWindowWidthPx));
    const int by1 = std::clamp(block.y + block.height, by0 + 1, height);
    out.writing = {bx0, by0, bx1 - bx0, by1 - by0};
    return out;
}

// The windows of whole text lines a page's writing block is cut into, px of the page.
std::vector<PixelBox> windowsOf(const Raster& raster, const PixelBox& writing) {
    std::vector<int> inkPerRow(static_cast<size_t>(writing.height), 0);
    for (int y = 0; y < writing.height; ++y)
        inkPerRow[y] = inkInRow(raster, writing.y + y, writing.x, writing.x + writing.width);
    std::vector<PixelBox> windows;
    for (const auto& [top, bottom] : windowRows(inkPerRow, kWindowHeightPx))
        windows.push_back({writing.x, writing.y + top, writing.width, bottom - top});
    return windows;
}
}  // namespace

int mostInkRunsPerRow(const Raster& raster, const PixelBox& block) {
    int most = 0;
    for (int y = block.y; y < block.y + block.height; ++y) {
        int runs = 0;
        unsigned previous = 0;  // the ink of the pixel before the byte, in bit 0
        forInkBytes(raster, y, block.x, block.x + block.width, [&](unsigned ink) {
            runs += kBitsSet[ink & ~((ink >> 1) | (previous << 7)) & 0xFFu];
            previous = ink & 1u;
        });
        most = std::max(most, runs);
    }
    return most;
}

WritingSize measureWritingSize(const Raster& raster, const PixelBox& block) {
    WritingSize size;
    if (block.width <= 0 || block.height <= 0) return size;
    // Strips narrow enough that a line tilted by 2 degrees moves by less than a stroke in one.
    const int strip = std::clamp(block.width / 10, 24, 200);
    std::vector<double> heights;
    std::vector<int> profile(static_cast<size_t>(block.height));
    for (int x0 = block.x; x0 + strip / 2 <= block.x + block.width; x0 += strip) {
        const int x1 = std::min(x0 + strip, block.x + block.width);
        int most = 0;
        for (int y = 0; y < block.height; ++y) {
            const int n = inkInRow(raster, block.y + y, x0, x1);
            profile[y] = n;
            most = std::max(most, n);
        }
        if (most == 0) continue;
        // Each line: a run of rows holding an eighth of the strip's densest row at least, so
        // that the sparse rows between lines (ascenders, descenders) part them. Its small
        // letters: the rows between the 10th and 90th percentiles of the run's ink, which hold
        // 80 % of it, spread over the x-height; the letters' bars make the densest rows, so a
        // share of the densest would take a bar for the line.
        const int floor = std::max(1, most / 8);
        for (int y = 0; y < block.height;) {
            if (profile[y] < floor) {
                ++y;
                continue;
            }
            int end = y, ink = 0;
            while (end < block.height && profile[end] >= floor) ink += profile[end++];
            if (end - y >= 3) {
                int running = 0, low = -1, high = -1;
                for (int r = y; r < end; ++r) {
                    running += profile[r];
                    if (low < 0 && 10 * running >= ink) low = r;
                    if (high < 0 && 10 * running >= 9 * ink) high = r;
                }
                heights.push_back((high - low + 1) / 0.8);
            }
            y = end;
        }
    }
    size.xHeightPx = median(heights);

    std::vector<double> runs;
    for (int y = block.y; y < block.y + block.height; y += 2) {
        int run = 0;  // px of ink so far in the run going on
        forInkBytes(raster, y, block.x, block.x + block.width, [&](unsigned ink) {
            if (ink == 0xFFu) {
                run += 8;
                return;
            }
            for (unsigned bit = 0x80u; bit != 0; bit >>= 1)
                if (ink & bit) {
                    ++run;
                } else if (run > 0) {
                    runs.push_back(run);
                    run = 0;
                }
        });
        if (run > 0) runs.push_back(run);
    }
    size.strokeWidthPx = median(std::move(runs));
    return size;
}

std::vector<std::pair<int, int>> windowRows(const std::vector<int>& inkPerRow, int maxHeight) {
    std::vector<std::pair<int, int>> windows;
    const int rows = static_cast<int>(inkPerRow.size());
    if (rows == 0) return windows;
    // Windows of about equal height, so that none is a strip of one or two lines: each cut at
    // the row of least ink (the white between two text lines) within a quarter of a window of
    // its even place, the lowest such row on a tie.
    const int count = (rows + maxHeight - 1) / maxHeight;
    const int reach = rows / count / 4;
    int bottom = rows;
    for (int k = 1; k < count; ++k) {
        const int even = rows - k * rows / count;
        const int from = std::max({even - reach, bottom - maxHeight, 1});
        const int to = std::min(even + reach, bottom - 1);
        int cut = std::clamp(even, from, to);
        for (int y = from; y <= to; ++y)
            if (inkPerRow[y] < inkPerRow[cut] || (inkPerRow[y] == inkPerRow[cut] && y > cut))
                cut = y;
        windows.emplace_back(cut, bottom);
        bottom = cut;
    }
    // The last window may be taller than the others were cut: split what is left again.
    while (bottom > maxHeight) {
        int cut = bottom - maxHeight;
        for (int y = cut; y <= bottom - maxHeight / 2; ++y)
            if (inkPerRow[y] < inkPerRow[cut]) cut = y;
        windows.emplace_back(cut, bottom);
        bottom = cut;
    }
    windows.emplace_back(0, bottom);
    return windows;
}

PreparedPage prepareWritingPage(const GreyPicture& input, double scale) {
    PreparedPage page;
    PagePreparation& prep = page.preparation;

    // The sheet first: a dark table around a photographed sheet is no dark ground. Light
    // writing on a dark ground (which has no sheet to cut) is then turned: the darker of
    // Otsu's two classes covers most of it.
    std::optional<SheetCut> cut = cutSheet(input);
    GreyPicture turned;
    const GreyPicture* sheetPicture = cut ? &cut->sheet : &input;
    prep.sheet = cut ? cut->box : PixelBox{0, 0, input.width, input.height};
    if (lightWritingOnDark(*sheetPicture)) {
        turned = *sheetPicture;
        for (uint8_t& v : turned.luminance) v = static_cast<uint8_t>(255 - v);
        turned.twoColour = false;
        sheetPicture = &turned;
        prep.inverted = true;
    }
    const GreyPicture& sheet = *sheetPicture;

    // The writing found and measured on a copy the size of a page at 300 dpi at most.
    const double probeScale =
        std::min(1.0, static_cast<double>(kMeasureSidePx) / std::max(sheet.width, sheet.height));
    GreyPicture reduced;
    if (probeScale < 1)
        reduced = reduceToFit(sheet, std::max(1, static_cast<int>(sheet.width * probeScale)),
                              std::max(1, static_cast<int>(sheet.height * probeScale)));
    const GreyPicture& probe = probeScale < 1 ? reduced : sheet;
    Raster probeInk = pageRaster(probe);
    // Stamps and frames are told from letters by the writing's size: a part filled by a fifth
    // that spans twelve x-heights both ways is no letter; letters with ink-filled loops reach
    // four, and eight still took some.
    WritingSize size;
    const WritingInk writing =
        findWritingInk(probeInk, [&size](const Raster& found, const PixelBox& block) {
            size = measureWritingSize(found, block);
            return size.xHeightPx > 0 ? static_cast<int>(std::lround(12 * size.xHeightPx)) : 0;
        });
    // What is left out is a few parts: each row's marks found by memchr, not pixel by pixel.
    for (int y = 0; y < probeInk.height(); ++y) {
        const uint8_t* row = writing.leftOut.data() + static_cast<size_t>(y) * probeInk.width();
        const uint8_t* end = row + probeInk.width();
        for (const uint8_t* at = row;
             (at = static_cast<const uint8_t*>(std::memchr(at, 1, static_cast<size_t>(end - at))));
             ++at)
            probeInk.setInk(static_cast<int>(at - row), y, false);
    }
    const double toSheet = static_cast<double>(sheet.width) / probe.width;
    prep.xHeightPx = size.xHeightPx * toSheet;
    prep.strokeWidthPx = size.strokeWidthPx * toSheet;

    // The block in the sheet's px, padded by one x-height.
    const int pad = static_cast<int>(std::lround(std::max(prep.xHeightPx, 4.0)));
    const PixelBox sheetBlock = writing.block.width > 0 ? padded(scaledBox(writing.block, toSheet),
                                                                 pad, sheet.width, sheet.height)
                                                        : PixelBox{0, 0, sheet.width, sheet.height};

    // The scale that brings the x-height to its target, the block no wider than a window;
    // without a measure, the block is fitted to a window as a whole.
    if (scale <= 0)
        scale = prep.xHeightPx > 0
                    ? std::min(kTargetXHeightPx / prep.xHeightPx, kMostUpscale)
                    : std::min({1.0, static_cast<double>(kWindowHeightPx) / sheetBlock.height,
                                static_cast<double>(kWindowWidthPx) / sheetBlock.width});
    // The analysis takes a page whose busiest row crosses 5 to 15 strokes per 100 columns;
    // that count follows the scale inversely (the strokes stay, the columns grow), so the
    // scale is kept where it lands well inside.
    if (const int runs = mostInkRunsPerRow(probeInk, writing.block); runs > 0) {
        const double columnsAtScale1 = writing.block.width * toSheet;
        scale = std::clamp(scale, 100.0 * runs / (kMostStrokesPer100Columns * columnsAtScale1),
                           100.0 * runs / (kFewestStrokesPer100Columns * columnsAtScale1));
    }
    scale = std::min(scale, static_cast<double>(kWindowWidthPx) / std::max(1, sheetBlock.width));

    // The largest scale: the block no wider than a window, no more up than kMostUpscale, and
    // the page no larger than kMostPreparedPixels.
    const double widest = std::min(
        {static_cast<double>(kWindowWidthPx) / std::max(1, sheetBlock.width), kMostUpscale,
         std::sqrt(kMostPreparedPixels / (static_cast<double>(sheet.width) * sheet.height))});
    scale = std::min(scale, widest);
    Rendering at =
        renderedPage(sheet, probe.width, probeInk, writing, sheetBlock, scale, page.raster);
    prep.scale = scale;
    prep.writing = at.writing;
    prep.thresholdWindowPx = at.thresholdWindowPx;
    prep.leftOut = at.leftOut;
    // Fine strokes merge as the page shrinks, so the strokes a row crosses are counted again
    // on the page as made, and the scale mended, twice at most.
    for (int mend = 0; mend < 2; ++mend) {
        const double strokes =
            100.0 * mostInkRunsPerRow(page.raster, prep.writing) / std::max(1, prep.writing.width);
        double wanted = prep.scale;
        if (strokes > 0 && strokes < kFewestStrokesPer100Columns)
            wanted *= strokes / (kFewestStrokesPer100Columns + 1);
        else if (strokes > kMostStrokesPer100Columns)
            wanted = std::min(widest, wanted * strokes / (kMostStrokesPer100Columns - 1));
        if (std::fabs(wanted - prep.scale) < 0.01 * prep.scale) break;
        at = renderedPage(sheet, probe.width, probeInk, writing, sheetBlock, wanted, page.raster);
        prep.scale = wanted;
        prep.writing = at.writing;
        prep.thresholdWindowPx = at.thresholdWindowPx;
        prep.leftOut = at.leftOut;
    }
    prep.windows = windowsOf(page.raster, prep.writing);
    // Each other reading is a reduction of the sheet of its own, as the page is: made from the
    // page's grey instead, they came out less alike than the pages they stand for.
    const double pagePixels = static_cast<double>(page.raster.width()) * page.raster.height();
    double readingPixels = 0;
    for (size_t i = 0; i < std::size(kOtherReadingScales); ++i) {
        const double part = kOtherReadingScales[i];
        readingPixels += pagePixels * part * part;
        if (readingPixels > kMostOtherReadingPixels) break;
        PageReading reading;
        reading.scale = prep.scale * part;
        reading.shiftRightPx =
            std::min(sheet.width - 1,
                     static_cast<int>(std::lround(kOtherReadingShifts[i].right / reading.scale)));
        reading.shiftDownPx =
            std::min(sheet.height - 1,
                     static_cast<int>(std::lround(kOtherReadingShifts[i].down / reading.scale)));
        reading.writing =
            renderedPage(sheet, probe.width, probeInk, writing, sheetBlock, reading.scale,
                         reading.raster, reading.shiftRightPx, reading.shiftDownPx)
                .writing;
        reading.windows = windowsOf(reading.raster, reading.writing);
        prep.otherReadings.push_back(std::move(reading));
    }
    return page;
}

}  // namespace scriptal
