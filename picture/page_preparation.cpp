// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting the sheet out of a photo and thresholding under an uneven light.
#include "picture/page_preparation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

#include "picture/processor_copies.h"

namespace scriptal {
namespace {

// The levels of some pixels, counted.
struct LevelCounts {
    std::array<int64_t, 256> counts{};
    int64_t total = 0;
    void add(uint8_t level) {
        ++counts[level];
        ++total;
    }
    // The level below which `fraction` of the levels lie: the one at place
    // trunc(fraction * (total - 1)) of the levels sorted; 255 of no pixel.
    uint8_t percentile(double fraction) const {
        if (total == 0) return 255;
        const auto place = static_cast<int64_t>(fraction * static_cast<double>(total - 1));
        int64_t below = 0;
        for (int v = 0; v < 255; ++v)
            if ((below += counts[static_cast<size_t>(v)]) > place) return static_cast<uint8_t>(v);
        return 255;
    }
};

uint8_t level(const GreyPicture& p, int x, int y) {
    return p
        .luminance[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}

// The border is "clearly darker" when it is at least this many levels below the paper.
constexpr int kSheetContrastLevels = 40;
// The sheet must cover at least this share of the picture to be cut out.
constexpr double kSheetMinShare = 0.2;
// Light is even when the paper's level varies over the page by at most this share of the
// ink-to-paper contrast; then Otsu's global threshold is kept. Measured on the reduced CC-BY
// scans: 0.30 and 0.34 for two evenly lit ones, 0.83 and 0.98 for a yellowed and a stained
// one (Otsu turns the stained one 93 % black); photos of a sheet on a table from 0.77 up.
constexpr double kEvenLightSpread = 0.75;

// The table's pixels on the preview of a picture whose middle is at `paper` and whose border is
// at `table` (grey levels); 1 for table.
std::vector<uint8_t> findTable(const GreyPicture& preview, int paper, int table) {
    const int width = preview.width, height = preview.height;
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The table: pixels reached from the picture's edge (4-connected) that stay below three
    // quarters of the way to the paper and lie on no sharp edge. The sheet's border is a sharp
    // edge all round, even where the light falls off; a light that falls off across the table or
    // the paper makes none.
    const int ceiling = table + 3 * (paper - table) / 4;
    // An edge is sharp when the brighter side is half the paper-to-table ratio brighter
    // than the darker, over 4 px of the preview: light multiplies the levels, so the ratio holds
    // where the light is low (4 levels are added against the noise of dark pixels).
    const double sharpRatio = 1.0 + (static_cast<double>(paper + 4) / (table + 4) - 1.0) / 2.0;
    auto sharpBetween = [&](int a, int b) {
        return std::max(a, b) + 4 >= sharpRatio * (std::min(a, b) + 4);
    };
    auto onEdge = [&](int x, int y) {
        const int xa = std::max(0, x - 2), xb = std::min(width - 1, x + 2);
        const int ya = std::max(0, y - 2), yb = std::min(height - 1, y + 2);
        return sharpBetween(level(preview, xa, y), level(preview, xb, y)) ||
               sharpBetween(level(preview, x, ya), level(preview, x, yb));
    };
    // The edges widen by 2 px each way, so that a short break in the border (a fold, a strand
    // of ink across it) lets no fill through.
    std::vector<uint8_t> edgeRow(pixelCount, 0), edge(pixelCount, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (onEdge(x, y))
                for (int dx = std::max(0, x - 2); dx <= std::min(width - 1, x + 2); ++dx)
                    edgeRow[static_cast<size_t>(y) * width + dx] = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (edgeRow[static_cast<size_t>(y) * width + x])
                for (int dy = std::max(0, y - 2); dy <= std::min(height - 1, y + 2); ++dy)
                    edge[static_cast<size_t>(dy) * width + x] = 1;
    std::vector<uint8_t> isTable(pixelCount, 0);
    std::deque<int> queue;
    // First through the pixels on no edge; then, from there, into the edges' pixels darker than
    // the mid level: the table's side of the sheet's border, a thin dark frame of a scan.
    bool intoEdges = false;
    const int midLevel = (paper + table) / 2;
    auto reach = [&](int x, int y) {
        const size_t i =
            static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        if (isTable[i] || edge[i] != intoEdges ||
            preview.luminance[i] >= (intoEdges ? midLevel : ceiling))
            return;
        isTable[i] = 1;
        queue.push_back(static_cast<int>(i));
    };
    auto spread = [&] {
        while (!queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            const int x = i % width, y = i / width;
            if (x > 0) reach(x - 1, y);
            if (x < width - 1) reach(x + 1, y);
            if (y > 0) reach(x, y - 1);
            if (y < height - 1) reach(x, y + 1);
        }
    };
    for (int x = 0; x < width; ++x) reach(x, 0), reach(x, height - 1);
    for (int y = 0; y < height; ++y) reach(0, y), reach(width - 1, y);
    spread();
    intoEdges = true;
    for (int x = 0; x < width; ++x) reach(x, 0), reach(x, height - 1);
    for (int y = 0; y < height; ++y) reach(0, y), reach(width - 1, y);
    for (size_t i = 0; i < pixelCount; ++i)
        if (isTable[i]) queue.push_back(static_cast<int>(i));
    spread();
    // The sheet's border is blurred: the table grows by 2 px of the preview.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint8_t> grown = isTable;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (isTable[i]) continue;
                if ((x > 0 && isTable[i - 1]) || (x < width - 1 && isTable[i + 1]) ||
                    (y > 0 && isTable[i - width]) || (y < height - 1 && isTable[i + width]))
                    grown[i] = 1;
            }
        isTable = std::move(grown);
    }

    return isTable;
}

}  // namespace

GreyPicture cropToSheet(const GreyPicture& picture) {
    std::optional<SheetCut> cut = cutSheet(picture);
    return cut ? std::move(cut->sheet) : picture;
}

std::optional<SheetCut> cutSheet(const GreyPicture& picture) {
    // The sheet is looked for on a preview of at most 640 x 480 px.
    const GreyPicture preview = reduceToFit(picture, 640, 480);
    const int width = preview.width, height = preview.height;
    if (width < 32 || height < 32) return std::nullopt;

    LevelCounts middle, border;
    const int frame = std::max(2, std::min(width, height) / 32);  // px of the preview
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x >= width / 4 && x < 3 * width / 4 && y >= height / 4 && y < 3 * height / 4)
                middle.add(level(preview, x, y));
            if (x < frame || x >= width - frame || y < frame || y >= height - frame)
                border.add(level(preview, x, y));
        }
    const int paper = middle.percentile(0.9);
    const int table = border.percentile(0.5);
    if (paper - table < kSheetContrastLevels) return std::nullopt;

    std::vector<uint8_t> isTable = findTable(preview, paper, table);
    const size_t pixelCount = isTable.size();
    std::deque<int> queue;

    // The sheet is the largest 4-connected part of what is not table; a bright spot on the
    // table is table.
    std::vector<int> part(pixelCount, -1);
    int sheetPart = -1;
    int64_t sheetPixels = 0;
    for (size_t start = 0; start < pixelCount; ++start) {
        if (isTable[start] || part[start] >= 0) continue;
        const int label = static_cast<int>(start);
        int64_t size = 0;
        part[start] = label;
        queue.push_back(label);
        while (!queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            ++size;
            const int x = i % width, y = i / width;
            for (const int j : {x > 0 ? i - 1 : -1, x < width - 1 ? i + 1 : -1,
                                y > 0 ? i - width : -1, y < height - 1 ? i + width : -1}) {
                if (j < 0 || isTable[static_cast<size_t>(j)] || part[static_cast<size_t>(j)] >= 0)
                    continue;
                part[static_cast<size_t>(j)] = label;
                queue.push_back(j);
            }
        }
        if (size > sheetPixels) sheetPixels = size, sheetPart = label;
    }
    for (size_t i = 0; i < pixelCount; ++i)
        if (part[i] != sheetPart) isTable[i] = 1;

    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!isTable[static_cast<size_t>(y) * width + x]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (static_cast<double>(sheetPixels) < kSheetMinShare * static_cast<double>(pixelCount))
        return std::nullopt;

    // Each table pixel of the preview takes the paper level of the sheet beside it on its row:
    // the brightest of the three nearest sheet pixels on that side (ink is darker).
    std::vector<uint8_t> fill(pixelCount, static_cast<uint8_t>(paper));
    for (int y = top; y <= bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * width;
        int first = -1, last = -1;
        for (int x = left; x <= right; ++x)
            if (!isTable[row + x]) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        auto brightest = [&](int from, int step) {
            uint8_t best = 0;
            for (int k = 0, x = from; k < 3 && x >= first && x <= last; x += step)
                if (!isTable[row + x]) best = std::max(best, preview.luminance[row + x]), ++k;
            return best;
        };
        const uint8_t leftPaper = brightest(first, 1), rightPaper = brightest(last, -1);
        for (int x = left; x <= right; ++x)
            if (isTable[row + x]) fill[row + x] = x < first ? leftPaper : rightPaper;
    }

    // The box and the table in the picture's own pixels: preview pixel (x, y) covers picture
    // columns [x pictureWidth / width, (x + 1) pictureWidth / width) and likewise rows.
    const int64_t pictureWidth = picture.width, pictureHeight = picture.height;
    const int firstColumn = static_cast<int>(left * pictureWidth / width),
              endColumn = static_cast<int>((right + 1) * pictureWidth / width);
    const int firstRow = static_cast<int>(top * pictureHeight / height),
              endRow = static_cast<int>((bottom + 1) * pictureHeight / height);
    SheetCut cut;
    cut.box = {firstColumn, firstRow, endColumn - firstColumn, endRow - firstRow};
    GreyPicture& sheet = cut.sheet;
    sheet.pixelsPerMetreY = picture.pixelsPerMetreY;
    sheet.width = endColumn - firstColumn;
    sheet.height = endRow - firstRow;
    sheet.luminance.resize(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height));
    // The sheet's rows as they are, then the table's pixels painted over: the preview column of
    // each picture column found once.
    std::vector<uint32_t> previewColumn(static_cast<size_t>(sheet.width));
    for (int x = firstColumn; x < endColumn; ++x)
        previewColumn[static_cast<size_t>(x - firstColumn)] =
            static_cast<uint32_t>(x * width / pictureWidth);
    for (int y = firstRow; y < endRow; ++y) {
        const size_t previewRow =
            static_cast<size_t>(y * height / pictureHeight) * static_cast<size_t>(width);
        uint8_t* out = sheet.luminance.data() + static_cast<size_t>(y - firstRow) * sheet.width;
        std::memcpy(out,
                    picture.luminance.data() + static_cast<size_t>(y) * picture.width + firstColumn,
                    static_cast<size_t>(sheet.width));
        for (int x = 0; x < sheet.width; ++x) {
            const size_t p = previewRow + previewColumn[static_cast<size_t>(x)];
            if (isTable[p]) out[x] = fill[p];
        }
    }
    return cut;
}

