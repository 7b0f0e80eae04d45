// SPDX-License-Identifier: GPL-3.0-or-later
// Reading BMP, PCX, PNG, JPEG, TIFF, GIF and WebP pictures into grey levels, and making the 1-bit
// raster of a manuscript.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "picture/raster.h"

namespace scriptal {

// A decoded picture as grey levels, before it is made 1-bit.
struct GreyPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> luminance;  // width*height, row-major, 0 black .. 255 white
    bool twoColour = false;  // the file had exactly two colours (1-bit or a 2-entry palette)
    // Of a two-colour picture: the grey level of the lighter palette colour, the paper; every
    // level below it is ink (so none when the two colours have the same level).
    uint8_t paperLevel = 255;
    int pixelsPerMetreY = 0;  // vertical resolution the file states, px/m; 0 when none
};

enum class DecodeError {
    None,
    Truncated,
    BadHeader,
    BadSize,
    TooLarge,
    BadRle,
    NoPalette,
    Unsupported,
    Damaged,       // the reader found corrupt data where the picture should be
    Implausible,   // the header claims more pixels than a file of its length holds
    TooManyScans,  // a JPEG of more scans than kMostJpegScans
    NoReader,      // a format whose reader, the image codec (image_codec.h), is not there
};

// Truncated, BadRle and Damaged: the file was a picture, and lost or broke some of its bytes.
inline bool isDamage(DecodeError error) {
    return error == DecodeError::Truncated || error == DecodeError::BadRle ||
           error == DecodeError::Damaged;
}

// Largest side (px) and largest area (pixels) of a picture that is decoded.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr int64_t kMaxPicturePixels = 100'000'000;

// The most pixels a header may claim for each byte of its file. Written pages blown up 6 times
// reach 486 (1-bit PNG), a blank A4 page at 300 dpi 4,163 (LZW TIFF); a header alone, with
// nothing of the pixels, claims hundreds of thousands (JPEG) or millions (GIF).
inline constexpr int64_t kMostPixelsPerFileByte = 10'000;

// The most scans of a JPEG file that is decoded: a progressive JPEG has about ten, while a file
// that repeats an empty scan 100,000 times takes minutes to decode.
inline constexpr int kMostJpegScans = 300;

// The size a picture file's header claims, px, before any pixel is decoded.
struct ClaimedSize {
    int64_t width = 0, height = 0;
    int64_t pixels() const { return width * height; }
};

// What decoding would claim of memory, bytes: the file, then a Qt image of 4 bytes a pixel and
// the grey levels made of it.
inline int64_t decodingBytes(const ClaimedSize& size, int64_t fileBytes) {
    return fileBytes + 5 * size.pixels();
}

// The size the header of a BMP, a PCX or a file of imageReaderFormat claims (of a GIF the
// logical screen's, which Qt decodes whole, when larger than the first frame); nullopt when
// the header does not tell it.
std::optional<ClaimedSize> claimedSize(std::span<const uint8_t> bytes);

// True when the header claims more than kMostPixelsPerFileByte pixels a byte of the file, and
// no more than kMaxPictureSide and kMaxPicturePixels (a larger claim is TooLarge).
bool implausiblySmall(std::span<const uint8_t> bytes);

// The scans (SOS markers) of a JPEG file, counted by its markers' lengths and up to
// kMostJpegScans + 1; 0 for any other file.
int jpegScanCount(std::span<const uint8_t> bytes);

// A colour's exact luminance, 1000 times its grey level: 299 R + 587 G + 114 B.
inline unsigned luminanceSum(unsigned r, unsigned g, unsigned b) {
    return 299 * r + 587 * g + 114 * b;
}

// Grey level of a colour: (299 R + 587 G + 114 B) / 1000, truncated.
inline uint8_t luminanceOf(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint8_t>(luminanceSum(r, g, b) / 1000);
}

