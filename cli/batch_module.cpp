// SPDX-License-Identifier: GPL-3.0-or-later
// libscriptal-batch.so: the only symbol it exports gives the full batch tool.
#include "cli/batch_module.h"

#include "batch/batch_tool.h"

extern "C" const scriptal::BatchModule* scriptal_batch_module() {
    static const scriptal::BatchModule module{SCRIPTAL_VERSION, &scriptal::runBatchTool};
    return &module;
}
