// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the picture format, making the 1-bit raster and reducing large pictures.
#include "picture/picture_decoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "picture/processor_copies.h"

namespace scriptal {

namespace {

// The most source columns an output column of a reduction weighs directly: those of a
// reduction by 3 at most; a stronger one sums a row's running sums.
constexpr int32_t kMostTaps = 4;

// A weighed sum of levels divided by the area it weighs, rounded to nearest:
// (sum + area / 2) / area in integers, by a multiplication by the reciprocal made larger by
// 2^-40 of itself. Of n = q area + r (r < area, n < 256 area), n / area rises by less than
// 256 2^-40 < 1 / area with it, so that it never reaches q + 1, and stays at q or above through
// the products' rounding (2^-52 of it at most); an area of 2^31 or more is divided.
class AreaMean {
  public:
    explicit AreaMean(int64_t area)
        : area_(area), reciprocal_(1.0 / static_cast<double>(area) * (1 + 0x1p-40)) {}
    uint8_t operator()(int64_t sum) const {
        const int64_t rounded = sum + area_ / 2;
        if (area_ >= (int64_t{1} << 31)) return static_cast<uint8_t>(rounded / area_);
        return static_cast<uint8_t>(
            static_cast<int64_t>(static_cast<double>(rounded) * reciprocal_));
    }
    // The same of a sum whose rounded value stays below 2^31.
    uint8_t of32(int32_t sum) const {
        return static_cast<uint8_t>(static_cast<int32_t>(
            static_cast<double>(sum + static_cast<int32_t>(area_ / 2)) * reciprocal_));
    }

