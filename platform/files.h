// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing whole files: the interface the program's code is written against, and
// its implementation on the local file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The files of the local file system. Paths are bytes, passed to the system unchanged.
class LocalFiles : public Files {
  public:
    explicit LocalFiles(FileSync sync = FileSync::EachFile) : sync_(sync) {}
    bool exists(const std::string& path) const override;
    std::optional<int64_t> length(const std::string& path) const override;
    std::optional<std::string> readAll(const std::string& path) const override;
    std::optional<std::string> readAtMost(const std::string& path, int64_t maxBytes) const override;
    std::optional<std::string> readStart(const std::string& path, int64_t count) const override;
    PiecesRead readPieces(const std::string& path, int64_t maxBytes,
                          const std::function<void(std::string_view)>& piece) const override;
    bool append(const std::string& path, const std::string& bytes) override;
    bool replace(const std::string& path, const std::string& bytes) override;

  private:
    bool replaceThroughTemporary(const std::string& path, const std::string& directory,
                                 const std::string& bytes);

    FileSync sync_;
};

}  // namespace scriptal
