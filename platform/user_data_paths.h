// SPDX-License-Identifier: GPL-3.0-or-later
// The user's data folder without Qt, for the batch tool's runs that start without it.
#pragma once

#include <optional>
#include <string>

namespace scriptal {

// The heights file's path as heightsFilePath() (app_paths.h) finds it, from the values of
// XDG_DATA_HOME and HOME (null when unset): XDG_DATA_HOME/scriptal/SCRIPTAL.HAU, else
// HOME/.local/share/scriptal/SCRIPTAL.HAU. Nothing where the folder is not a plain absolute
// path (relative, empty, with a ".." that Qt would take off before the system follows a link),
// which only Qt's own reading settles.
std::optional<std::string> plainHeightsFilePath(const char* xdgDataHome, const char* home);

}  // namespace scriptal
