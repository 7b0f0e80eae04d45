// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures a run is given: on the command line, in a --from list, in a --group-by table,
// and the one picture standard input may hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/listed_paths.h"
#include "batch/run_pictures.h"
#include "platform/files.h"

namespace scriptal {

// The files the pictures are read from: the local ones, and under the path "-" the picture
// read from standard input, kept whole in memory (up to one byte more than any picture file
// may hold, so that a larger one is refused as a file would be).
class InputFiles : public LocalFiles {
  public:
    // Reads standard input to its end. On a read error it holds no picture, and
    // standardInputError tells the errno.
    void readStandardInput();
    int standardInputError() const { return readError_; }
    bool exists(const std::string& path) const override;
    bool entryExists(const std::string& path) const override;
    std::optional<int64_t> length(const std::string& path) const override;
    std::optional<std::string> readAll(const std::string& path) const override;
    std::optional<std::string> readAtMost(const std::string& path, int64_t maxBytes) const override;
    std::optional<std::string> readStart(const std::string& path, int64_t count) const override;
    PiecesRead readBoundedByStart(const std::string& path, int64_t startBytes,
                                  const std::function<int64_t(std::string_view)>& limitOf,
                                  std::string& bytes) const override;

  private:
    std::optional<std::string> standardInput_;  // nothing when it could not be read
    bool read_ = false;
    int readError_ = 0;  // errno of the failed read of standard input, 0 when none failed
};

// The pictures of the run, in the order given, before any work: the command line's, then the
// --from list's, or the --group-by table's writers; all under one writer with --writer.
// Returns the exit status of a refused run, told on standard error.
std::optional<int> gatherPictures(const BatchOptions& options, std::vector<Picture>& pictures);

}  // namespace scriptal