// The grey levels of a two-colour picture's colours, whose exact luminances are `sum0` and
// `sum1`: colours whose sums differ but whose levels are the same are set one level apart, so
// that the darker one stays ink; only colours of equal sums share a level.
inline void separateTwoColourLevels(uint8_t& level0, uint8_t& level1, unsigned sum0,
                                    unsigned sum1) {
    if (sum0 == sum1 || level0 != level1) return;
    uint8_t& darker = sum0 < sum1 ? level0 : level1;
    uint8_t& lighter = sum0 < sum1 ? level1 : level0;
    if (darker > 0)
        --darker;
    else
        ++lighter;
}

// The format is told by the content: "BM" at the start is a BMP file; a PNG, JPEG, TIFF, GIF or
// WebP signature is read by decodeWithImageReader; anything else is read as PCX. On failure returns
// nullopt and sets *error, and *libraryMessage to the first message of the image library that
// read it ("" for none); on success *error is None.
std::optional<GreyPicture> decodePicture(std::span<const uint8_t> bytes,
                                         DecodeError* error = nullptr,
                                         std::string* libraryMessage = nullptr);

// The two readers behind decodePicture; `error` is set only on failure.
std::optional<GreyPicture> decodeBmp(std::span<const uint8_t> bytes, DecodeError& error);
std::optional<GreyPicture> decodePcx(std::span<const uint8_t> bytes, DecodeError& error);

// A two-colour BMP (1 bit, uncompressed) or PCX (1 bit, 1 plane) of at most maxWidth x
// maxHeight px read straight into its 1-bit raster, the raster toRaster makes of its decoded
// picture; nullopt for any other picture and for a file that does not decode.
std::optional<Raster> decodeBmpRaster(std::span<const uint8_t> bytes, int maxWidth, int maxHeight);
std::optional<Raster> decodePcxRaster(std::span<const uint8_t> bytes, int maxWidth, int maxHeight);
// Either of the two, told by the content as decodePicture tells it.
std::optional<Raster> decodeTwoColourRaster(std::span<const uint8_t> bytes, int maxWidth,
                                            int maxHeight);

// "png", "jpeg", "tiff", "gif" or "webp" when the bytes start with that format's signature,
// otherwise nullptr.
const char* imageReaderFormat(std::span<const uint8_t> bytes);

// True when a file's first bytes are those of a picture this program reads: "BM", a
// signature of imageReaderFormat, or a PCX header (maker 10, version 0 to 5, encoding 0 or 1,
// 1, 2, 4 or 8 bits a pixel).
bool startsAsPicture(std::span<const uint8_t> bytes);

// claimedSize of a file of imageReaderFormat, as Qt's reader tells it from the header (a PNG's
// from its first chunk); nothing without the image codec.
std::optional<ClaimedSize> imageReaderClaimedSize(std::span<const uint8_t> bytes);

// A PNG, JPEG, TIFF, GIF or WebP file read with Qt's image readers (a JPEG that libjpeg
// decodes, by decodeJpegGrey at jpegDecodedEighths), turned upright by its orientation tag; of an
// animation or a multi-page file, the first frame or page. A picture
// with more than kMaxPictureSide px on a side or kMaxPicturePixels pixels is TooLarge, refused
// from its header when the header tells the size; a JPEG of more than kMostJpegScans scans is
// TooManyScans. Transparent pixels are laid on white. The messages of Qt and of its image
// libraries about the file (corrupt data, a broken colour profile) are never printed: the
// first goes to `libraryMessage`, when given, and a JPEG whose reader said its data is corrupt
// or ends early is Damaged. The file's structure is checked here; its reading is the image
// codec's (image_codec.h), and without one the file is NoReader.
std::optional<GreyPicture> decodeWithImageReader(std::span<const uint8_t> bytes, DecodeError& error,
                                                 std::string* libraryMessage = nullptr);

