// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's Qt Gui parts, loaded from its module with the first picture or output that
// needs them: a run of 1-bit BMP and PCX pictures to text, JSON or CSV loads neither the module
// nor Qt Gui and the libraries it brings (some 30, each bound at once).
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "batch/gui_parts.h"

namespace scriptal {
namespace {

namespace fs = std::filesystem;

// The module beside the executable (the build tree), else in the installed library folder
// (SCRIPTAL_MODULE_FROM_BIN, relative to the installed executable's folder); never from a
// folder the environment or the current directory could name.
const GuiParts* loadGuiParts() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return nullptr;
    const fs::path folder = executable.parent_path();
    for (const fs::path& module :
         {folder / kGuiModuleFile, folder / SCRIPTAL_MODULE_FROM_BIN / kGuiModuleFile}) {
        void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) continue;
        using Entry = const GuiParts* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kGuiPartsEntry));
        const GuiParts* parts = entry ? entry() : nullptr;
        if (parts && std::strcmp(parts->version, SCRIPTAL_VERSION) == 0) return parts;
        ::dlclose(handle);
    }
    return nullptr;
}

const GuiParts* guiParts() {
    static const GuiParts* const parts = loadGuiParts();
    return parts;
}

}  // namespace

const ImageCodec* imageCodec() {
    const GuiParts* parts = guiParts();
    return parts ? parts->codec : nullptr;
}

const DesignedForms* designedForms() {
    const GuiParts* parts = guiParts();
    return parts ? parts->forms : nullptr;
}

}  // namespace scriptal
