// SPDX-License-Identifier: GPL-3.0-or-later
// One picture from its analysis to its output: what the worker that analysed it prepares, the
// file it writes, and what the writer prints in the input order.
#pragma once

#include <optional>
#include <string>

#include "analysis/heights_file.h"
#include "batch/batch_options.h"
#include "batch/memory_budget.h"
#include "batch/overwrite_refusals.h"
#include "batch/picture_heights.h"
#include "batch/run_pictures.h"
#include "batch/standard_output.h"
#include "platform/files.h"

namespace scriptal {

// What every analysis of a run reads, shared by the workers.
struct RunSources {
    const BatchOptions& options;
    const HeightsFile& heightsFile;    // the desktop's, only read
    const HeightsTable& heightsTable;  // --heights, by path as given
    Files& pictureFiles;               // where the pictures are read, standard input too
    MemoryBudget& budget;
};

// What the writer does with one picture, in the input order, prepared by the worker that
// analysed it: the writer only prints, writes the file if no worker has, and counts, so that
// it keeps up with every worker.
struct Delivery {
    PictureOutcome outcome = PictureOutcome::Unreadable;
    HeightSource heightSource = HeightSource::Default;
    std::string target;                  // the file its output goes to, "" for none
    std::string fileBytes;               // what goes into `target`, until it is written
    bool toWrite = false;                // `target` is still to be written
    bool written = true;                 // false when `target` could not be written
    std::string messages;                // for standard error, UTF-8
    std::optional<std::string> printed;  // for standard output
    std::string csvRow;                  // for the table of -o FILE
    bool preparedPageSaved = true;       // false when --save-prepared could not write it
    bool pagesRead = true;               // false when a writer's page could not be read
};

// What a waiting result holds in memory, bytes.
size_t deliveryBytes(const Delivery& d);

// Analyses one picture and prepares what the writer will print and the file it will write.
// `first`: the run's first picture, which standard output's text and CSV begin with.
Delivery prepareDelivery(const Picture& picture, bool first, const RunSources& sources);

// Writes a delivery's file, whose bytes it then lets go, and tells a failure in its messages.
// Only -o writes in place what is no regular file (-o /dev/null): in --out-dir a link, a FIFO
// or a device under a picture's name is left alone.
void writeDeliveryFile(Delivery& d, LocalFiles& files, RunFiles& runFiles,
                       const BatchOptions& options);

// Prints one picture's messages and its output in the input order; false when its output
// could not be written. CSV rows of -o FILE go to `table`.
bool deliver(const Delivery& d, StandardOutput& out, bool french, std::string* table);

}  // namespace scriptal
