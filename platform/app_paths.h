// Where the program keeps its files on this platform.
#pragma once

#include <string>

namespace scriptal {

// The heights file SCRIPTAL.HAU in the user's data directory.
std::string heightsFilePath();
// The settings file SCRIPTAL.INF in the user's configuration directory.
std::string settingsFilePath();

}  // namespace scriptal