// The shorter side, px, below which a JPEG is not decoded at a reduced size: a prepared page
// holds at most 640 px of writing, which its block of writing, most of the sheet's width, keeps
// at a scale of 1 at most. Measured on the writers' pages, against 1000 px: a 300 dpi page
// (some 2000 px wide) decoded at half its size instead of whole, brought to 60 to 92 % of that
// rather than 30 to 46 % of the whole, the same pages reported and the same nearest page of
// the same writer, the rescan spread a little lower (L1 per variable 14.3 to 14.0).
inline constexpr int kLeastDecodedSidePx = 800;
// The reduction (1, 2, 4 or 8) at which Qt's reader decodes a JPEG of `width` x `height`: the
// largest that keeps its shorter side at kLeastDecodedSidePx at least.
int jpegReduction(int width, int height);
// The shorter side, px, that a JPEG decoded at some eighths of its size keeps at least, when
// jpegReduction's halves would keep more. Measured on the writers' pages: at 800, pages of
// 2134 px or more came out at 3/8 rather than 1/2, one page lost (ink 4.7 % of the writing at
// that grid) and the rescan spread rose (L1 per variable 13.5 to 13.8); at 1000 the pages
// decoded whole before come out at 6/8 or 7/8, the same pages reported, the same nearest page
// of the same writer, the same spread (13.51 to 13.52).
inline constexpr int kLeastEighthsDecodedSidePx = 1000;
// The eighths of its size (1 to 8) at which libjpeg decodes a JPEG of `width` x `height`: the
// fewest that keep its shorter side at kLeastEighthsDecodedSidePx at least, and no more than
// jpegReduction's. libjpeg's inverse DCT scales by any n/8 for about the cost of one: a page
// 1400 px wide comes out at 6/8 rather than whole.
int jpegDecodedEighths(int width, int height);

// The 1-bit raster: for two-colour pictures the darker palette colour is ink and the lighter
// paper (levels below paperLevel are ink); otherwise Otsu's threshold on the luminance histogram
// (ink at or below it). A grey picture of a single level is ink when that level is below 128.
Raster toRaster(const GreyPicture& picture);

// The 1-bit raster of a grey picture, ink at or below `limit` (toRaster's, given its limit).
Raster thresholdRaster(const GreyPicture& picture, int limit);

// The pixels of each grey level.
using LevelHistogram = std::array<int64_t, 256>;
LevelHistogram levelHistogram(const GreyPicture& picture);

// Otsu's threshold of a picture's grey levels: the level t that maximises the variance between
// the classes <= t and > t (the lowest such t on a tie); 127 when the picture has at most one
// grey level.
int otsuThreshold(const GreyPicture& picture);
// The same of the levels a histogram counts.
int otsuThreshold(const LevelHistogram& histogram);

// Reduces a picture larger than maxWidth x maxHeight, keeping its proportions, to fit (box
// average of the grey levels, every output pixel the area-weighted mean of the source pixels it
// covers, rounded to nearest); a picture that fits is returned unchanged. A reduced picture
// holds grey levels, so it is no longer two-colour.
GreyPicture reduceToFit(const GreyPicture& picture, int maxWidth, int maxHeight);

// The grey levels of a part of a picture, not owned: `width` x `height` px from `levels`, rows
// `stride` px apart.
struct GreyLevelsView {
    const uint8_t* levels = nullptr;
    int width = 0, height = 0;
    size_t stride = 0;
};
// The part of `picture` right of its first `right` columns and below its first `down` rows.
GreyLevelsView withoutFirst(const GreyPicture& picture, int right, int down);
// reduceToFit of a part of a picture, without copying it first; a part that fits comes out
// copied.
GreyPicture reduceToFit(const GreyLevelsView& part, int maxWidth, int maxHeight);

// decodePicture then toRaster.
std::optional<Raster> loadRaster(std::span<const uint8_t> bytes, DecodeError* error = nullptr);

}  // namespace scriptal
