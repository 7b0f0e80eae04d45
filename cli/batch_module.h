// SPDX-License-Identifier: GPL-3.0-or-later
// libscriptal-batch.so, the batch tool in full (Qt Core, its parser and translations), which
// the executable loads for every run it does not do itself (batch/direct_run.h).
#pragma once

namespace scriptal {

struct BatchModule {
    // The program version it was built for: a module of another version is not used.
    const char* version;
    // runBatchTool (batch/batch_tool.h).
    int (*run)(int argc, char** argv);
};

// The module's file name, and the name of its function `const BatchModule* ()`.
inline constexpr const char* kBatchModuleFile = "libscriptal-batch.so";
inline constexpr const char* kBatchModuleEntry = "scriptal_batch_module";

}  // namespace scriptal