namespace {

// Whether the light is even (lightIsEven), and Otsu's threshold of the picture when it was
// found on the way.
struct Evenness {
    bool even = true;
    std::optional<int> otsuThreshold;
};

Evenness lightEvenness(const GreyPicture& picture) {
    const int w = picture.width, h = picture.height;
    if (w < 64 || h < 64) return {};
    constexpr int kBlocks = 8;
    int lowest = 255, highest = 0;
    // The blocks cover the picture: their counts add up to its histogram.
    LevelHistogram levels{};
    for (int by = 0; by < kBlocks; ++by)
        for (int bx = 0; bx < kBlocks; ++bx) {
            LevelCounts block;
            const int x0 = bx * w / kBlocks, x1 = (bx + 1) * w / kBlocks;
            for (int y = by * h / kBlocks; y < (by + 1) * h / kBlocks; ++y) {
                const uint8_t* row = picture.luminance.data() + static_cast<size_t>(y) * w;
                for (int x = x0; x < x1; ++x) ++block.counts[row[x]];
                block.total += std::max(0, x1 - x0);
            }
            for (size_t v = 0; v < levels.size(); ++v) levels[v] += block.counts[v];
            const int paper = block.percentile(0.9);
            lowest = std::min(lowest, paper);
            highest = std::max(highest, paper);
        }
    // Contrast: the difference of the mean levels of Otsu's two classes.
    const int t = otsuThreshold(levels);
    int64_t inkSum = 0, inkCount = 0, paperSum = 0, paperCount = 0;
    for (int v = 0; v < 256; ++v)
        if (v <= t)
            inkSum += v * levels[static_cast<size_t>(v)],
                inkCount += levels[static_cast<size_t>(v)];
        else
            paperSum += v * levels[static_cast<size_t>(v)],
                paperCount += levels[static_cast<size_t>(v)];
    if (inkCount == 0 || paperCount == 0) return {true, t};
    const double contrast = static_cast<double>(paperSum) / static_cast<double>(paperCount) -
                            static_cast<double>(inkSum) / static_cast<double>(inkCount);
    return {(highest - lowest) <= kEvenLightSpread * contrast, t};
}

}  // namespace

