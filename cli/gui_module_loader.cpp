// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's Qt Gui parts, loaded from its module with the first picture or output that
// needs them: a run of 1-bit BMP and PCX pictures to text, JSON or CSV loads neither the module
// nor Qt Gui and the libraries it brings (some 30, each bound at once).
#include "batch/gui_parts.h"
#include "cli/module_loader.h"

namespace scriptal {
namespace {

const GuiParts* guiParts() {
    static const GuiParts* const parts = loadModule<GuiParts>(kGuiModuleFile, kGuiPartsEntry);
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
