// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/picture_loader.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "tests/support/bmp_writer.h"

namespace scriptal {
namespace {

// Files by path; a file in `unreadable` exists but its bytes cannot be read.
struct FakeFiles {
    // Whole file bytes keyed by exact path; a path found here both exists and reads.
    std::map<std::string, std::string> content;
    // Holds one path. It must not also be a key of `content`, or the reads below would succeed for
    // it.
    std::string unreadable;

    // Answers true for `unreadable` although both reads return nullopt for it; that difference
    // separates Unreadable from Missing in the first test.
    bool exists(const std::string& path) const {
        return content.count(path) != 0 || path == unreadable;
    }
    // A file shorter than `count` gives all its bytes, since substr stops at the end: asking 100
    // bytes of a 16-byte file returns 16, not a failure.
    std::optional<std::string> readStart(const std::string& path, int64_t count) const {
        const auto it = content.find(path);
        if (it == content.end()) return std::nullopt;
        return it->second.substr(0, static_cast<size_t>(count));
    }
    // Refuses instead of cutting short: a file of exactly `maxBytes` is returned whole, one byte
    // more gives nullopt, just as an absent path does.
    std::optional<std::string> readAtMost(const std::string& path, int64_t maxBytes) const {
        const auto it = content.find(path);
        if (it == content.end() || static_cast<int64_t>(it->second.size()) > maxBytes)
            return std::nullopt;
        return it->second;
    }
};

// A picture with a diagonal of ink, so that a reduction has something to keep.
std::string diagonalBmp(int width, int height) {
    Raster raster = Raster::blank(width, height);
    // Integer division keeps y below `height`: at 1280 x 960 the last column, 1279, lands on row
    // 959. A wide picture gets runs (20 columns a row at 2000 x 100), a tall one skips rows.
    for (int x = 0; x < width; ++x) raster.setInk(x, x * height / width, true);
    return testing::encodeBmp1(raster);
}

TEST(PictureLoader, TellsWhyAFileGaveNoRaster) {
    FakeFiles files;
    // Begins with the BMP signature letters, so the two-byte signature alone cannot make it pass
    // as a picture.
    files.content["NOTBMP.BMP"] = "BM not a picture";
    files.unreadable = "LOCKED.BMP";
    const struct {
        const char* path;
        PictureLoadFailure failure;
    } cases[] = {
        {"GONE.BMP", PictureLoadFailure::Missing},
        {"LOCKED.BMP", PictureLoadFailure::Unreadable},
        {"NOTBMP.BMP", PictureLoadFailure::Undecodable},
    };
    for (const auto& c : cases) {
        const LoadedPicture loaded = readPictureFile(files, c.path, PictureSize::FitToPage);
        EXPECT_FALSE(loaded.raster) << c.path;
        EXPECT_EQ(loaded.failure, c.failure) << c.path;
        // Checked in both directions: a decode error must accompany Undecodable, and must stay
        // None when no bytes were there to decode.
        EXPECT_EQ(loaded.decodeError != DecodeError::None,
                  c.failure == PictureLoadFailure::Undecodable)
            << c.path;
    }
}

// A two-colour picture that fits the page is taken as it is, and so is any picture kept as
// stored; a larger one is prepared, in windows the page holds.
TEST(PictureLoader, PreparesOnlyPicturesLargerThanThePage) {
    // 2000 x 100 is too large in width only and 300 x 1200 in height only, so either side alone
    // must trigger preparation. The last row repeats the first one's size, leaving `AsStored` as
    // the sole difference.
    const struct {
        int width, height;
        PictureSize size;
        bool prepared;
    } cases[] = {
        {1280, 960, PictureSize::FitToPage, true}, {2000, 100, PictureSize::FitToPage, true},
        {300, 1200, PictureSize::FitToPage, true}, {640, 480, PictureSize::FitToPage, false},
        {37, 13, PictureSize::FitToPage, false},   {1280, 960, PictureSize::AsStored, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        FakeFiles files;
        files.content["P.BMP"] = diagonalBmp(c.width, c.height);
        const LoadedPicture loaded = readPictureFile(files, "P.BMP", c.size);
        ASSERT_TRUE(loaded.raster);
        EXPECT_EQ(loaded.failure, PictureLoadFailure::None);
        // An empty window list is how a caller can tell that the raster was not prepared.
        EXPECT_EQ(!loaded.preparation.windows.empty(), c.prepared);
        if (!c.prepared) {
            EXPECT_EQ(loaded.raster->width(), c.width);
            EXPECT_EQ(loaded.raster->height(), c.height);
        }
        // Windows are in the coordinates of the prepared raster, so they are bounded by its size
        // and not by the stored picture's. Without windows the loop checks nothing.
        for (const PixelBox& w : loaded.preparation.windows) {
            EXPECT_LE(w.width, kPageWidthPx);
            EXPECT_LE(w.height, kPageHeightPx);
            EXPECT_LE(w.x + w.width, loaded.raster->width());
            EXPECT_LE(w.y + w.height, loaded.raster->height());
        }
    }
}

TEST(PictureLoader, GivesTheRasterOfDecodingPreparingAndBinarizing) {
    // One size for each path: 1280 x 960 goes through preparation, 100 x 50 straight to a raster.
    for (const auto& [width, height] : {std::pair{1280, 960}, std::pair{100, 50}}) {
        const std::string file = diagonalBmp(width, height);
        // The span only points into `file`, which has to outlive every use of `bytes`.
        const std::span bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        const std::optional<GreyPicture> grey = decodePicture(bytes);
        ASSERT_TRUE(grey);
        // Testing the width alone suffices for these two sizes; a pair too large only in height
        // would need the height tested as well.
        const Raster expected =
            width > kPageWidthPx ? prepareWritingPage(*grey).raster : toRaster(*grey);
        const LoadedPicture loaded = pictureFromBytes(bytes, PictureSize::FitToPage);
        ASSERT_TRUE(loaded.raster) << width;
        // The record is compared too, because equal bits could belong to rasters of different
        // dimensions.
        EXPECT_EQ(loaded.raster->record, expected.record) << width;
        EXPECT_EQ(loaded.raster->bits, expected.bits) << width;
    }
}

TEST(PictureLoader, BytesTakenGiveTheSamePictureAsBytesLookedAt) {
    for (const auto& [width, height] : {std::pair{1280, 960}, std::pair{100, 50}}) {
        const std::string file = diagonalBmp(width, height);
        const std::span bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        const LoadedPicture seen = pictureFromBytes(bytes, PictureSize::FitToPage);
        // Passes a temporary copy, so `file`, and with it the span used for `seen`, stays intact.
        const LoadedPicture taken = pictureFromBytes(std::string(file), PictureSize::FitToPage);
        ASSERT_TRUE(seen.raster);
        ASSERT_TRUE(taken.raster) << width;
        EXPECT_EQ(taken.raster->bits, seen.raster->bits) << width;
        EXPECT_EQ(taken.resolution.pixelsPerMetre, seen.resolution.pixelsPerMetre);
        EXPECT_EQ(taken.preparation.windows.size(), seen.preparation.windows.size());
    }
    // The form that takes a string must report a failed decode as well, not only give equal
    // pictures.
    EXPECT_EQ(pictureFromBytes(std::string("not a picture"), PictureSize::FitToPage).failure,
              PictureLoadFailure::Undecodable);
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

// A file far larger than its header can need is refused from its first bytes; what writers
// append after the pixels (up to a megabyte) still reads.
TEST(PictureLoader, RefusesAFileFarLargerThanItsHeaderNeeds) {
    struct Case {
        const char* what;
        size_t appended;  // bytes after the picture
        bool reads;
    };
    // The sizes lie well to either side of the megabyte allowed; the exact limit is not pinned
    // here.
    const Case cases[] = {
        {"nothing appended", 0, true},
        {"a colour profile's worth", 100'000, true},
        {"three megabytes", 3'000'000, false},
    };
    for (const Case& c : cases) {
        FakeFiles files;
        // The zeros follow a complete picture, whose header still describes 100 x 80 pixels. At
        // one bit each that is 16 bytes a row, 1280 in all, so three million more is far out of
        // proportion.
        files.content["P.BMP"] = diagonalBmp(100, 80) + std::string(c.appended, '\0');
        const LoadedPicture loaded = readPictureFile(files, "P.BMP", PictureSize::FitToPage);
        EXPECT_EQ(loaded.raster.has_value(), c.reads) << c.what;
        if (!c.reads) {
            // Unreadable, not Undecodable: the refusal counts as a failure to read, although the
            // picture at the start is well formed.
            EXPECT_EQ(loaded.failure, PictureLoadFailure::Unreadable) << c.what;
        }
    }
}

}  // namespace
}  // namespace scriptal