bool lightIsEven(const GreyPicture& picture) {
    return lightEvenness(picture).even;
}

namespace {

constexpr double kDeviationRange = 128.0;  // Sauvola's R, levels

// What a pixel's window tells of it before its limit is computed: paper or ink by more than
// the limit's rounding can move it, else undecided.
constexpr uint8_t kPaper = 0, kInk = 1, kUndecided = 2;

// The verdict on a pixel at `level` whose window's `pixels` levels sum to `sum`, their squares
// to `squareSum`, found with multiplications only and no branch, so that a row's pixels are
// judged side by side: the mean's division and the deviation's root cost more than the rest of
// the threshold. With m = sum / n and n^2 var = n squareSum - sum^2, the pixel is paper when
// e = level - m (1 - k) - margin > 0 and e^2 > (k m / R)^2 var, ink when
// e = level - m (1 - k) + margin <= 0 or e^2 < (k m / R)^2 var, here times n^4 on both sides.
// The limit as sauvolaRaster rounds it lies within 1e-6 levels of the true one (the root of the
// variance's rounding, 4e-11 levels^2 at most), so the margin of 1e-5 levels and the factors on
// the right give every pixel the side its rounded limit gives it. The integers are exact in
// doubles for a window of at most kMostQuickPixels.
constexpr int64_t kMostQuickPixels = 32768;  // its squares' sum stays below 2^31
inline uint8_t quickVerdict(double level, double sum, double squareSum, double pixels) {
    constexpr double kMarginLevels = 1e-5;
    constexpr double kRangeSquared =
        (kSauvolaSensitivity / kDeviationRange) * (kSauvolaSensitivity / kDeviationRange);
    const double variance = pixels * squareSum - sum * sum;  // n^2 var
    const double right = sum * sum * variance * kRangeSquared;
    const double above = pixels * level - (1 - kSauvolaSensitivity) * sum;  // n (level - m (1 - k))
    const double paperSide = (above - kMarginLevels * pixels) * pixels;
    const double inkSide = (above + kMarginLevels * pixels) * pixels;
    // At the mean or lighter is paper whatever the deviation: it stays below R.
    const bool paper = ((sum > 0) & (level * pixels >= sum)) |
                       ((paperSide > 0) & (paperSide * paperSide > right * (1 + 1e-9)));
    const bool ink = (inkSide <= 0) | (inkSide * inkSide < right * (1 - 1e-9));
    return static_cast<uint8_t>(!paper * (kUndecided - ink));
}

// A first verdict in single precision, so that twice as many pixels are judged side by side:
// the mean and the variance from the sums and 1 / n in floats (the variance within 0.04
// levels^2, of which the deviation's root keeps 0.2 levels at most, and the limit 0.03), a pixel
// more than kRoughMarginLevels from the limit on its side, the squares compared as in
// quickVerdict; the others are left to it.
inline uint8_t roughVerdict(float level, float sum, float squareSum, float perPixel) {
    constexpr float kRoughMarginLevels = 0.1f;
    constexpr auto kRangeSquared = static_cast<float>((kSauvolaSensitivity / kDeviationRange) *
                                                      (kSauvolaSensitivity / kDeviationRange));
    const float mean = sum * perPixel;
    const float variance = std::max(0.0f, squareSum * perPixel - mean * mean);
    const float right = mean * mean * variance * kRangeSquared;  // (k m / R)^2 var
    const float above = level - static_cast<float>(1 - kSauvolaSensitivity) * mean;
    const float paperSide = above - kRoughMarginLevels, inkSide = above + kRoughMarginLevels;
    const bool paper = (paperSide > 0) & (paperSide * paperSide > right);
    const bool ink = (inkSide <= 0) | (inkSide * inkSide < right);
    return static_cast<uint8_t>(!paper * (kUndecided - ink));
}

}  // namespace

