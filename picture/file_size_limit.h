// SPDX-License-Identifier: GPL-3.0-or-later
// How large a picture file can be for what its header describes, so that a file far larger
// (a sparse file, a header glued to unrelated data) is refused before it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace scriptal {

// Bytes of a picture file's start that largestFileBytes needs to see.
inline constexpr int64_t kPictureHeaderBytes = 128;

// The most bytes a BMP or PCX file with this header can need: the header, the palette, the
// pixels at their least compact encoding, and 1 MB for what writers append (colour profiles,
// comments); INT64_MAX when that passes what 64 bits count. Nothing for other formats, whose
// size their header does not bound.
std::optional<int64_t> largestFileBytes(std::span<const uint8_t> header);

}  // namespace scriptal
