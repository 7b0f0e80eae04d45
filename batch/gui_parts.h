// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the program that need Qt Gui, together: the image codec (picture/image_codec.h)
// and the designed forms (batch/designed_forms.h). The desktop and the tests link them in; the
// batch tool loads them from its module, libscriptal-gui.so, which exports them by
// kGuiPartsEntry.
#pragma once

#include "batch/designed_forms.h"
#include "picture/image_codec.h"

namespace scriptal {

struct GuiParts {
    // The program version they were built for: a module of another version is not used, its
    // structures may differ.
    const char* version;
    const ImageCodec* codec;
    const DesignedForms* forms;
};

// The parts built with Qt Gui (batch/gui_parts.cpp).
const GuiParts& qtGuiParts();

// The module's file name, and the name of its function `const GuiParts* ()` that gives them.
inline constexpr const char* kGuiModuleFile = "libscriptal-gui.so";
inline constexpr const char* kGuiPartsEntry = "scriptal_gui_parts";

}  // namespace scriptal
