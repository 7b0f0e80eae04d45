// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a batch run: the paths given, folders opened, each with what the run must
// know of its file before any picture is analysed. The files are looked at on several threads,
// so that a run of many thousand pictures does not wait for them one by one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace scriptal {

// The file `path` names, following symbolic links; nothing when there is none.
std::optional<FileIdentity> identityOf(const std::string& path);

// One picture of the run.
struct Picture {
    std::string path;        // bytes, as given or joined to the folder given
    std::string outputStem;  // bytes: the output file's name without its extension
    bool regular = true;     // false for something that exists but is no file (a FIFO, a device)
    std::optional<FileIdentity> identity;  // of its file, when `identities` asked for it
    // The errno of a folder that could not be listed (EACCES), or of a path that could not be
    // looked at (ENAMETOOLONG, EACCES); 0 when none.
    int error = 0;
    // Of a writer (--writer, --group-by), whose path is its name: its pages' paths, as given.
    std::vector<std::string> pages = {};
    // The identities of those pages' files, when `identities` asked for them, as `identity`.
    std::vector<std::optional<FileIdentity>> pageIdentities = {};
};

// The file name of a path, bytes as given.
std::string fileName(const std::string& path);

// A path as standard error shows it: as given, unless it holds a control character (a
// newline, an escape; C0, DEL or C1), when it is quoted as ls quotes it: 'a'$'\n''b'.
std::string shownPath(std::string_view path);

// Calls work(i) for every i below `count`, on at most `threads` threads (this one among them),
// each taking a run of consecutive i. Few calls stay on this thread.
void inParallel(size_t count, int threads, const std::function<void(size_t)>& work);

// The path given for the picture read from standard input.
inline constexpr std::string_view kStandardInputPicture = "-";

// Every picture of the run, in the order given, folders opened (with `recursive`, their
// subfolders too), on at most `threads` threads. With `identities`, each picture whose file
// exists gets its identity. The picture of standard input ("-") is kept as it is, its output
// stem "stdin".
std::vector<Picture> runPictures(std::vector<std::string> given, bool recursive, bool identities,
                                 int threads);

}  // namespace scriptal
