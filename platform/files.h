// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing whole files: the interface the program's code is written against, and
// its implementation on the local file system.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace scriptal {

// What a read of a file in pieces found.
enum class PiecesRead {
    Read,
    Missing,     // no entry of that name
    Unreadable,  // an entry is there but its bytes cannot be read
    TooLarge,    // it holds more than the reader takes: read no further
};

class Files {
  public:
    virtual ~Files() = default;
    virtual bool exists(const std::string& path) const = 0;
    virtual std::optional<int64_t> length(const std::string& path) const = 0;
    virtual std::optional<std::string> readAll(const std::string& path) const = 0;
    // The whole file when it holds at most `maxBytes`; nothing when it holds more, without
    // reading more than that.
    virtual std::optional<std::string> readAtMost(const std::string& path, int64_t maxBytes) const {
        std::optional<std::string> bytes = readAll(path);
        if (bytes && static_cast<int64_t>(bytes->size()) > maxBytes) return std::nullopt;
        return bytes;
    }
    // The file's first `count` bytes, or all of a shorter file.
    virtual std::optional<std::string> readStart(const std::string& path, int64_t count) const {
        std::optional<std::string> bytes = readAll(path);
        if (bytes && static_cast<int64_t>(bytes->size()) > count)
            bytes->resize(static_cast<size_t>(count));
        return bytes;
    }
    // The whole file into `bytes` when it holds at most limitOf(its first `startBytes` bytes)
    // bytes, reading no more than that: Read; Missing when no regular file is there (as
    // exists says); TooLarge when it holds more; Unreadable when its bytes cannot be read.
    virtual PiecesRead readBoundedByStart(const std::string& path, int64_t startBytes,
                                          const std::function<int64_t(std::string_view)>& limitOf,
                                          std::string& bytes) const {
        if (!exists(path)) return PiecesRead::Missing;
        const std::optional<std::string> start = readStart(path, startBytes);
        if (!start) return PiecesRead::Unreadable;
        std::optional<std::string> all = readAtMost(path, limitOf(*start));
        if (!all) return PiecesRead::TooLarge;
        bytes = std::move(*all);
        return PiecesRead::Read;
    }
    // Gives the file's bytes to `piece` in order, a piece at a time, a regular file under a
    // shared lock: the appenders of other processes hold an exclusive one, so no record is seen
    // half-written. TooLarge, with nothing more given, once it holds more than `maxBytes`.
    virtual PiecesRead readPieces(const std::string& path, int64_t maxBytes,
                                  const std::function<void(std::string_view)>& piece) const {
        if (!exists(path)) return entryExists(path) ? PiecesRead::Unreadable : PiecesRead::Missing;
        const std::optional<std::string> bytes = readAll(path);
        if (!bytes) return PiecesRead::Unreadable;
        if (static_cast<int64_t>(bytes->size()) > maxBytes) return PiecesRead::TooLarge;
        piece(*bytes);
        return PiecesRead::Read;
    }
    // True when `path` names an entry of any kind (file or directory).
    virtual bool entryExists(const std::string& path) const {
        std::error_code ec;
        return !path.empty() && std::filesystem::exists(path, ec);
    }
    // Appends `bytes` whole, or nothing; creates the file (and its directory) when missing.
    // Appenders of other processes wait for each other.
    virtual bool append(const std::string& path, const std::string& bytes) = 0;
    // Replaces the file's contents by writing a temporary file beside it and renaming it over
    // the file, so the file is never left half-written; the file keeps its permissions. A new
    // file is written unnamed and given its name once whole, where the file system allows. An
    // existing entry that is not a regular file (a device, a FIFO) is written in place.
    virtual bool replace(const std::string& path, const std::string& bytes) = 0;
};

// Whether replace syncs each file to the disk before its rename, or leaves that to the syncs
// of the whole file system a run of many files makes (FileSystemSync).
enum class FileSync { EachFile, Later };

// What a write of a file into a folder of outputs did.
enum class WriteResult {
    Written,
    Failed,
    NotRegularFile,  // a link, a FIFO or a device stands under the name: left alone
    Refused,         // the TargetGuard kept the file under the name
};

// A file by device and inode: the same file under any of its names, in any letter case on a
// folder that folds it.
using FileIdentity = std::pair<dev_t, ino_t>;

// Decides by identity, not by the name's bytes, which files the writes of a run may replace:
// told the file that is about to take a name, and asked about the file found under a name.
class TargetGuard {
  public:
    virtual ~TargetGuard() = default;
    // Called with the file written for `path` before it takes the name.
    virtual void naming(const std::string& path, FileIdentity written) = 0;
    // Whether the write for `path` may replace `existing`, found under that name.
    virtual bool mayReplace(const std::string& path, FileIdentity existing) = 0;
    // Held from the look at what stands under a name to the rename over it, so that two writes
    // whose names lead to one file take turns.
    std::mutex replacing;
};

// From now on SIGINT, SIGTERM and SIGHUP remove the temporary files of the LocalFiles writes under
// way (on a file system without unnamed files, and beside a file being replaced), then end the
// process as the signal would have.
void removeTemporariesOnSignals();

// The files of the local file system. Paths are bytes, passed to the system unchanged.
class LocalFiles : public Files {
  public:
    explicit LocalFiles(FileSync sync = FileSync::EachFile) : sync_(sync) {}
    bool exists(const std::string& path) const override;
    std::optional<int64_t> length(const std::string& path) const override;
    std::optional<std::string> readAll(const std::string& path) const override;
    std::optional<std::string> readAtMost(const std::string& path, int64_t maxBytes) const override;
    std::optional<std::string> readStart(const std::string& path, int64_t count) const override;
    // Opens the file once.
    PiecesRead readBoundedByStart(const std::string& path, int64_t startBytes,
                                  const std::function<int64_t(std::string_view)>& limitOf,
                                  std::string& bytes) const override;
    PiecesRead readPieces(const std::string& path, int64_t maxBytes,
                          const std::function<void(std::string_view)>& piece) const override;
    bool append(const std::string& path, const std::string& bytes) override;
    bool replace(const std::string& path, const std::string& bytes) override;
    // As replace, but only a regular file or nothing may stand under the name: anything else
    // is left alone, never opened, so that no write goes through a link nor waits on a FIFO.
    // A new file never replaces one that took its name meanwhile (in another letter case, on a
    // folder that folds it); with a `guard`, which files are replaced is its decision.
    WriteResult replaceRegular(const std::string& path, const std::string& bytes,
                               TargetGuard* guard = nullptr);

  private:
    // Whether what stands under a target's name that is not a regular file is written in place
    // (replace) or left alone (replaceRegular).
    enum class Others { WrittenInPlace, Refused };
    WriteResult write(const std::string& path, const std::string& bytes, Others others,
                      TargetGuard* guard);
    WriteResult writeThroughTemporary(const std::string& path, const std::string& directory,
                                      const std::string& bytes, Others others, TargetGuard* guard);

    FileSync sync_;
};

}  // namespace scriptal
