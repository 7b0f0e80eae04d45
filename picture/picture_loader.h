// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a picture file for the analysis: read, decode, reduce to fit the page, make 1-bit.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "picture/file_size_limit.h"
#include "picture/picture_decoder.h"
#include "picture/picture_resolution.h"
#include "picture/raster.h"
#include "picture/writing_page.h"

namespace scriptal {

// The largest picture the page matrix holds, px; a larger picture is reduced to fit.
inline constexpr int kPageWidthPx = 640;
inline constexpr int kPageHeightPx = 480;

// No picture file the program reads is larger (bytes): a larger one is refused unread.
inline constexpr int64_t kLargestPictureFileBytes = int64_t{512} << 20;

// The extensions of the picture files read, lower case, without the dot: BMP and PCX by the own
// readers, the others by Qt's image readers.
inline constexpr std::array<const char*, 9> kPictureExtensions = {
    "bmp", "pcx", "png", "jpg", "jpeg", "tif", "tiff", "gif", "webp"};

// Why a picture file gave no raster.
enum class PictureLoadFailure {
    None,
    Missing,      // no file at the path
    Unreadable,   // the file exists but its bytes cannot be read
    Undecodable,  // the bytes are no picture this program reads
    NoMemory,     // decoding the picture its header claims would pass the memory given
};

// Whether a picture larger than the page is reduced to fit it (the analysis's pictures) or
// kept as stored (the splash pictures).
enum class PictureSize { AsStored, FitToPage };

// A picture file's raster, or why there is none.
struct LoadedPicture {
    std::optional<Raster> raster;
    PictureLoadFailure failure = PictureLoadFailure::None;
    DecodeError decodeError = DecodeError::None;  // what was wrong, for Undecodable
    std::string libraryMessage = {};  // for Undecodable, the image library's first message, if any
    PictureResolution resolution = {};  // as the file states it; a PCX file's is never read
    // Of a page brought to the analysis by prepareWritingPage: how, and its windows; empty
    // windows for a picture analysed as it is.
    PagePreparation preparation = {};
    // The share of the picture's height that the raster covers (less than 1 once the sheet is
    // cut from the table): the real height of the raster is the picture's times this.
    double heightShare = 1;
};

// Decodes a picture file's bytes and makes its 1-bit raster; with FitToPage a two-colour
// picture that fits kPageWidthPx x kPageHeightPx is taken as it is, and any other is prepared
// (prepareWritingPage): brought to the writing's own scale and cut into windows.
LoadedPicture pictureFromBytes(std::span<const uint8_t> bytes, PictureSize size);

// Reads the picture file at `path` through `files` (anything with `bool exists(path)`,
// `std::optional<std::string> readStart(path, count)` and `readAtMost(path, maxBytes)`, such
// as the desktop's files; through `readBoundedByStart` where it has one, which opens the file
// once), then as pictureFromBytes. A file larger than its header can need,
// or above kLargestPictureFileBytes, is Unreadable and never read whole. A picture whose
// decodingBytes, as its header claims them, reach `memoryBytes` is NoMemory and not decoded.
template <class FileSource>
LoadedPicture readPictureFile(const FileSource& files, const std::string& path, PictureSize size,
                              int64_t memoryBytes = std::numeric_limits<int64_t>::max()) {
    // The most a file may hold that starts with `header`.
    const auto limitOf = [](std::string_view header) {
        const std::optional<int64_t> needed = largestFileBytes(
            std::span(reinterpret_cast<const uint8_t*>(header.data()), header.size()));
        return std::min(needed.value_or(kLargestPictureFileBytes), kLargestPictureFileBytes);
    };
    std::optional<std::string> bytes;
    // A source that reads a file once for both does so.
    if constexpr (requires(std::string out) {
                      files.readBoundedByStart(path, kPictureHeaderBytes, limitOf, out);
                  }) {
        std::string read;
        const auto status = files.readBoundedByStart(path, kPictureHeaderBytes, limitOf, read);
        if (status == decltype(status)::Missing) return {std::nullopt, PictureLoadFailure::Missing};
        if (status != decltype(status)::Read) return {std::nullopt, PictureLoadFailure::Unreadable};
        bytes = std::move(read);
    } else {
        if (!files.exists(path)) return {std::nullopt, PictureLoadFailure::Missing};
        const std::optional<std::string> header = files.readStart(path, kPictureHeaderBytes);
        if (!header) return {std::nullopt, PictureLoadFailure::Unreadable};
        bytes = files.readAtMost(path, limitOf(*header));
        if (!bytes) return {std::nullopt, PictureLoadFailure::Unreadable};
    }
    const std::span<const uint8_t> content(reinterpret_cast<const uint8_t*>(bytes->data()),
                                           bytes->size());
    if (memoryBytes < std::numeric_limits<int64_t>::max()) {
        const std::optional<ClaimedSize> claimed = claimedSize(content);
        const int64_t fileBytes = static_cast<int64_t>(content.size());
        if ((claimed ? decodingBytes(*claimed, fileBytes) : fileBytes) >= memoryBytes)
            return {std::nullopt, PictureLoadFailure::NoMemory};
    }
    return pictureFromBytes(content, size);
}

}  // namespace scriptal
