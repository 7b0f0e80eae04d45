// SPDX-License-Identifier: GPL-3.0-or-later
// scriptal-report: the graphological report of pictures, without a desktop.
#include <malloc.h>

#include <csignal>

#include "batch/batch_tool.h"

int main(int argc, char** argv) {
    // Every picture allocates and frees a few blocks of a few hundred kB: kept in the heap
    // instead of being mapped and unmapped each time, they cost no page faults, which the
    // threads would otherwise queue for.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    // A reader that closes the pipe early (| head) ends the tool quietly, as any filter, even
    // when the parent ignored the signal.
    std::signal(SIGPIPE, SIG_DFL);
    return scriptal::runBatchTool(argc, argv);
}
