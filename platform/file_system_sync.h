// SPDX-License-Identifier: GPL-3.0-or-later
// The syncing of the file system a run writes many files to: in the background while the run
// goes on, and once at its end, so that the closing sync, which the run waits for, finds little
// left to write and no file needs a sync of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace scriptal {

class FileSystemSync {
  public:
    // The file system that holds `directory` ("" for the current one), synced every `period`
    // in which a file was written. The directory is opened now, so that the failure to write
    // back any file written from now on is told by finish().
    explicit FileSystemSync(const std::string& directory,
                            std::chrono::milliseconds period = std::chrono::milliseconds(100));
    ~FileSystemSync();
    FileSystemSync(const FileSystemSync&) = delete;
    FileSystemSync& operator=(const FileSystemSync&) = delete;

    // A file was written there (from any thread).
    void fileWritten() { written_.store(true, std::memory_order_relaxed); }
    // Ends the background syncing and syncs once more; true when every file written since the
    // start is on the disk, false when a sync failed or the directory could not be opened.
    bool finish();

  private:
    void syncNow();
    void stop();

    int descriptor_ = -1;
    std::chrono::milliseconds period_;
    std::atomic<bool> written_{false};  // since the last sync
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread background_;
};

}  // namespace scriptal
