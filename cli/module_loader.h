// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's modules, found only where the program was installed: beside the executable
// (the build tree), else in the installed library folder (SCRIPTAL_MODULE_FROM_BIN, relative
// to the installed executable's folder); never in a folder the environment or the current
// directory could name.
#pragma once

namespace scriptal {

// Opens the module `file` and returns what its function `entry` gives (a `const Parts* ()`),
// when `versionOf` that is this program's version; nullptr when no module of this version is
// found.
const void* loadModule(const char* file, const char* entry,
                       const char* (*versionOf)(const void* parts));

// The same for a module whose parts' first member is `const char* version`: the program
// version they were built for, since the structures of another version may differ.
template <class Parts>
const Parts* loadModule(const char* file, const char* entry) {
    return static_cast<const Parts*>(loadModule(
        file, entry, [](const void* parts) { return static_cast<const Parts*>(parts)->version; }));
}

}  // namespace scriptal
