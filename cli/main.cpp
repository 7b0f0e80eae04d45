// SPDX-License-Identifier: GPL-3.0-or-later
// scriptal-report: the graphological report of pictures, without a desktop. The executable
// links no Qt: it does the few runs it can alone (batch/direct_run.h) and hands every other to
// the full tool in its module, libscriptal-batch.so.
#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>

#include "batch/designed_forms.h"
#include "batch/direct_run.h"
#include "batch/early_options.h"
#include "batch/plain_messages.h"
#include "cli/batch_module.h"
#include "cli/module_loader.h"
#include "picture/image_codec.h"

namespace scriptal {

// The executable's own runs read 1-bit pages alone and make no designed form: a picture that
// needs the image codec is unreadable to them, and its run handed over.
const ImageCodec* imageCodec() {
    return nullptr;
}

const DesignedForms* designedForms() {
    return nullptr;
}

}  // namespace scriptal

int main(int argc, char** argv) {
    using namespace scriptal;
    // Every picture allocates and frees a few blocks of a few hundred kB: kept in the heap
    // instead of being mapped and unmapped each time, they cost no page faults, which the
    // threads would otherwise queue for.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    // A reader that closes the pipe early (| head) ends the tool quietly, as any filter, even
    // when the parent ignored the signal.
    std::signal(SIGPIPE, SIG_DFL);
#ifndef SCRIPTAL_HAND_EVERY_RUN_OVER
    if (const std::optional<DirectRun> direct =
            directRunOf(argc, argv, ::isatty(STDERR_FILENO) == 1))
        if (const std::optional<int> status =
                runDirectly(*direct, std::getenv("XDG_DATA_HOME"), std::getenv("HOME")))
            return *status;
#endif
    const BatchModule* module = loadModule<BatchModule>(kBatchModuleFile, kBatchModuleEntry);
    if (!module) {
        constexpr Bilingual kNoBatchModule = kMessages.noBatchModule;
        writeStderr("scriptal-report: " + messageText(kNoBatchModule, asksFrench(argc, argv)) +
                    "\n");
        return kUnreadable;
    }
    return module->run(argc, argv);
}
