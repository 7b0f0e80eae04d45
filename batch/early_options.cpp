// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/early_options.h"

#include <string_view>

namespace scriptal {
namespace {

// The value of the option `name` as the command line gives it before the parser reads it:
// "--name value" or "--name=value", the last one before "--".
std::string_view earlyValue(int argc, char** argv, std::string_view name) {
    std::string_view value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg.size() == name.size() + 2 && arg.starts_with("--") && arg.substr(2) == name &&
            i + 1 < argc)
            value = argv[i + 1];
        else if (arg.starts_with("--") && arg.substr(2).starts_with(name) &&
                 arg.size() > name.size() + 2 && arg[name.size() + 2] == '=')
            value = arg.substr(name.size() + 3);
    }
    return value;
}

}  // namespace

bool asksDesignedFormat(int argc, char** argv) {
    const std::string_view value = earlyValue(argc, argv, "format");
    return value == "pdf" || value == "html" || value == "svg";
}

bool asksFrench(int argc, char** argv) {
    return earlyValue(argc, argv, "lang") == "fr";
}

}  // namespace scriptal
