// The Load command: a BMP or PCX picture into the lowest free manuscript slot.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// The largest picture the analysis reads, px; larger pictures are reduced to fit when loaded.
inline constexpr int kMaxPictureWidth = 640;
inline constexpr int kMaxPictureHeight = 480;

// Reads and decodes the picture file at `path` as a one-bit raster; with `fit`, a picture
// larger than 640 x 480 is reduced, keeping its proportions, to fit. Nothing when the file
// cannot be read or decoded.
std::optional<Raster> readPicture(Files& files, const std::string& path, bool fit);

// True when `path` ends in ".BMP" or ".PCX", in any letter case.
bool hasPictureExtension(const std::string& path);

// The Load command.
void loadPicture(ShellState& state, Desktop& desktop);

}  // namespace scriptal
