// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files on this platform.
#pragma once

#include <string>

namespace scriptal {

// The heights file SCRIPTAL.HAU in the user's data directory.
std::string heightsFilePath();
// The settings file SCRIPTAL.INF in the user's configuration directory.
std::string settingsFilePath();

// The program's directory, where the user guides and the sample page are looked for, from the
// full path of the program's own file: the executable's directory when a guide or the sample
// lies beside it (the build tree), else the installed data directory (bin/../share/scriptal)
// when it exists, else the executable's directory. No trailing separator; "" for a bare name.
std::string programDataDirectory(const std::string& executablePath);

}  // namespace scriptal
