// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/picture_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"

namespace scriptal {
namespace {

using Bytes = std::vector<uint8_t>;

// The pattern every fixture file shows ('#' ink); made by tests/data/pictures/make_fixtures.sh.
constexpr int kW = 37, kH = 13;
// Three corners are ink and the bottom right one is paper, so a picture decoded upside down or
// mirrored cannot match. A width of 37 is no multiple of 8, which leaves unused bits at the end of
// a 1-bit row and lets the tests check the padding as well.
const std::array<const char*, kH> kPattern = {
    "#...................................#",  //
    ".....................................",  //
    "..###.....#.........#######..........",  //
    ".#...#....#............#.............",  //
    ".#........#............#.......##....",  //
    "..###.....#............#......#..#...",  //
    ".....#....#............#......####...",  //
    ".#...#....#............#......#..#...",  //
    "..###.....#####........#......#..#...",  //
    ".....................................",  //
    "..#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#..",  //
    "##################################...",  //
    "#....................................",  //
};

// Draws the expected raster from kPattern. With `inverted` set, ink and paper swap for the 37 x 13
// visible pixels, while the padding bits stay as Raster::blank made them.
Raster patternRaster(bool inverted = false) {
    Raster r = Raster::blank(kW, kH);
    // The `!= inverted` works as an exclusive or: a '#' gives ink when inverted is false, and a
    // '.' gives ink when it is true.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) r.setInk(x, y, (kPattern[y][x] == '#') != inverted);
    return r;
}

// Renders a raster as lines of '#' and '.', the notation of kPattern, so that a failed comparison
// can be read as a picture. Padding bits do not show here.
std::string art(const Raster& r) {
    std::string s;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) s += r.ink(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

// Same record, same bits (padding included).
void expectRaster(const Raster& got, const Raster& want) {
    // Both checks are EXPECT, so a wrong record does not hide the comparison of the bits. Two
    // drawings that look the same can still fail here, since the bits include the padding that
    // art() leaves out.
    EXPECT_EQ(got.record, want.record);
    EXPECT_EQ(got.bits, want.bits) << "got:\n" << art(got) << "want:\n" << art(want);
}

std::filesystem::path pictureDir() {
    return std::filesystem::path(SCRIPTAL_TEST_DATA) / "pictures";
}

Bytes readFixture(const std::string& name) {
    // Binary mode matters on platforms where text mode translates line ends, as that would change
    // the picture bytes.
    std::ifstream in(pictureDir() / name, std::ios::binary);
    Bytes b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An ASSERT would not compile in a function that returns a value, so a missing file is
    // recorded as a failure and the empty buffer still goes back to the caller.
    EXPECT_FALSE(b.empty()) << "missing fixture " << name;
    return b;
}

// Reads a little-endian 32-bit value. The caller must make sure that at + 3 lies inside the
// buffer, as nothing is checked here.
uint32_t get32(const Bytes& b, size_t at) {
    // The top byte is widened to unsigned before the shift: as a promoted int, a byte of 0x80 or
    // more shifted by 24 would reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// Stores the low 16 bits of `v`, low byte first, and drops the rest. The two bytes must already
// exist, since the buffer is not grown.
void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Builds on put16, low half first: 0x80000000 is stored as 00 00 00 80. Negative sizes are passed
// in their unsigned two's complement form.
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Holds the channels in reading order. The file formats differ: makeBmp writes them blue first and
// makePcx red first.
struct Rgb {
    uint8_t r, g, b;
};

// A BMP file with a 40-byte header (bottom-up rows as given).
Bytes makeBmp(int width, int height, int bpp, uint32_t compression, const std::vector<Rgb>& palette,
              const Bytes& bits) {
    // The file header takes 14 bytes and the info header 40, then come 4 bytes for each palette
    // entry. With the three entries of kThreeGreys the pixel data starts at 54 + 12 = 66.
    const uint32_t offset = static_cast<uint32_t>(54 + 4 * palette.size());
    // Starting from zeros covers the fields not set below, among them the fourth byte of each
    // palette entry.
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(offset + bits.size()));
    // A decoder finds the pixel data through this field, so tests move it to make room for masks
    // or to break the file.
    put32(b, 10, offset);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    // A negative height would go in as two's complement, the BMP mark for rows stored from the top
    // down.
    put32(b, 22, static_cast<uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<uint32_t>(bpp));
    put32(b, 30, compression);
    // The number of palette entries present; an empty palette stores 0 here.
    put32(b, 46, static_cast<uint32_t>(palette.size()));
    // BMP palette entries are stored blue, green, red, zero, so the channels are reordered here.
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * i] = palette[i].b;
        b[55 + 4 * i] = palette[i].g;
        b[56 + 4 * i] = palette[i].r;
    }
    // The pixel data goes in untouched: the caller supplies row padding or a complete RLE stream.
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

// A PCX file, RLE encoded, with the first two header palette entries given.
Bytes makePcx(int version, int bpp, int planes, int width, int height, int bytesPerLine,
              Rgb colour0, Rgb colour1, const Bytes& stream) {
    // A PCX header is 128 bytes long, and the encoded lines follow it directly.
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = static_cast<uint8_t>(version);
    b[2] = 1;
    b[3] = static_cast<uint8_t>(bpp);
    // PCX stores the last column and line, not the size. With the minimum left at 0, a width of 8
    // is written as 7.
    put16(b, 8, static_cast<uint32_t>(width - 1));
    put16(b, 10, static_cast<uint32_t>(height - 1));
    // The header palette starts at byte 16 with red first. A 1-bit picture takes its two colours
    // from these first two entries.
    b[16] = colour0.r, b[17] = colour0.g, b[18] = colour0.b;
    b[19] = colour1.r, b[20] = colour1.g, b[21] = colour1.b;
    b[65] = static_cast<uint8_t>(planes);
    // This counts the decoded bytes of one line in one plane, so it fixes how many bytes the RLE
    // stream has to yield.
    put16(b, 66, static_cast<uint32_t>(bytesPerLine));
    b[68] = 1;
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGrey{128, 128, 128};
// Index 0 is white, so pixels that an RLE stream skips are expected as 255. The third entry keeps
// these pictures from counting as two-colour.
const std::vector<Rgb> kThreeGreys = {kWhite, kBlack, kGrey};

// --- Fixtures from independent encoders ---------------------------------------------------------

struct FixtureCase {
    const char* file;
    // The expected flag of the decoded picture. It is true for the black and white fixtures and
    // false for those in more colours.
    bool twoColour;
    // Grey levels at (0,0) ink, (0,11) ink, (1,0) paper, (36,12) paper; -1 when the encoder
    // quantised the colours.
    std::array<int, 4> grey;
};

// The values follow the sample order of FixtureCase::grey: two ink pixels, then two paper pixels.
constexpr std::array<int, 4> kBlackWhite = {0, 0, 255, 255};
// The fixture red is not full red, which decodes to 76. Both inks are far darker than both papers,
// so a grey threshold can still separate them.
constexpr std::array<int, 4> kColours = {36, 42, 236, 255};  // blue, red, yellow, white
// A negative entry turns its sample check off. The size, the flag and the final raster are still
// compared.
constexpr std::array<int, 4> kQuantised = {-1, -1, -1, -1};

// Carries the FixtureCase parameter; the same test body runs for each file in the list below.
class Fixture : public ::testing::TestWithParam<FixtureCase> {};

// Checks two stages on the same bytes: first the grey picture with sample levels, then the
// finished 1-bit raster. A failure in the first stage points at decoding, one in the second alone
// at thresholding or packing.
TEST_P(Fixture, DecodesToThePatternWithPaddingAsPaper) {
    const FixtureCase& c = GetParam();
    const Bytes bytes = readFixture(c.file);
    // Starts with a wrong value on purpose: the check for None then proves that a successful
    // decode resets the error.
    DecodeError error = DecodeError::BadRle;
    const std::optional<GreyPicture> pic = decodePicture(bytes, &error);
    // This has to be an ASSERT, because the lines after it dereference `pic`.
    ASSERT_TRUE(pic) << "error " << static_cast<int>(error);
    EXPECT_EQ(error, DecodeError::None);
    ASSERT_EQ(pic->width, kW);
    ASSERT_EQ(pic->height, kH);
    EXPECT_EQ(pic->twoColour, c.twoColour);
    // Positions are y * width + x in rows from the top: 11 * 37 = 407 is the start of the long ink
    // row, and 12 * 37 + 36 = 480 is the last pixel of the picture.
    const std::array<int, 4> at = {0, 11 * kW, 1, 12 * kW + 36};
    for (size_t i = 0; i < 4; ++i) {
        if (c.grey[i] >= 0) {
            EXPECT_EQ(pic->luminance[static_cast<size_t>(at[i])], c.grey[i]) << "sample " << i;
        }
    }

    // Set to a wrong value again, so that loadRaster has to report its own success.
    error = DecodeError::BadRle;
    const std::optional<Raster> raster = loadRaster(bytes, &error);
    ASSERT_TRUE(raster);
    EXPECT_EQ(error, DecodeError::None);
    // Raster rows are padded to 16 bits: 37 px need three 16-bit words, which makes 6 bytes per
    // row.
    const BitmapRecord record{0, kW, kH, 6, 1, 1};
    EXPECT_EQ(raster->record, record);
    expectRaster(*raster, patternRaster());
}

// The files whose names contain white0 hold the palette the other way round, yet expect the same
// pattern: ink follows from the colour and not from the index.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Fixture,
    ::testing::Values(
        FixtureCase{"bmp1.bmp", true, kBlackWhite},
        FixtureCase{"bmp1_white0.bmp", true, kBlackWhite}, FixtureCase{"bmp4.bmp", false, kColours},
        FixtureCase{"bmp4_os2.bmp", false, kColours}, FixtureCase{"bmp8.bmp", false, kColours},
        FixtureCase{"bmp8_rle.bmp", false, kColours},
        FixtureCase{"bmp16_565.bmp", false, kQuantised}, FixtureCase{"bmp24.bmp", false, kColours},
        FixtureCase{"bmp24_os2.bmp", false, kColours}, FixtureCase{"bmp32_v5.bmp", false, kColours},
        FixtureCase{"pcx1.pcx", true, kBlackWhite},
        FixtureCase{"pcx1_white0.pcx", true, kBlackWhite},
        FixtureCase{"pcx1x2.pcx", false, kColours}, FixtureCase{"pcx1x4.pcx", false, kColours},
        FixtureCase{"pcx2_packed.pcx", false, kColours}, FixtureCase{"pcx8.pcx", false, kColours},
        FixtureCase{"pcx8_magick.pcx", false, kColours}, FixtureCase{"pcx24.pcx", false, kColours},
        FixtureCase{"pcx24_magick.pcx", false, kColours},
        // Read by Qt's image readers; of the two-picture files, the first picture.
        FixtureCase{"png1.png", true, kBlackWhite}, FixtureCase{"png8.png", false, kColours},
        FixtureCase{"png24.png", false, kColours}, FixtureCase{"tiff24.tif", false, kColours},
        FixtureCase{"tiff24_2pages.tif", false, kColours}, FixtureCase{"gif8.gif", false, kColours},
        FixtureCase{"gif8_animated.gif", false, kColours},
        FixtureCase{"webp_lossless.webp", false, kColours}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in parameter names, so the dot is
        // replaced: bmp1.bmp becomes bmp1_bmp. The names must stay distinct after this.
        std::string name = info.param.file;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name;
    });

// --- BMP header variants made from the fixtures --------------------------------------------------

// bmp24.bmp with its rows reversed and a negative height.
Bytes topDown(Bytes b) {
    // BMP rows are padded to a multiple of 4 bytes: 37 px of 3 bytes make 111, padded to 112.
    const size_t offset = get32(b, 10), stride = (kW * 3 + 3) / 4 * 4;
    Bytes flipped(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(offset));
    // The input is stored from the bottom up, so walking from the last stored row to the first
    // writes the top row first. Whole rows move, padding included.
    for (int r = kH - 1; r >= 0; --r) {
        const auto row = b.begin() + static_cast<std::ptrdiff_t>(offset + r * stride);
        flipped.insert(flipped.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    // The negative height must go with the reversed rows. With one change and not the other, the
    // picture would come out upside down.
    put32(flipped, 22, static_cast<uint32_t>(-kH));
    return flipped;
}

// Replaces the info header by `size` bytes: its first `keep` bytes, then zeros, then `extra`.
Bytes reheader(Bytes b, uint32_t size, uint32_t keep, const Bytes& extra = {}) {
    // The old header size is needed further down to find where the palette, masks or pixels begin.
    const uint32_t old = get32(b, 14);
    Bytes header(b.begin() + 14, b.begin() + 14 + keep);
    // With `size` above `keep`, the added fields read as zero. With both equal, the header is just
    // cut to that length.
    header.resize(size, 0);
    // The copied bytes still begin with the old size, which would make a decoder misread
    // everything after the header.
    put32(header, 0, size);
    header.insert(header.end(), extra.begin(), extra.end());
    Bytes out(b.begin(), b.begin() + 14);
    out.insert(out.end(), header.begin(), header.end());
    // Everything behind the old header is carried over unchanged, so a palette stays directly in
    // front of the pixels.
    out.insert(out.end(), b.begin() + 14 + old, b.end());
    // The pixel offset shifts by the change in file length. If the file gets shorter the unsigned
    // difference wraps, but the sum wraps back: for 24 bytes less, the result is the old offset
    // minus 24.
    put32(out, 10,
          get32(b, 10) + static_cast<uint32_t>(out.size()) - static_cast<uint32_t>(b.size()));
    return out;
}

TEST(BmpVariants, TopDownAndOtherHeaderSizesGiveThePattern) {
    const Bytes b565 = readFixture("bmp16_565.bmp");
    // Twelve bytes, three 32-bit masks, taken from behind the first 40 header bytes. One case adds
    // them after a 40-byte header, while the 52-byte header keeps them as its own last fields.
    const Bytes masks565(b565.begin() + 14 + 40, b565.begin() + 14 + 52);  // red, green, blue
    // The 16-byte header ends after the bit depth, so it has no compression field and no colour
    // count. The 64-byte one keeps the first 40 bytes and has zeros in the remaining 24.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"top-down", topDown(readFixture("bmp24.bmp"))},
        {"v4 header, bit fields", reheader(readFixture("bmp32_v5.bmp"), 108, 108)},
        {"40-byte header, masks after it", reheader(b565, 40, 40, masks565)},
        {"52-byte header, masks inside", reheader(b565, 52, 52)},
        {"OS/2 2.x 64-byte header", reheader(readFixture("bmp8.bmp"), 64, 40)},
        {"OS/2 2.x 16-byte header", reheader(readFixture("bmp8.bmp"), 16, 16)},
    };
    for (const auto& c : cases) {
        // Names the case in the failure message, since every case runs through the same checks.
        SCOPED_TRACE(c.name);
        DecodeError error = DecodeError::None;
        const std::optional<Raster> r = loadRaster(c.bytes, &error);
        ASSERT_TRUE(r) << "error " << static_cast<int>(error);
        expectRaster(*r, patternRaster());
    }
}

// A 32-bit BMP of one row with the three channel masks given after a 40-byte header.
Bytes bitFieldsRow(uint32_t red, uint32_t green, uint32_t blue,
                   const std::vector<uint32_t>& pixels) {
    // Pixels of 4 bytes make rows that are a multiple of 4 long, so no padding is needed.
    Bytes bits(4 * pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) put32(bits, 4 * i, pixels[i]);
    Bytes masks(12);
    put32(masks, 0, red);
    put32(masks, 4, green);
    put32(masks, 8, blue);
    masks.insert(masks.end(), bits.begin(), bits.end());
    // makeBmp takes masks and pixels together as its pixel data. Compression 3 tells the decoder
    // to read the masks.
    Bytes b = makeBmp(static_cast<int>(pixels.size()), 1, 32, 3, {}, masks);
    put32(b, 2, static_cast<uint32_t>(b.size()));
    // The offset from makeBmp points at the masks. It has to move 12 bytes on, or the masks would
    // be read as the first three pixels.
    put32(b, 10, 54 + 12);
    return b;
}

TEST(BmpBitFields, ChannelsOfAnyWidthScaleToTheirFullRange) {
    // Levels scale as value * 255 / mask maximum, rounded to nearest. In 32 bits 0x80000000 is
    // just above 127.5 and gives 128, while 0x7FFFFFFF is just below and gives 127. The 10-bit
    // value 0x200 gives 512 * 255 / 1023 = 127.6, so 128. In the 25-bit case 0xFE000000 has bits
    // outside the mask alone and reads as 0.
    const struct {
        const char* name;
        uint32_t red, green, blue;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> grey;
    } cases[] = {
        {"8 bits each",
         0xFF0000,
         0x00FF00,
         0x0000FF,
         {0x000000, 0xFFFFFF, 0x808080, 0xFF0000},
         {0, 255, 128, 76}},
        {"25 bits, the same in each channel",
         0x01FFFFFF,
         0x01FFFFFF,
         0x01FFFFFF,
         {0, 0x01FFFFFF, 0x01000000, 0xFE000000},
         {0, 255, 128, 0}},
        {"32 bits, the same in each channel",
         0xFFFFFFFF,
         0xFFFFFFFF,
         0xFFFFFFFF,
         {0, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF},
         {0, 255, 128, 127}},
        {"a 32-bit red channel, no green or blue", 0xFFFFFFFF, 0, 0, {0xFFFFFFFF, 0}, {76, 0}},
        {"10-bit channels of 30-bit colour",
         0x3FF00000,
         0x000FFC00,
         0x000003FF,
         {0x3FFFFFFF, 0x20080200, 0x3FF00000},
         {255, 128, 76}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeError error = DecodeError::None;
        const std::optional<GreyPicture> pic =
            decodePicture(bitFieldsRow(c.red, c.green, c.blue, c.pixels), &error);
        ASSERT_TRUE(pic) << "error " << static_cast<int>(error);
        // Compares the whole row, so an extra or missing pixel fails as well as a wrong level.
        EXPECT_EQ(pic->luminance, c.grey);
    }

    // A blank page in 32-bit channels is all paper.
    const std::optional<Raster> blank =
        loadRaster(bitFieldsRow(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, std::vector<uint32_t>(5, ~0u)));
    // A picture with a single light level has nothing to split, and all of it has to become paper.
    ASSERT_TRUE(blank);
    expectRaster(*blank, Raster::blank(5, 1));
}

// --- Hand-made RLE streams -----------------------------------------------------------------------

TEST(BmpRle, RunsLiteralsDeltasAndSkippedPixels) {
    // In these streams a nonzero first byte is a run length. After a zero byte, 0 ends the row, 1
    // ends the bitmap, 2 moves right and up by the next two bytes, and a larger number announces
    // that many literal pixels, padded to an even number of bytes.
    const struct {
        const char* name;
        int width, height, bpp;
        Bytes stream;
        // The stream starts with the bottom row, so the rows appear here in the reverse of their
        // order in the stream.
        std::vector<uint8_t> grey;  // top row first
    } cases[] = {
        // Bottom row: a run of alternating indices 1,2, then 5 literal indices 1,2,1,2,2 (3
        // bytes, padded to 4) that end the row; then a delta skips the middle row and 3 px of
        // the top row, where 2 px of black are followed by the end of the bitmap.
        {"RLE4",
         7,
         3,
         4,
         {0x02, 0x12, 0x00, 0x05, 0x12, 0x12, 0x20, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x01, 0x02,
          0x11, 0x00, 0x01},
         {255, 255, 255, 0,   0,   255, 255,  //
          255, 255, 255, 255, 255, 255, 255,  //
          0,   128, 0,   128, 0,   128, 128}},
        // Bottom row: 3 literal indices (padded), a run of 3 white; top row: a delta skips
        // 2 px, then 2 px black, 2 px white and 2 px in the row's padding to 8 px (dropped).
        {"RLE8",
         6,
         2,
         8,
         {0x00, 0x03, 0x01, 0x02, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
          0x02, 0x02, 0x00, 0x02, 0x01, 0x02, 0x00, 0x02, 0x02, 0x00, 0x01},
         {255, 255, 0, 0, 255, 255,  //
          0, 128, 0, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file =
            makeBmp(c.width, c.height, c.bpp, c.bpp == 8 ? 1 : 2, kThreeGreys, c.stream);
        DecodeError error = DecodeError::None;
        const std::optional<GreyPicture> pic = decodePicture(file, &error);
        ASSERT_TRUE(pic) << "error " << static_cast<int>(error);
        // Skipped pixels are part of this comparison: they must hold 255, the level of palette
        // index 0.
        EXPECT_EQ(pic->luminance, c.grey);
        EXPECT_FALSE(pic->twoColour);  // three colours
    }
}

TEST(BmpPalette, TwoEntryPaletteIsTwoColour) {
    // Two light greys: the darker is ink, where a fixed limit would make both paper.
    const Bytes file = makeBmp(4, 1, 8, 0, {{200, 200, 200}, {250, 250, 250}}, {0, 1, 0, 1});
    // Also covers a call without an error pointer, which is optional.
    const std::optional<GreyPicture> pic = decodePicture(file);
    ASSERT_TRUE(pic);
    EXPECT_TRUE(pic->twoColour);
    EXPECT_EQ(pic->luminance, (std::vector<uint8_t>{200, 250, 200, 250}));
    // Index 0 is the darker grey at 200 and stands at x = 0 and x = 2, so those two pixels are
    // ink.
    Raster want = Raster::blank(4, 1);
    want.setInk(0, 0, true);
    want.setInk(2, 0, true);
    expectRaster(toRaster(*pic), want);
}

// Draws the first row without a line end; meant for pictures one pixel high.
std::string inkOf(const Raster& r) {
    std::string s;
    for (int x = 0; x < r.width(); ++x) s += r.ink(x, 0) ? '#' : '.';
    return s;
}

// Ink is the darker of the two colours, wherever it stands in the palette and however light or
// dark both are. Two colours of exactly equal luminance leave nothing to tell apart, and the whole
// picture is paper.
TEST(TwoColourPictures, TheDarkerPaletteColourIsInk) {
    // One row of 8 px with indices 0 1 1 0 0 1 0 0.
    constexpr uint8_t kIndices = 0x64;
    // The highest bit is the leftmost pixel, so 0x64 = 01100100 gives the indices above. The two
    // strings are complements: the ink sits where the index is 0, or where it is 1.
    const std::string inkAt0 = "#..##.##", inkAt1 = ".##..#..";
    const Rgb grey100{100, 100, 100}, dark{20, 20, 20}, darkGrey{120, 120, 120},
        light{200, 200, 200}, lighter{250, 250, 250}, blue{0, 0, 255}, yellow{255, 255, 0};
    // The rounded levels tie, so the weighted sums must decide: red gives 299 * 255 = 76245 and
    // green 587 * 130 = 76310.
    const Rgb red{255, 0, 0}, green{0, 130, 0};         // both grey level 76, red darker
    const Rgb black1{1, 0, 0};                          // grey level 0, above black
    // The sums are 587 * 31 = 18197 and 299 + 114 * 157 = 18197, a tie even before rounding.
    const Rgb sameSum1{0, 31, 0}, sameSum2{1, 0, 157};  // both 18197 (299 R + 587 G + 114 B)
    // Loses just 114 of 255000, which still rounds to 255. Comparing rounded levels would take
    // both colours for the same white.
    const Rgb white1{255, 255, 254};                    // grey level 255, below white
    auto bmp = [&](std::vector<Rgb> palette) {
        // The row needs one byte for its 8 px and three bytes of padding to reach 4.
        return makeBmp(8, 1, 1, 0, palette, {kIndices, 0, 0, 0});
    };
    auto pcx = [&](Rgb colour0, Rgb colour1) {
        // The index byte 0x64 can stand in the RLE stream as it is: its top two bits are 01, and
        // 11 would mark a run.
        return makePcx(5, 1, 1, 8, 1, 1, colour0, colour1, {kIndices});
    };
    const struct {
        const char* name;
        Bytes bytes;
        std::string ink;
    } cases[] = {
        {"BMP black on white", bmp({kBlack, kWhite}), inkAt0},
        {"BMP white first", bmp({kWhite, kBlack}), inkAt1},
        {"BMP black on grey paper", bmp({grey100, kBlack}), inkAt1},
        {"BMP grey paper second", bmp({kBlack, grey100}), inkAt0},
        {"BMP two dark colours", bmp({dark, darkGrey}), inkAt0},
        {"BMP two light colours", bmp({lighter, light}), inkAt1},
        {"BMP blue on yellow", bmp({yellow, blue}), inkAt1},
        {"BMP two equal colours", bmp({grey100, grey100}), "........"},
        {"BMP two colours of the same grey level", bmp({red, green}), inkAt0},
        {"BMP black and almost black", bmp({black1, kBlack}), inkAt1},
        {"BMP almost black and black", bmp({kBlack, black1}), inkAt0},
        {"BMP white and almost white", bmp({kWhite, white1}), inkAt1},
        {"BMP two colours of the same exact luminance", bmp({sameSum1, sameSum2}), "........"},
        {"BMP one palette colour, almost black", bmp({black1}), inkAt1},
        {"BMP 8-bit, two colours of grey level 0",
         makeBmp(8, 1, 8, 0, {black1, kBlack}, {0, 1, 1, 0, 0, 1, 0, 0}), inkAt1},
        {"PCX black and almost black", pcx(black1, kBlack), inkAt1},
        {"PCX two colours of the same exact luminance", pcx(sameSum2, sameSum1), "........"},
        // Index 1 lies past a one-colour palette: black.
        {"BMP one palette colour, white", bmp({kWhite}), inkAt1},
        {"BMP one palette colour, black", bmp({kBlack}), "........"},
        {"PCX black on grey paper", pcx(grey100, kBlack), inkAt1},
        {"PCX two dark colours", pcx(darkGrey, dark), inkAt1},
        {"PCX two light colours", pcx(light, lighter), inkAt0},
        // Indices 2 and 3 lie past a two-colour palette: black, darker than the paper.
        {"BMP 8-bit, indices past the palette",
         makeBmp(8, 1, 8, 0, {kWhite, grey100}, {0, 1, 2, 0, 3, 1, 0, 0}), ".##.##.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeError error = DecodeError::None;
        const std::optional<Raster> r = loadRaster(c.bytes, &error);
        ASSERT_TRUE(r) << "error " << static_cast<int>(error);
        EXPECT_EQ(inkOf(*r), c.ink);
        // Read straight into the raster, where the file is 1-bit.
        if (const std::optional<Raster> direct = decodeTwoColourRaster(c.bytes, 640, 480)) {
            // The direct reader may decline a file, which is no failure here. When it does give a
            // raster, its ink must agree with the longer way through the grey picture.
            EXPECT_EQ(inkOf(*direct), c.ink);
        }
    }
}

// --- 1-bit pictures read straight into the raster ------------------------------------------------

// The raster read straight from the file is the raster of the decoded picture, or there is
// none; a file that does not decode gives none.
void expectStraightRaster(const Bytes& bytes, int maxWidth, int maxHeight) {
    // Both readers get the same bytes, and the result of the full decode serves as the reference.
    const std::optional<Raster> direct = decodeTwoColourRaster(bytes, maxWidth, maxHeight);
    const std::optional<GreyPicture> pic = decodePicture(bytes);
    if (!pic) {
        EXPECT_FALSE(direct);
        return;
    }
    // Declining is allowed even for a picture that decodes. Callers that need a raster must
    // therefore check for one themselves.
    if (!direct) return;
    EXPECT_TRUE(pic->twoColour);
    // A raster read directly is not reduced, so the picture itself has to fit the limits.
    EXPECT_LE(pic->width, maxWidth);
    EXPECT_LE(pic->height, maxHeight);
    // The reference goes through the ordinary threshold step, so record, ink and padding all have
    // to agree with it.
    const Raster want = toRaster(*pic);
    EXPECT_EQ(direct->record, want.record);
    EXPECT_EQ(direct->bits, want.bits);
}

TEST(StraightRaster, IsTheRasterOfTheDecodedPicture) {
    namespace fs = std::filesystem;
    // Counts the files read directly. Without it the test would pass even if the direct reader
    // declined everything.
    int straight = 0;
    for (const char* folder : {"pictures", "pages"})
        for (const auto& entry : fs::directory_iterator(fs::path(SCRIPTAL_TEST_DATA) / folder)) {
            // Each file in the two folders is tried whatever its format; one that does not decode
            // must give no direct raster either.
            std::ifstream in(entry.path(), std::ios::binary);
            const Bytes bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().filename().string());
            expectStraightRaster(bytes, 640, 480);
            expectStraightRaster(bytes, 20, 20);  // too large: none
            if (decodeTwoColourRaster(bytes, 640, 480)) ++straight;
        }
    EXPECT_GE(straight, 8);
    // Every width around the byte and word boundaries, both row orders of the BMP reader.
    for (int width = 1; width <= 70; ++width) {
        // Raster rows are padded to 16 bits and BMP rows to 32, so widths from 1 to 70 cover full
        // and partly filled words in both layouts.
        Raster r = Raster::blank(width, 3);
        // As 7 leaves 1 when divided by 3, the ink runs down a repeating diagonal of rows 0, 1, 2.
        // Each column has one ink pixel, so a lost or shifted column shows.
        for (int x = 0; x < width; ++x) r.setInk(x, (x * 7) % 3, true);
        const std::string file = testing::encodeBmp1(r);
        const Bytes bytes(file.begin(), file.end());
        SCOPED_TRACE("width " + std::to_string(width));
        expectStraightRaster(bytes, 640, 480);
        const std::optional<Raster> direct = decodeTwoColourRaster(bytes, 640, 480);
        // Declining is not accepted here: a small 1-bit BMP must be read directly at each of these
        // widths.
        ASSERT_TRUE(direct);
        EXPECT_EQ(direct->bits, r.bits);
    }
}

TEST(StraightRaster, ATruncatedFileGivesNoneOrTheSameRaster) {
    for (const char* file : {"bmp1.bmp", "bmp1_white0.bmp", "pcx1.pcx", "pcx1_white0.pcx"}) {
        const Bytes full = readFixture(file);
        // Tries each shorter length, from an empty file to one lacking its last byte. The helper
        // accepts a cut file as long as both readers agree on the result.
        for (size_t n = 0; n < full.size(); ++n) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(n));
            expectStraightRaster(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)),
                                 640, 480);
        }
    }
}

// --- PCX palette rules ---------------------------------------------------------------------------

TEST(PcxPalette, MonochromeColoursComeFromTheHeaderExceptInVersion3) {
    Bytes white0 = readFixture("pcx1_white0.pcx");  // index 0 white, ink is index 1
    // The ink of this file is index 1. Read as version 3, that index becomes white and index 0
    // black, so the expected pattern is inverted.
    white0[1] = 3;                                  // version 3: no palette, 0 black, 1 white
    Bytes noPalette = readFixture("pcx1.pcx");
    // Clears the 48 bytes of the header palette. Two equal entries cannot separate ink from paper,
    // so the decoder must fall back to black and white.
    std::fill(noPalette.begin() + 16, noPalette.begin() + 64, 0);  // both entries black
    const struct {
        const char* name;
        Bytes bytes;
        bool inverted;
    } cases[] = {
        {"version 3 ignores the header palette", white0, true},
        {"two equal entries read as black and white", noPalette, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Raster> r = loadRaster(c.bytes);
        ASSERT_TRUE(r);
        // Even for the inverted case the padding has to be paper, as patternRaster inverts visible
        // pixels alone.
        expectRaster(*r, patternRaster(c.inverted));
    }
}

TEST(PcxRle, RunsMayCrossScanLines) {
    // 8 x 3 px, 1 bit, 1 byte per line: one run of 2 black bytes covers the first two lines.
    const Bytes file = makePcx(5, 1, 1, 8, 3, 1, kBlack, kWhite, {0xC2, 0x00, 0x0F});
    const std::optional<GreyPicture> pic = decodePicture(file);
    ASSERT_TRUE(pic);
    // 0xC2 is a run of 2, since the low six bits hold the count. The literal 0x0F then makes the
    // third line four black and four white pixels, so white starts at 2 * 8 + 4 = 20.
    std::vector<uint8_t> want(24, 0);
    std::fill(want.begin() + 20, want.end(), 255);
    EXPECT_EQ(pic->luminance, want);
}

// --- Bad files -----------------------------------------------------------------------------------

struct BadCase {
    const char* name;
    Bytes bytes;
    // Left empty for hand-made files that are already broken. The fixture cases use it to damage
    // one aspect of a valid file.
    std::function<void(Bytes&)> edit;  // applied to `bytes` when set
    DecodeError error;
};

// Palette indices above 2 would lie outside kThreeGreys, so the streams of the bad cases keep to
// small indices.
Bytes bmpRle8(int width, int height, const Bytes& stream) {
    return makeBmp(width, height, 8, 1, kThreeGreys, stream);
}
// Two lines of one byte each: the picture is full after two decoded bytes. A run of 3 overshoots
// it, and one byte followed by a lone run count leaves it unfinished.
Bytes pcx1x8(const Bytes& stream) {
    return makePcx(5, 1, 1, 8, 2, 1, kBlack, kWhite, stream);
}

// Ties each kind of damage to one error, so the order of the decoder's checks matters too. A size
// of 20000 x 20000 has sides below 32768, yet its 400 million pixels are refused. A height of
// -2^31 has no positive counterpart in 32 bits and must count as too large.
TEST(BadFiles, EachFailsWithItsError) {
    using E = DecodeError;
    // Each fixture is read once and copied into the cases, so an edit in one case cannot reach
    // another.
    const Bytes bmp1 = readFixture("bmp1.bmp"), bmp4 = readFixture("bmp4.bmp"),
                os2 = readFixture("bmp4_os2.bmp"), bmp8 = readFixture("bmp8.bmp"),
                bmp24 = readFixture("bmp24.bmp"), b565 = readFixture("bmp16_565.bmp"),
                pcx1 = readFixture("pcx1.pcx"), pcx8 = readFixture("pcx8.pcx");
    // Rows of 5 px in RLE8 have room for 8, so 9 pixels are too many, as one run or as 4 plus 5.
    // An offset of 54 + 8 leaves room for two palette entries. The mask 0x1F800 needs a 17th bit.
    // Four bytes hold 32 px, fewer than 37. The PCX palette of 256 entries and its marker byte
    // take up the last 769 bytes.
    const BadCase cases[] = {
        {"empty file", {}, {}, E::Truncated},
        {"BMP signature only", {'B', 'M'}, {}, E::Truncated},
        {"BMP header cut", bmp1, [](Bytes& b) { b.resize(30); }, E::Truncated},
        {"BMP unknown header size", bmp1, [](Bytes& b) { put32(b, 14, 41); }, E::BadHeader},
        {"BMP width 0", bmp1, [](Bytes& b) { put32(b, 18, 0); }, E::BadSize},
        {"BMP negative width", bmp1, [](Bytes& b) { put32(b, 18, -37u); }, E::BadSize},
        {"BMP height 0", bmp1, [](Bytes& b) { put32(b, 22, 0); }, E::BadSize},
        {"BMP OS/2 width 0", os2, [](Bytes& b) { put16(b, 18, 0); }, E::BadSize},
        {"BMP width 32768", bmp1, [](Bytes& b) { put32(b, 18, 32768); }, E::TooLarge},
        {"BMP height -2^31", bmp1, [](Bytes& b) { put32(b, 22, 0x80000000u); }, E::TooLarge},
        {"BMP 20000 x 20000", bmp1, [](Bytes& b) { put32(b, 18, 20000), put32(b, 22, 20000); },
         E::TooLarge},
        {"BMP rows beyond the file", bmp24, [](Bytes& b) { put32(b, 22, 14); }, E::Truncated},
        {"BMP 2 planes", bmp1, [](Bytes& b) { put16(b, 26, 2); }, E::BadHeader},
        {"BMP 7 bits per pixel", bmp1, [](Bytes& b) { put16(b, 28, 7); }, E::BadHeader},
        {"BMP 2 bits per pixel", bmp1, [](Bytes& b) { put16(b, 28, 2); }, E::Unsupported},
        {"BMP embedded JPEG", bmp24, [](Bytes& b) { put32(b, 30, 4); }, E::Unsupported},
        {"BMP RLE8 at 4 bits", bmp4, [](Bytes& b) { put32(b, 30, 1); }, E::BadHeader},
        {"BMP bit fields at 24 bits", bmp24, [](Bytes& b) { put32(b, 30, 3); }, E::BadHeader},
        {"BMP bit fields all 0", b565, [](Bytes& b) { std::fill_n(b.begin() + 54, 12, 0); },
         E::BadHeader},
        {"BMP 16-bit mask too wide", b565, [](Bytes& b) { put32(b, 54, 0x1F800); }, E::BadHeader},
        {"BMP 300 colours at 8 bits", bmp8, [](Bytes& b) { put32(b, 46, 300); }, E::BadHeader},
        {"BMP palette past its room", bmp8, [](Bytes& b) { put32(b, 10, 54 + 8); }, E::BadHeader},
        {"BMP no palette", bmp8, [](Bytes& b) { put32(b, 10, 54); }, E::NoPalette},
        {"BMP bits inside the header", bmp24, [](Bytes& b) { put32(b, 10, 20); }, E::BadHeader},
        {"BMP bits beyond the file", bmp24, [](Bytes& b) { put32(b, 10, 100000); }, E::Truncated},
        {"RLE run past the row's padding", bmpRle8(5, 1, {0x09, 0x01, 0x00, 0x01}), {}, E::BadRle},
        {"RLE literal past the row's padding",
         bmpRle8(5, 1, {0x04, 0x01, 0x00, 0x05, 1, 1, 1, 1, 1, 0, 0x00, 0x01}),
         {},
         E::BadRle},
        {"RLE delta below the picture",
         bmpRle8(5, 2, {0x00, 0x02, 0x00, 0x03, 0x00, 0x01}),
         {},
         E::BadRle},
        {"RLE line after the last",
         bmpRle8(5, 1, {0x00, 0x00, 0x00, 0x00, 0x00, 0x01}),
         {},
         E::BadRle},
        {"RLE without end of bitmap", bmpRle8(5, 1, {0x05, 0x01}), {}, E::Truncated},
        {"RLE literal past the file", bmpRle8(5, 1, {0x00, 0x05, 0x01, 0x01}), {}, E::Truncated},
        {"PCX shorter than its header", Bytes(100, 0x0A), {}, E::Truncated},
        {"PCX wrong maker byte", pcx1, [](Bytes& b) { b[0] = 0x0B; }, E::BadHeader},
        {"PCX version 6", pcx1, [](Bytes& b) { b[1] = 6; }, E::BadHeader},
        {"PCX encoding 2", pcx1, [](Bytes& b) { b[2] = 2; }, E::BadHeader},
        {"PCX 3 bits per pixel", pcx1, [](Bytes& b) { b[3] = 3; }, E::BadHeader},
        {"PCX no planes", pcx1, [](Bytes& b) { b[65] = 0; }, E::BadHeader},
        {"PCX 5 planes", pcx1, [](Bytes& b) { b[65] = 5; }, E::BadHeader},
        {"PCX 8 bits x 2 planes", pcx8, [](Bytes& b) { b[65] = 2; }, E::Unsupported},
        {"PCX xmax before xmin", pcx1, [](Bytes& b) { put16(b, 4, 40); }, E::BadSize},
        {"PCX 40000 px wide", pcx1, [](Bytes& b) { put16(b, 8, 39999), put16(b, 66, 5000); },
         E::TooLarge},
        {"PCX line shorter than the width", pcx1, [](Bytes& b) { put16(b, 66, 4); }, E::BadHeader},
        // 30000 lines of 5 bytes cannot come out of 85 bytes of RLE: refused before allocating.
        {"PCX 30000 lines in a small file", pcx1, [](Bytes& b) { put16(b, 10, 29999); },
         E::Truncated},
        {"PCX 8-bit without the palette marker", pcx8, [](Bytes& b) { b[b.size() - 769] = 0; },
         E::NoPalette},
        {"PCX 8-bit cut before its palette", pcx8, [](Bytes& b) { b.resize(b.size() - 769); },
         E::NoPalette},
        {"PCX run past the end of the picture", pcx1x8({0xC3, 0x00}), {}, E::BadRle},
        {"PCX stream ends inside a run", pcx1x8({0xC1, 0x00, 0xC3}), {}, E::Truncated},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case table is constant, so the edit works on a copy.
        Bytes bytes = c.bytes;
        if (c.edit) c.edit(bytes);
        // Starting from None proves that the failing decode set the error itself.
        DecodeError error = DecodeError::None;
        EXPECT_FALSE(decodePicture(bytes, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(BadFiles, EveryTruncationFailsCleanlyOrLosesOnlyPadding) {
    for (const char* file : {"bmp1.bmp", "bmp4_os2.bmp", "bmp8_rle.bmp", "bmp16_565.bmp",
                             "bmp32_v5.bmp", "pcx1.pcx", "pcx1x4.pcx", "pcx8.pcx", "pcx24.pcx"}) {
        const Bytes full = readFixture(file);
        // Covers cuts within the header, the palette and the pixel data. The whole file is left
        // out, since the fixture test covers it.
        for (size_t n = 0; n < full.size(); ++n) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(n));
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            DecodeError error = DecodeError::None;
            const std::optional<Raster> r = loadRaster(cut, &error);
            // Success on a cut file is accepted when nothing visible was lost, for example when
            // just the padding of the last stored row is gone. A partly filled picture would fail
            // the comparison.
            if (r) {
                EXPECT_EQ(error, DecodeError::None);
                expectRaster(*r, patternRaster());
            } else {
                // A failure without a reason would leave the caller nothing to report.
                EXPECT_NE(error, DecodeError::None);
            }
        }
    }
}

// --- Thresholds ----------------------------------------------------------------------------------

GreyPicture rowOf(std::vector<uint8_t> grey, bool twoColour) {
    GreyPicture p;
    // The size has to be taken before the vector is moved out of `grey`.
    p.width = static_cast<int>(grey.size());
    p.height = 1;
    p.luminance = std::move(grey);
    p.twoColour = twoColour;
    return p;
}

// A row of a two-colour picture whose lighter palette colour has grey level `paper`.
GreyPicture twoColourRow(std::vector<uint8_t> grey, uint8_t paper) {
    GreyPicture p = rowOf(std::move(grey), true);
    // In a two-colour picture, levels below this one become ink, and the paper level itself does
    // not.
    p.paperLevel = paper;
    return p;
}

TEST(Threshold, OtsuForGreyPicturesDarkerColourForTwoColours) {
    // The halves hold 64 levels each, 100 to 163 and 164 to 227, and the limit belongs to the ink
    // side.
    std::vector<uint8_t> ramp(128);  // 100 .. 227: Otsu splits it in halves at 163
    for (int i = 0; i < 128; ++i) ramp[static_cast<size_t>(i)] = static_cast<uint8_t>(100 + i);
    // A fixed limit of 128 would turn the two light clusters wholly to paper and the two dark ones
    // wholly to ink. With a single level there is nothing to split, and the results fit a limit of
    // 127: 100 is ink and 128 is paper.
    const struct {
        const char* name;
        GreyPicture picture;
        std::string ink;
    } cases[] = {
        {"grey ramp", rowOf(ramp, false), std::string(64, '#') + std::string(64, '.')},
        {"two light clusters", rowOf({140, 150, 230, 240, 150, 240}, false), "##..#."},
        {"two dark clusters", rowOf({20, 30, 100, 110, 30, 110}, false), "##..#."},
        {"two colours, both light", twoColourRow({200, 250, 200, 250}, 250), "#.#."},
        {"two colours, both dark", twoColourRow({20, 120, 120, 20}, 120), "#..#"},
        {"two colours across 128", twoColourRow({127, 128, 127, 128}, 128), "#.#."},
        {"two equal colours", twoColourRow({90, 90, 90}, 90), "..."},
        {"black past the palette is ink", twoColourRow({0, 200, 255}, 255), "##."},
        {"on black paper nothing is ink", twoColourRow({0, 0}, 0), ".."},
        {"a single dark level", rowOf({100, 100, 100}, false), "###"},
        {"a single light level", rowOf({128, 128, 128}, false), "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Raster r = toRaster(c.picture);
        EXPECT_EQ(inkOf(r), c.ink);
        // Rows are rounded up to whole 16-bit words: 6 px take 2 bytes and 128 px take 16.
        EXPECT_EQ(r.record.bytesPerRow, (c.picture.width + 15) / 16 * 2);
    }
    EXPECT_EQ(otsuThreshold(rowOf(ramp, false)), 163);
}

TEST(Threshold, AHistogramGivesThePicturesOtsuAndALimitItsRaster) {
    std::vector<uint8_t> ramp(128);
    for (int i = 0; i < 128; ++i) ramp[static_cast<size_t>(i)] = static_cast<uint8_t>(100 + i);
    const GreyPicture picture = rowOf(ramp, false);
    // Counts the pixels at each grey level, so a threshold can be found without going through the
    // picture again.
    const LevelHistogram levels = levelHistogram(picture);
    // The ramp has each level from 100 to 227 once, and 99 lies just outside it.
    EXPECT_EQ(levels[100], 1);
    EXPECT_EQ(levels[99], 0);
    EXPECT_EQ(otsuThreshold(levels), 163);
    EXPECT_EQ(otsuThreshold(LevelHistogram{}), 127);  // no level at all
    EXPECT_EQ(inkOf(thresholdRaster(picture, 163)), inkOf(toRaster(picture)));
    // The limit is inclusive: levels 100 and 101 are ink, which makes two pixels.
    EXPECT_EQ(inkOf(thresholdRaster(picture, 101)), "##" + std::string(126, '.'));
    // No grey level is as low as -1, so this limit gives a blank raster.
    EXPECT_EQ(inkOf(thresholdRaster(picture, -1)), std::string(128, '.'));
}

TEST(Threshold, EveryPixelAtOrBelowTheLimitIsInkAndThePaddingPaper) {
    // A fixed seed repeats the same pixels on every run, so a failure can be reproduced.
    uint32_t seed = 7;
    // The widths lie around the 8-bit and 16-bit boundaries, where packing changes from full to
    // partly filled bytes and words.
    for (const int width : {1, 7, 8, 9, 16, 17, 37}) {
        SCOPED_TRACE(width);
        GreyPicture picture;
        picture.width = width;
        picture.height = 3;
        picture.luminance.resize(static_cast<size_t>(width) * 3);
        for (uint8_t& v : picture.luminance) {
            seed = seed * 1664525u + 1013904223u;
            // Takes the top byte, because the low bits of such a generator repeat after short
            // periods.
            v = static_cast<uint8_t>(seed >> 24);
        }
        const Raster r = thresholdRaster(picture, 120);
        Raster expected = Raster::blank(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                if (picture.luminance[static_cast<size_t>(y) * width + x] <= 120)
                    expected.setInk(x, y, true);
        // The expected raster starts blank and receives visible pixels alone, so a stray ink bit
        // in the padding of the result fails here.
        EXPECT_EQ(r.bits, expected.bits);
    }
}

// --- Reduction -----------------------------------------------------------------------------------

GreyPicture filled(int width, int height, uint8_t grey) {
    GreyPicture p;
    p.width = width;
    p.height = height;
    // Both factors are widened first, so the product is computed in size_t and not in int.
    p.luminance.assign(static_cast<size_t>(width) * static_cast<size_t>(height), grey);
    return p;
}

// When 3 px go into 2, each output pixel covers 1.5 source pixels: (0 + 90 / 2) / 1.5 = 30 and (90
// / 2 + 180) / 1.5 = 150.
TEST(Reduce, KeepsProportionsAndAveragesByArea) {
    const struct {
        // The tighter side sets the scale for both: 1000 x 300 shrinks by 0.64 to 640 x 192, and
        // 300 x 1000 by 0.48 to 144 x 480.
        int width, height, outWidth, outHeight;
    } sizes[] = {{1280, 960, 640, 480}, {1000, 300, 640, 192}, {300, 1000, 144, 480}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        GreyPicture p = filled(s.width, s.height, 77);
        // Set so that the check below can see the reduction clear it. Averages can fall between
        // two colours, so the result must go through the grey threshold.
        p.twoColour = true;
        const GreyPicture out = reduceToFit(p, 640, 480);
        EXPECT_EQ(out.width, s.outWidth);
        EXPECT_EQ(out.height, s.outHeight);
        // Every output pixel weighs exactly its share of the source.
        EXPECT_EQ(out.luminance,
                  std::vector<uint8_t>(static_cast<size_t>(s.outWidth * s.outHeight), 77));
        EXPECT_FALSE(out.twoColour);
    }

    // 3 px into 2: the middle pixel is shared half and half.
    EXPECT_EQ(reduceToFit(rowOf({0, 90, 180}, false), 2, 1).luminance,
              (std::vector<uint8_t>{30, 150}));

    // Alternate black and white columns halve to grey 128 (127.5 rounded up).
    GreyPicture stripes = filled(1280, 960, 0);
    // The width is even, so odd positions in the vector are odd columns in every row, which makes
    // vertical stripes.
    for (size_t i = 1; i < stripes.luminance.size(); i += 2) stripes.luminance[i] = 255;
    const GreyPicture grey = reduceToFit(stripes, 640, 480);
    EXPECT_EQ(grey.luminance, std::vector<uint8_t>(640 * 480, 128));

    // A picture that fits is left as it is.
    const GreyPicture small = rowOf({0, 255, 7}, true);
    const GreyPicture same = reduceToFit(small, 640, 480);
    EXPECT_EQ(same.luminance, small.luminance);
    // Nothing was averaged, so the picture still counts as two-colour.
    EXPECT_TRUE(same.twoColour);
}

// Output pixel (x, y) of a reduction from w x h to nw x nh, summed pixel by pixel: the
// overlap of each source pixel's span with the output pixel's on the common axes, rounded to
// nearest.
uint8_t areaMean(const GreyPicture& p, int64_t nw, int64_t nh, int64_t x, int64_t y) {
    // 64-bit values keep the products of sizes and positions, and their sum, from overflowing.
    const int64_t w = p.width, h = p.height;
    const auto overlap = [](int64_t i, int64_t src, int64_t o, int64_t dst) {
        // Lengths are scaled so that all edges are whole numbers: source pixel i spans i * dst to
        // (i + 1) * dst, and output pixel o spans o * src to (o + 1) * src. For 3 into 2, source 1
        // spans 2 to 4 and output 0 spans 0 to 3, an overlap of 1. Spans that do not meet give 0.
        return std::max<int64_t>(
            0, std::min((i + 1) * dst, (o + 1) * src) - std::max(i * dst, o * src));
    };
    int64_t sum = 0;
    // Starts at the first source row that reaches into the output row and stops at the first one
    // that begins at or past its end.
    for (int64_t j = y * h / nh; j < h && j * nh < (y + 1) * h; ++j)
        for (int64_t i = x * w / nw; i < w && i * nw < (x + 1) * w; ++i)
            sum += overlap(i, w, x, nw) * overlap(j, h, y, nh) *
                   p.luminance[static_cast<size_t>(j * w + i)];
    // The overlaps of one output pixel add up to w * h, which is therefore the divisor. Adding
    // half of it first rounds to nearest, with halves going up.
    return static_cast<uint8_t>((sum + w * h / 2) / (w * h));
}

TEST(Reduce, GivesEveryPixelTheRoundedAreaMeanOfWhatItCovers) {
    const struct {
        int width, height, maxWidth, maxHeight;
    } sizes[] = {{1001, 997, 640, 480},   {643, 481, 640, 480}, {2000, 35, 300, 300},
                 {37, 1500, 100, 100},    {641, 2, 640, 480},   {5, 5, 2, 3},
                 {1, 1000, 100, 100},        // one column, kept: each output column is one source
                 {1000, 750, 640, 480},      // by 1.56: each output column two or three sources
                 {4100, 2100, 1500, 1500}};  // more than 2^23 px: sums past 32 bits
    uint32_t seed = 12345;
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        GreyPicture p = filled(s.width, s.height, 0);
        for (uint8_t& v : p.luminance) {
            // Random levels make a wrong weight or a shifted source pixel show, which a picture of
            // one grey would hide.
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<uint8_t>(seed >> 24);
        }
        const GreyPicture out = reduceToFit(p, s.maxWidth, s.maxHeight);
        ASSERT_LE(out.width, s.maxWidth);
        ASSERT_LE(out.height, s.maxHeight);
        // The ASSERT inside stops at the first wrong pixel, so a faulty reduction does not flood
        // the output with messages.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                ASSERT_EQ(out.luminance[static_cast<size_t>(y) * out.width + x],
                          areaMean(p, out.width, out.height, x, y))
                    << x << ", " << y;
    }
}

// A part of a picture reduced in place gives the levels of the same part copied out, then
// reduced; a part that fits comes out as its copy.
TEST(Reduce, ReducesAPartOfAPictureAsItsCopy) {
    GreyPicture p = filled(203, 151, 0);
    uint32_t seed = 777;
    for (uint8_t& v : p.luminance) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint8_t>(seed >> 24);
    }
    const struct {
        // `right` and `down` are the columns and rows left out at the left and top. The case 202,
        // 150 leaves the last pixel alone, and 10, 20 leaves 193 x 131, exactly the limits given,
        // so it must not be reduced.
        int right, down, maxWidth, maxHeight;
    } cases[] = {{0, 0, 64, 48},  {3, 0, 64, 48},   {0, 5, 100, 100},   {7, 2, 20, 300},
                 {1, 1, 180, 10}, {202, 150, 1, 1}, {10, 20, 193, 131}, {3, 4, 500, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.right << ", " << c.down << " to " << c.maxWidth << " x " << c.maxHeight);
        GreyPicture copy;
        copy.width = p.width - c.right;
        copy.height = p.height - c.down;
        // Appends row by row from the top, the order in which the luminance is stored.
        for (int y = c.down; y < p.height; ++y)
            for (int x = c.right; x < p.width; ++x)
                copy.luminance.push_back(p.luminance[static_cast<size_t>(y) * p.width + x]);
        const GreyPicture expected = reduceToFit(copy, c.maxWidth, c.maxHeight);
        const GreyPicture out =
            reduceToFit(withoutFirst(p, c.right, c.down), c.maxWidth, c.maxHeight);
        EXPECT_EQ(out.width, expected.width);
        EXPECT_EQ(out.height, expected.height);
        // A plain comparison reports just that the levels differ, without printing the vectors.
        // The size checks before it show whether the shape is already wrong.
        EXPECT_TRUE(out.luminance == expected.luminance);
    }
}

}  // namespace
}  // namespace scriptal