  private:
    int64_t area_;
    double reciprocal_;
};

bool isBmp(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

int64_t u16(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8;
}

}  // namespace

std::optional<ClaimedSize> claimedSize(std::span<const uint8_t> bytes) {
    if (isBmp(bytes)) {
        if (bytes.size() < 26) return std::nullopt;
        if (u16(bytes, 14) == 12) return ClaimedSize{u16(bytes, 18), u16(bytes, 20)};
        const auto s32 = [&](size_t at) {
            return static_cast<int64_t>(static_cast<int32_t>(
                static_cast<uint32_t>(u16(bytes, at) | u16(bytes, at + 2) << 16)));
        };
        return ClaimedSize{std::abs(s32(18)), std::abs(s32(22))};
    }
    if (imageReaderFormat(bytes)) return imageReaderClaimedSize(bytes);
    if (bytes.size() < 12) return std::nullopt;
    // PCX: the window's corners, inclusive.
    const ClaimedSize pcx{u16(bytes, 8) - u16(bytes, 4) + 1, u16(bytes, 10) - u16(bytes, 6) + 1};
    if (pcx.width <= 0 || pcx.height <= 0) return std::nullopt;
    return pcx;
}

bool startsAsPicture(std::span<const uint8_t> bytes) {
    if (isBmp(bytes) || imageReaderFormat(bytes)) return true;
    return bytes.size() >= 4 && bytes[0] == 0x0A && bytes[1] <= 5 && bytes[2] <= 1 &&
           (bytes[3] == 1 || bytes[3] == 2 || bytes[3] == 4 || bytes[3] == 8);
}

bool implausiblySmall(std::span<const uint8_t> bytes) {
    const std::optional<ClaimedSize> size = claimedSize(bytes);
    // A claim past kMaxPictureSide or kMaxPicturePixels is the readers' to refuse as TooLarge.
    return size && size->width <= kMaxPictureSide && size->height <= kMaxPictureSide &&
           size->pixels() <= kMaxPicturePixels &&
           size->pixels() > kMostPixelsPerFileByte * static_cast<int64_t>(bytes.size());
}

std::optional<GreyPicture> decodePicture(std::span<const uint8_t> bytes, DecodeError* error,
                                         std::string* libraryMessage) {
    DecodeError e = DecodeError::None;
    std::optional<GreyPicture> pic;
    if (libraryMessage) libraryMessage->clear();
    if (implausiblySmall(bytes))
        e = DecodeError::Implausible;
    else if (isBmp(bytes))
        pic = decodeBmp(bytes, e);
    else if (imageReaderFormat(bytes))
        pic = decodeWithImageReader(bytes, e, libraryMessage);
    else
        pic = decodePcx(bytes, e);
    if (!pic && e == DecodeError::None) e = DecodeError::BadHeader;
    if (error) *error = pic ? DecodeError::None : e;
    return pic;
}

std::optional<Raster> decodeTwoColourRaster(std::span<const uint8_t> bytes, int maxWidth,
                                            int maxHeight) {
    if (isBmp(bytes)) return decodeBmpRaster(bytes, maxWidth, maxHeight);
    if (imageReaderFormat(bytes)) return std::nullopt;
    return decodePcxRaster(bytes, maxWidth, maxHeight);
}

LevelHistogram levelHistogram(const GreyPicture& picture) {
    LevelHistogram histogram{};
    for (uint8_t v : picture.luminance) ++histogram[v];
    return histogram;
}

int otsuThreshold(const GreyPicture& picture) {
    return otsuThreshold(levelHistogram(picture));
}

int otsuThreshold(const LevelHistogram& histogram) {
    if (std::count_if(histogram.begin(), histogram.end(), [](int64_t n) { return n > 0; }) < 2)
        return 127;

    int64_t total = 0, sumAll = 0;
    for (int i = 0; i < 256; ++i) total += histogram[i], sumAll += i * histogram[i];
    // Between-class variance up to a constant factor: (sumAll*w0 - sum0*total)^2 / (w0*w1);
    // the difference is exact in 64 bits (at most 255 * 10^16).
    int64_t w0 = 0, sum0 = 0;
    double best = -1;
    int threshold = 127;
    for (int t = 0; t < 255; ++t) {
        w0 += histogram[t];
        sum0 += t * histogram[t];
        const int64_t w1 = total - w0;
        if (w0 == 0) continue;
        if (w1 == 0) break;
        const double d = static_cast<double>(sumAll * w0 - sum0 * total);
        const double between = d * d / (static_cast<double>(w0) * static_cast<double>(w1));
        if (between > best) {
            best = between;
            threshold = t;
        }
    }
    return threshold;
}

Raster toRaster(const GreyPicture& picture) {
    return thresholdRaster(picture,
                           picture.twoColour ? picture.paperLevel - 1 : otsuThreshold(picture));
}

SCRIPTAL_PER_PROCESSOR
Raster thresholdRaster(const GreyPicture& picture, int limit) {
    Raster raster = Raster::blank(picture.width, picture.height);
    const size_t stride = static_cast<size_t>(raster.stride());
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* in =
            picture.luminance.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width);
        uint8_t* row = raster.bits.data() + static_cast<size_t>(y) * stride;
        // Eight pixels a byte, paper a 1 bit, without a branch; then the last pixels.
        const int whole = picture.width / 8;
        for (int b = 0; b < whole; ++b) {
            unsigned paper = 0;
            for (int k = 0; k < 8; ++k)
                paper |= static_cast<unsigned>(in[8 * b + k] > limit) << (7 - k);
            row[b] = static_cast<uint8_t>(paper);
        }
        for (int x = 8 * whole; x < picture.width; ++x)
            if (in[x] <= limit)
                row[x >> 3] = static_cast<uint8_t>(row[x >> 3] & ~(0x80 >> (x & 7)));
    }
    return raster;
}

GreyLevelsView withoutFirst(const GreyPicture& picture, int right, int down) {
    const auto stride = static_cast<size_t>(picture.width);
    return {
        picture.luminance.data() + static_cast<size_t>(down) * stride + static_cast<size_t>(right),
        picture.width - right, picture.height - down, stride};
}

