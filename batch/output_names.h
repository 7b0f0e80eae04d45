// SPDX-License-Identifier: GPL-3.0-or-later
// Where each picture's output goes: standard output, -o FILE, or NAME.EXT in --out-dir.
#pragma once

#include <string>

#include "batch/batch_options.h"
#include "batch/run_pictures.h"

namespace scriptal {

// The extension of the files written with --out-dir, with its dot: ".TXT" for text.
const char* outputExtension(OutputFormat format);

// The name of a picture's file in --out-dir.
std::string outputName(const Picture& picture, OutputFormat format);

// The output file of a picture (bytes), "" for standard output.
std::string outputTarget(const Picture& picture, const BatchOptions& options);

}  // namespace scriptal
