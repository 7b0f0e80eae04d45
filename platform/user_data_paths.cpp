// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_data_paths.h"

#include <string_view>

namespace scriptal {
namespace {

// An absolute folder whose every ".." the system and Qt's cleaning read alike: none.
bool isPlainFolder(std::string_view folder) {
    if (!folder.starts_with('/')) return false;
    for (size_t at = folder.find(".."); at != std::string_view::npos;
         at = folder.find("..", at + 1))
        if (folder[at - 1] == '/' && (at + 2 == folder.size() || folder[at + 2] == '/'))
            return false;
    return true;
}

}  // namespace

std::optional<std::string> plainHeightsFilePath(const char* xdgDataHome, const char* home) {
    const bool fromXdg = xdgDataHome && *xdgDataHome;
    std::string folder = fromXdg ? xdgDataHome : home ? home : "";
    if (folder.empty() || !isPlainFolder(folder)) return std::nullopt;
    // Qt's paths drop the folder's last slashes (the system reads "a//b" as "a/b" anyway).
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!fromXdg) folder += "/.local/share";
    return folder + "/scriptal/SCRIPTAL.HAU";
}

}  // namespace scriptal