GreyPicture reduceToFit(const GreyPicture& picture, int maxWidth, int maxHeight) {
    if (picture.width <= std::max(maxWidth, 1) && picture.height <= std::max(maxHeight, 1))
        return picture;
    return reduceToFit(withoutFirst(picture, 0, 0), maxWidth, maxHeight);
}

SCRIPTAL_PER_PROCESSOR
GreyPicture reduceToFit(const GreyLevelsView& part, int maxWidth, int maxHeight) {
    const int64_t width = part.width, height = part.height;
    maxWidth = std::max(maxWidth, 1);
    maxHeight = std::max(maxHeight, 1);
    if (width <= maxWidth && height <= maxHeight) {
        GreyPicture copy;
        copy.width = part.width;
        copy.height = part.height;
        copy.luminance.reserve(static_cast<size_t>(width * height));
        for (int64_t y = 0; y < height; ++y) {
            const uint8_t* row = part.levels + static_cast<size_t>(y) * part.stride;
            copy.luminance.insert(copy.luminance.end(), row, row + width);
        }
        return copy;
    }

    // The tighter side fits exactly; the other keeps the proportion, truncated, at least 1 px.
    int64_t outWidth = maxWidth, outHeight = maxHeight;
    if (width * maxHeight >= height * maxWidth)
        outHeight = std::max<int64_t>(1, height * maxWidth / width);
    else
        outWidth = std::max<int64_t>(1, width * maxHeight / height);

    // Source pixel i spans [i * outWidth, (i + 1) * outWidth) and output pixel x spans
    // [x * width, (x + 1) * width) on a common axis (likewise rows); each source pixel weighs by
    // the length of the overlap. The source pixels an output pixel or row overlaps, from
    // `first`, and their weights.
    struct Share {
        int64_t first = 0;
        std::vector<int64_t> weights;
    };
    const auto sharesOf = [](int64_t sourceSize, int64_t outSize) {
        std::vector<Share> shares(static_cast<size_t>(outSize));
        for (int64_t o = 0; o < outSize; ++o) {
            const int64_t lo = o * sourceSize, hi = (o + 1) * sourceSize;
            Share& s = shares[static_cast<size_t>(o)];
            s.first = lo / outSize;
            for (int64_t i = s.first; i * outSize < hi; ++i)
                s.weights.push_back(std::min(hi, (i + 1) * outSize) - std::max(lo, i * outSize));
        }
        return shares;
    };
    const std::vector<Share> rows = sharesOf(height, outHeight);
    // An output column's first and last source columns and their weights; those between weigh
    // outWidth each, a whole source column.
    struct Ends {
        int32_t first, last;
        int64_t firstWeight, lastWeight;
    };
    std::vector<Ends> columns;
    columns.reserve(static_cast<size_t>(outWidth));
    for (const Share& s : sharesOf(width, outWidth)) {
        const auto last = static_cast<int32_t>(s.first + std::ssize(s.weights) - 1);
        columns.push_back(
            {static_cast<int32_t>(s.first), last, s.weights.front(), s.weights.back()});
    }

    GreyPicture out;
    out.width = static_cast<int>(outWidth);
    out.height = static_cast<int>(outHeight);
    out.luminance.resize(static_cast<size_t>(outWidth * outHeight));
    const AreaMean meanOf(width * height);
    // An output row's source rows weighed together, column by column: the row weights add up
    // to height, so at most height * 255, 32 bits. Then its columns weighed together, at most
    // width * height * 255.
    // Zeros past the last column, which a weight of 0 reads.
    std::vector<int32_t> column(static_cast<size_t>(width) + kMostTaps - 1, 0);
    std::vector<int64_t> columnsBefore(static_cast<size_t>(width) + 1, 0);  // their running sum
    // Reduced by 3 at most, an output column holds parts of four source columns at most:
    // their weights, 0 for a column it does not reach, summed without the running sums.
    struct Taps {
        int32_t first;
        std::array<int64_t, kMostTaps> weights;
    };
    std::vector<Taps> taps;
    if (std::all_of(columns.begin(), columns.end(),
                    [](const Ends& c) { return c.last - c.first < kMostTaps; }))
        for (const Ends& c : columns) {
            Taps t{c.first, {}};
            for (int32_t k = 1; k < c.last - c.first; ++k)
                t.weights[static_cast<size_t>(k)] = outWidth;
            t.weights[0] = c.firstWeight;
            if (c.last != c.first) t.weights[static_cast<size_t>(c.last - c.first)] = c.lastWeight;
            taps.push_back(t);
        }
    // Where every sum stays below 2^31 (a part of less than 2^23 px), the taps in 32 bits, one
    // array a tap, so that a row's output pixels are summed side by side.
    const bool narrow = !taps.empty() && width * height < (int64_t{1} << 23);
    std::vector<int32_t> firsts;
    std::array<std::vector<int32_t>, kMostTaps> narrowWeights;
    if (narrow) {
        for (const Taps& t : taps) {
            firsts.push_back(t.first);
            for (size_t k = 0; k < kMostTaps; ++k)
                narrowWeights[k].push_back(static_cast<int32_t>(t.weights[k]));
        }
    }
    for (int64_t y = 0; y < outHeight; ++y) {
        const Share& rowShare = rows[static_cast<size_t>(y)];
        for (size_t j = 0; j < rowShare.weights.size(); ++j) {
            const uint8_t* in =
                part.levels +
                static_cast<size_t>(rowShare.first + static_cast<int64_t>(j)) * part.stride;
            const auto weight = static_cast<int32_t>(rowShare.weights[j]);
            if (j == 0)
                for (int64_t i = 0; i < width; ++i) column[static_cast<size_t>(i)] = weight * in[i];
            else
                for (int64_t i = 0; i < width; ++i)
                    column[static_cast<size_t>(i)] += weight * in[i];
        }
        uint8_t* outRow = out.luminance.data() + static_cast<size_t>(y * outWidth);
        if (narrow) {
            const int32_t *w0 = narrowWeights[0].data(), *w1 = narrowWeights[1].data(),
                          *w2 = narrowWeights[2].data(), *w3 = narrowWeights[3].data();
            for (int64_t x = 0; x < outWidth; ++x) {
                const int32_t* from = column.data() + firsts[static_cast<size_t>(x)];
                outRow[x] = meanOf.of32(w0[x] * from[0] + w1[x] * from[1] + w2[x] * from[2] +
                                        w3[x] * from[3]);
            }
            continue;
        }
        if (!taps.empty()) {
            for (int64_t x = 0; x < outWidth; ++x) {
                const Taps& c = taps[static_cast<size_t>(x)];
                const int32_t* from = column.data() + c.first;
                const int64_t sum = c.weights[0] * from[0] + c.weights[1] * from[1] +
                                    c.weights[2] * from[2] + c.weights[3] * from[3];
                outRow[x] = meanOf(sum);
            }
            continue;
        }
        for (int64_t i = 0; i < width; ++i)
            columnsBefore[static_cast<size_t>(i) + 1] =
                columnsBefore[static_cast<size_t>(i)] + column[static_cast<size_t>(i)];
        for (int64_t x = 0; x < outWidth; ++x) {
            const Ends& c = columns[static_cast<size_t>(x)];
            const auto first = static_cast<size_t>(c.first), last = static_cast<size_t>(c.last);
            const int64_t sum =
                first == last ? c.firstWeight * column[first]
                              : c.firstWeight * column[first] + c.lastWeight * column[last] +
                                    outWidth * (columnsBefore[last] - columnsBefore[first + 1]);
            outRow[x] = meanOf(sum);
        }
    }
    return out;
}

std::optional<Raster> loadRaster(std::span<const uint8_t> bytes, DecodeError* error) {
    std::optional<GreyPicture> pic = decodePicture(bytes, error);
    if (!pic) return std::nullopt;
    return toRaster(*pic);
}

}  // namespace scriptal
