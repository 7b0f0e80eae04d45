// SPDX-License-Identifier: GPL-3.0-or-later
// How much memory decoding a picture file takes, estimated from the size its header claims
// before any pixel is decoded, so that a run can wait for that memory rather than run out of it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace scriptal {

// Bytes of a file's start that decodingBytes reads the claimed size in: a JPEG's frame header
// may follow some tens of kB of Exif data and its thumbnail.
inline constexpr int64_t kClaimedSizeBytes = int64_t{256} << 10;

// The pixels a file's header claims, for a picture that its decoder would decode: nothing when
// the header tells no size, or claims one that the decoder refuses unread (TooLarge).
std::optional<int64_t> claimedPixels(std::span<const uint8_t> start);

// The same for the formats of Qt's image readers, as they read the header.
std::optional<int64_t> imageReaderClaimedPixels(std::span<const uint8_t> start);

// The most bytes decoding a file of `fileBytes` that starts with `start` holds at once: the
// file, and for each pixel claimed what its decoder holds (Qt's readers: the picture at 4 bytes
// a pixel with the grey levels made of it, and for a progressive CMYK JPEG its coefficients
// beside them; BMP and PCX: the grey levels and a row). A file whose size is not told costs its
// bytes; one that is refused unread, larger than any picture, costs nothing.
int64_t decodingBytes(std::span<const uint8_t> start, int64_t fileBytes);

}  // namespace scriptal
