// SPDX-License-Identifier: GPL-3.0-or-later
// A run never writes one file twice, nor over one of its pictures: refused before any work by
// the names, and at each write by the files' identities (a folder may fold letter case).
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "batch/batch_options.h"
#include "batch/run_pictures.h"
#include "platform/files.h"

namespace scriptal {

// The files of the run's pictures, and of its writers' pages, by identity: their paths.
using PictureFiles = std::map<FileIdentity, const std::string*>;

// What a report would have replaced: a picture of the run, a list or table it reads
// (--from, --group-by, --heights), or another report it wrote.
enum class RefusedFile { Picture, Input, Report };

// Refuses a run that would write one file twice or write over one of its pictures or of the
// lists it reads, telling each on standard error: kUsage, or 0 when the run may go on.
// Nothing is analysed nor written before. The pictures carry the identities of their files.
int refuseOverwrites(const std::vector<Picture>& pictures, const BatchOptions& options);

// The files of a run by identity, not by the names' bytes: its pictures', its lists', and those
// its writes named, so that on a folder that folds letter case no report replaces a picture, nor
// another picture's report. Of two reports whose names lead to one file the earlier picture's is
// kept, as one worker would keep it, whichever is written first.
class RunFiles : public TargetGuard {
  public:
    RunFiles(const std::vector<Picture>& pictures, const BatchOptions& options);
    void naming(const std::string& path, FileIdentity written) override;
    bool mayReplace(const std::string& path, FileIdentity existing) override;
    // Why the write for `path` was refused, for standard error.
    std::string refusal(const std::string& path, bool french);
    // Why the report written for `path` is not there, when an earlier picture's report took its
    // file since.
    std::optional<std::string> displacement(const std::string& path, bool french);

  private:
    // The first picture whose report `target` is.
    size_t rank(const std::string& target) const;

    std::vector<std::string> inputLists_;  // filled once: pictures_ points into it
    PictureFiles pictures_;
    std::unordered_map<std::string, size_t> order_;  // filled once, then only read
    std::mutex mutex_;
    std::map<FileIdentity, std::string> named_;  // the files written, by the names they took
    std::map<std::string, std::pair<std::string, RefusedFile>> refusals_;  // the file found
    std::map<std::string, std::string> displaced_;  // a report's name, the earlier one's
};

}  // namespace scriptal
