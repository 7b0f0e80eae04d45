// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's command line, read into the options of a run.
#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>

#include "batch/early_options.h"
#include "batch/picture_analysis.h"

namespace scriptal {

// The command line's paths are kept as QStrings through argumentText(), so that bytes that
// are not UTF-8 come back unchanged from argumentBytes().
struct BatchOptions {
    PictureOptions picture;
    QStringList pictures;  // as given: files, folders, "-" for standard input
    QString from;          // a file of picture paths, "-" for standard input
    QString heights;       // --heights: a table of picture and real height
    bool recursive = false;
    bool quiet = false;
    QString outFile;  // "" for standard output
    QString outDir;
    int jobs = 1;
    int64_t memoryBytes = 0;  // the workers' budget
    QString writer;           // --writer: every picture one writer's
    QString groupBy;          // --group-by: a table of picture and writer
};

// Reads the command line (program name first) into `options`, whose picture.french is the
// language asked for (asksFrench) until --lang is read. Returns the exit status when the run
// ends here: the help or the version printed (0), or a usage error told (2).
std::optional<int> parseBatchOptions(const QStringList& args, BatchOptions& options);

// Whether the run writes files, with -o or --out-dir, rather than standard output alone.
bool writesFiles(const BatchOptions& options);

// A real height typed on the command line or in the --heights table, in cm: a number of
// kLowestRealHeightCm to kHighestRealHeightCm, with a decimal point or a decimal comma.
std::optional<double> realHeightCmOf(QString text);

}  // namespace scriptal
