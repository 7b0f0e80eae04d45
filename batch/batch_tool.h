// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool scriptal-report: the report of each picture given on the command line.
#pragma once

namespace scriptal {

// Parses the command line, analyses the pictures (in parallel, output in input order) and
// writes their reports. Returns the exit status: 0 every picture reported, 1 one was rejected
// or impossible to analyse, 2 a usage error, 3 a file could not be read or written.
int runBatchTool(int argc, char** argv);

}  // namespace scriptal
