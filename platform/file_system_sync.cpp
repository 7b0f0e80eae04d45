// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_system_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace scriptal {
namespace {

int openDirectory(const std::string& directory) {
    const std::string path = directory.empty() ? std::string(".") : directory;
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

FileSystemSync::FileSystemSync(const std::string& directory, std::chrono::milliseconds period)
    : descriptor_(openDirectory(directory)), period_(period) {
    if (descriptor_ < 0) return;
    try {
        background_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!stopped_.wait_for(lock, period_, [this] { return stopping_; })) {
                if (!written_.exchange(false, std::memory_order_relaxed)) continue;
                lock.unlock();
                syncNow();
                lock.lock();
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the closing sync does all the work.
    }
}

FileSystemSync::~FileSystemSync() {
    stop();
    if (descriptor_ >= 0) ::close(descriptor_);
}

void FileSystemSync::syncNow() {
    // A failure is told once to each descriptor: it is kept.
    if (::syncfs(descriptor_) != 0) failed_ = true;
}

void FileSystemSync::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_one();
    if (background_.joinable()) background_.join();
}

bool FileSystemSync::finish() {
    stop();
    if (descriptor_ < 0) return false;  // nothing can tell that the files are on the disk
    syncNow();
    return !failed_;
}

}  // namespace scriptal
