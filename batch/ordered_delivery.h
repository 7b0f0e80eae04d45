// SPDX-License-Identifier: GPL-3.0-or-later
// The run itself: pictures analysed on several workers, each delivered in the input order.
#pragma once

#include <string>
#include <vector>

#include "batch/delivery.h"
#include "batch/run_summary.h"
#include "platform/file_system_sync.h"

namespace scriptal {

// Where the run's outputs go.
struct RunOutputs {
    LocalFiles& files;        // writes the reports' files
    RunFiles& runFiles;       // guards what they replace
    FileSystemSync* outSync;  // told of each file written; null when the run writes none
    StandardOutput& out;
    std::string* table;  // the CSV rows of -o FILE, null for standard output
};

// Analyses every picture on at most options.jobs workers and delivers each in the input order,
// counting it into `tally`. Returns the exit status so far: 0, 1 (a picture not analysed) or
// 3 (a file not read or written). Once standard output fails, no other picture is taken.
int analyseInOrder(const std::vector<Picture>& pictures, const RunSources& sources,
                   RunOutputs& outputs, RunTally& tally);

}  // namespace scriptal
