// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace scriptal {

const void* loadModule(const char* file, const char* entry,
                       const char* (*versionOf)(const void* parts)) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The link leads to the real executable, so a start through a symbolic link still finds the
    // modules.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return nullptr;
    const fs::path folder = executable.parent_path();
    for (const fs::path& module : {folder / file, folder / SCRIPTAL_MODULE_FROM_BIN / file}) {
        // RTLD_NOW makes a module with unresolved symbols fail here, where the next folder can
        // still be tried, and not at a later call.
        void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) continue;
        using Entry = const void* (*)();
        const auto give = reinterpret_cast<Entry>(::dlsym(handle, entry));
        const void* parts = give ? give() : nullptr;
        // The handle stays open on success, since the parts lie inside the module.
        if (parts && std::strcmp(versionOf(parts), SCRIPTAL_VERSION) == 0) return parts;
        ::dlclose(handle);
    }
    return nullptr;
}

}  // namespace scriptal