SCRIPTAL_PER_PROCESSOR
Raster sauvolaRaster(const GreyPicture& picture) {
    const int width = picture.width, height = picture.height;
    const int half = sauvolaWindowPx(width, height) / 2;  // px each side of the centre
    constexpr double kSensitivity = kSauvolaSensitivity;

    // The levels and their squares summed down each column over the window's rows (at most
    // 32,767 rows of 255^2: 32 bits), moved a row at a time as the windows move down; then
    // along the row, so that a window's sums are two differences: the same integers as an
    // integral image's, without its rows.
    const auto columns = static_cast<size_t>(width);
    std::vector<uint32_t> columnSum(columns, 0), columnSquares(columns, 0);
    // The running sum of the levels wraps past 32 bits, but a window's, the difference of two,
    // stays exact: a window of 2,047 x 2,047 px at most (a side of 32,767 px) holds less than
    // 2^31 of them.
    std::vector<uint32_t> rowSum(columns + 1, 0);
    std::vector<int64_t> rowSquares(columns + 1, 0);
    // Each pixel's verdict of a whole window, found for the row at once, so that most pixels
    // cost no more than it; a window too large for quickVerdict tells paper only of the pixels
    // at its mean or lighter.
    std::vector<uint8_t> verdicts(columns + 8, kPaper);  // whole bytes of them
    const auto levelsOf = [&](int r) {
        return picture.luminance.data() + static_cast<size_t>(r) * columns;
    };
    Raster raster = Raster::blank(width, height);
    int firstRow = 0, endRow = 0;  // the rows summed in the columns
    for (int y = 0; y < height; ++y) {
        for (; endRow < std::min(height, y + half + 1); ++endRow) {
            const uint8_t* in = levelsOf(endRow);
            for (size_t x = 0; x < columns; ++x) {
                const uint32_t v = in[x];
                columnSum[x] += v;
                columnSquares[x] += v * v;
            }
        }
        for (; firstRow < std::max(0, y - half); ++firstRow) {
            const uint8_t* in = levelsOf(firstRow);
            for (size_t x = 0; x < columns; ++x) {
                const uint32_t v = in[x];
                columnSum[x] -= v;
                columnSquares[x] -= v * v;
            }
        }
        for (size_t x = 0; x < columns; ++x) {
            rowSum[x + 1] = rowSum[x] + columnSum[x];
            rowSquares[x + 1] = rowSquares[x] + columnSquares[x];
        }
        const uint8_t* levels = levelsOf(y);
        const int64_t rows = endRow - firstRow;
        uint8_t* out = raster.bits.data() + static_cast<size_t>(y) * raster.stride();
        // Pixel x, its window's `pixels` in columns firstColumn .. endColumn - 1.
        const auto threshold = [&](int x, size_t firstColumn, size_t endColumn, int64_t pixels) {
            const int64_t sum = static_cast<uint32_t>(rowSum[endColumn] - rowSum[firstColumn]);
            const int64_t level = levels[x];
            // The deviation of levels 0 .. 255 stays below R, so the limit lies below a mean
            // above 0: a pixel at the mean or lighter is paper whatever the deviation. In
            // integers: level >= sum / pixels.
            if (sum > 0 && level * pixels >= sum) return;
            const int64_t squareSum = rowSquares[endColumn] - rowSquares[firstColumn];
            const uint8_t verdict =
                pixels <= kMostQuickPixels
                    ? quickVerdict(static_cast<double>(level), static_cast<double>(sum),
                                   static_cast<double>(squareSum), static_cast<double>(pixels))
                    : kUndecided;
            if (verdict == kPaper) return;
            if (verdict == kInk) {
                out[x >> 3] &= static_cast<uint8_t>(~(0x80u >> (x & 7)));
                return;
            }
            const double count = static_cast<double>(pixels);
            const double mean = static_cast<double>(sum) / count;
            const double squares = static_cast<double>(squareSum);
            const double deviation = std::sqrt(std::max(0.0, squares / count - mean * mean));
            const double limit = mean * (1 + kSensitivity * (deviation / kDeviationRange - 1));
            if (static_cast<double>(level) <= limit)
                out[x >> 3] &= static_cast<uint8_t>(~(0x80u >> (x & 7)));
        };
        const auto cut = [&](int x) {
            const auto firstColumn = static_cast<size_t>(std::max(0, x - half));
            const auto endColumn = static_cast<size_t>(std::min(width, x + half + 1));
            threshold(x, firstColumn, endColumn,
                      rows * static_cast<int64_t>(endColumn - firstColumn));
        };
        // The windows cut by the left edge, those whole, those cut by the right edge.
        const int wholeFrom = std::min(half, width), wholeTo = std::max(wholeFrom, width - half);
        const int64_t wholePixels = rows * (2 * half + 1);
        for (int x = 0; x < wholeFrom; ++x) cut(x);
        const auto pixels32 = static_cast<uint32_t>(wholePixels);
        if (wholePixels <= kMostQuickPixels) {
            const float perPixel = 1.0f / static_cast<float>(wholePixels);
            for (int x = wholeFrom; x < wholeTo; ++x) {
                const auto sum = static_cast<int32_t>(rowSum[static_cast<size_t>(x + half + 1)] -
                                                      rowSum[static_cast<size_t>(x - half)]);
                const auto squares =
                    static_cast<int32_t>(rowSquares[static_cast<size_t>(x + half + 1)] -
                                         rowSquares[static_cast<size_t>(x - half)]);
                verdicts[static_cast<size_t>(x)] =
                    roughVerdict(static_cast<float>(levels[x]), static_cast<float>(sum),
                                 static_cast<float>(squares), perPixel);
            }
        } else {
            for (int x = wholeFrom; x < wholeTo; ++x) {
                const uint32_t sum = rowSum[static_cast<size_t>(x + half + 1)] -
                                     rowSum[static_cast<size_t>(x - half)];
                const bool darker = (sum == 0) | (uint32_t{levels[x]} * pixels32 < sum);
                verdicts[static_cast<size_t>(x)] = darker ? kUndecided : kPaper;
            }
        }
        // Eight verdicts a byte of the raster: the ink's set at once (the pixel of the byte's
        // first column in its high bit), the undecided one by one. Past the whole windows the
        // verdicts stay paper.
        for (int b = wholeFrom >> 3; b < (wholeTo + 7) >> 3; ++b) {
            uint64_t eight = 0;  // the byte's first column's verdict in the low byte
            std::memcpy(&eight, verdicts.data() + 8 * b, sizeof eight);
            if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
            if (eight == 0) continue;
            const uint64_t ink = eight & 0x0101010101010101u;
            out[b] &= static_cast<uint8_t>(~((ink * 0x8040201008040201u) >> 56));
            for (uint64_t undecided = eight & 0x0202020202020202u; undecided != 0;
                 undecided &= undecided - 1) {
                const int x = 8 * b + std::countr_zero(undecided) / 8;
                threshold(x, static_cast<size_t>(x - half), static_cast<size_t>(x + half + 1),
                          wholePixels);
            }
        }
        for (int x = wholeTo; x < width; ++x) cut(x);
    }
    return raster;
}

Raster pageRaster(const GreyPicture& picture) {
    const Evenness light = lightEvenness(picture);
    if (!light.even) return sauvolaRaster(picture);
    // The threshold toRaster would find again.
    if (light.otsuThreshold && !picture.twoColour)
        return thresholdRaster(picture, *light.otsuThreshold);
    return toRaster(picture);
}

}  // namespace scriptal
