// The Load command: a BMP or PCX picture into the lowest free manuscript slot.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// True when `path` ends in a readable picture extension (kPictureExtensions), in any letter case.
bool hasPictureExtension(const std::string& path);

// The Load command: a picture larger than the page is reduced to fit it.
void loadPicture(ShellState& state, Desktop& desktop);

}  // namespace scriptal
