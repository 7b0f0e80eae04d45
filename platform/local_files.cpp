// SPDX-License-Identifier: GPL-3.0-or-later
// Local files through the system calls, so that a path's bytes reach the system unchanged
// whatever their encoding.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "platform/files.h"

namespace scriptal {
namespace fs = std::filesystem;
namespace {

// A file descriptor closed on leaving scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() { close(); }
    int get() const { return fd_; }
    // The descriptor, no longer closed by this.
    int release() { return std::exchange(fd_, -1); }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when the system reports a failure (a write it could not complete).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

Descriptor openFile(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return Descriptor(fd);
}

// Reads until the end of the file or `limit` bytes, whichever comes first; `size`, when
// known, is what the file holds from where it is read.
std::optional<std::string> readUpTo(int fd, int64_t limit, std::optional<int64_t> size = {}) {
    std::string bytes;
    if (!size) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size = st.st_size;
    }
    if (size) bytes.reserve(static_cast<size_t>(std::clamp<int64_t>(*size, 0, limit)));
    char buffer[1 << 16];
    while (static_cast<int64_t>(bytes.size()) < limit) {
        const int64_t left = limit - static_cast<int64_t>(bytes.size());
        const auto want = static_cast<size_t>(std::min<int64_t>(sizeof buffer, left));
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

std::optional<std::string> readFile(const std::string& path, int64_t limit) {
    const Descriptor f = openFile(path, O_RDONLY);
    if (!f.valid()) return std::nullopt;
    return readUpTo(f.get(), limit);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The temporaries being written, for the signal handler of removeTemporariesOnSignals: static
// storage, the only kind a handler may reach. A slot is 0 free, 1 taken, 2 holding a name.
struct TemporarySlot {
    std::atomic<int> state{0};
    char name[PATH_MAX] = {};
};
constexpr size_t kTemporarySlots = 4096;  // writes under way at once, far above any -j
// Constant-initialized: 16 MB of slots that no write has used stay untouched, not a page each
// faulted in at start.
constinit TemporarySlot temporarySlots[kTemporarySlots];
std::atomic<bool> terminating{false};

void removeTemporariesAndEnd(int signal) {
    // Set before the slots are read, so that a name recorded after that read is not created.
    terminating.store(true);
    for (TemporarySlot& slot : temporarySlots)
        if (slot.state.load() == 2) ::unlink(slot.name);
    ::signal(signal, SIG_DFL);
    ::raise(signal);  // delivered once this handler returns
}

// A temporary's name, recorded from before its file is made until it is renamed or removed.
class TemporaryName {
  public:
    TemporaryName() = default;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (slot_) slot_->state.store(0);
    }
    const std::string& path() const { return path_; }
    const char* c_str() const { return path_.c_str(); }
    // Takes `path` as the name; recorded before its file exists, so that no signal finds a
    // file of it unrecorded. A name too long for the system makes no file, and is not recorded.
    void take(std::string path) {
        path_ = std::move(path);
        if (path_.size() >= PATH_MAX) return;
        if (!slot_) slot_ = freeSlot();
        slot_->state.store(1);
        std::memcpy(slot_->name, path_.c_str(), path_.size() + 1);
        slot_->state.store(2);
        // The process is ending and the handler may have read the slots already: this thread
        // makes no file more and waits for the end.
        if (terminating.load())
            for (;;) ::pause();
    }

  private:
    static TemporarySlot* freeSlot() {
        thread_local size_t start = std::hash<std::thread::id>{}(std::this_thread::get_id());
        for (;;) {
            for (size_t i = 0; i < kTemporarySlots; ++i) {
                TemporarySlot& slot = temporarySlots[(start + i) % kTemporarySlots];
                int free = 0;
                if (slot.state.compare_exchange_strong(free, 1)) {
                    start += i;
                    return &slot;
                }
            }
            std::this_thread::yield();
        }
    }

    std::string path_;
    TemporarySlot* slot_ = nullptr;
};

// A name nobody holds in `directory`, short, so that a target near the file-name limit still
// has a temporary beside it; `take` tries to create it and fails with EEXIST when it is held.
template <typename Take>
bool takeTemporaryName(const std::string& directory, TemporaryName& name, Take take) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = directory + "/.scriptal-";
        for (int i = 0; i < 10; ++i) candidate += kLetters[random() % (sizeof kLetters - 1)];
        name.take(std::move(candidate));
        if (take(name.path())) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Creates a new file of a name nobody else holds in `directory`, refusing any entry already
// there (a symlink included); `name` receives its path. Its permissions are those a new file
// gets.
Descriptor createTemporary(const std::string& directory, TemporaryName& name) {
    int fd = -1;
    takeTemporaryName(directory, name, [&](const std::string& candidate) {
        fd = openFile(candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666).release();
        return fd >= 0;
    });
    return Descriptor(fd);
}

// Syncs a file's bytes to the disk when `sync` asks it of each file; false when the system
// reports a failure.
bool flushWritten(int fd, FileSync sync) {
    return sync != FileSync::EachFile || ::fsync(fd) == 0;
}

// A device or a FIFO takes the bytes itself; renaming over it would replace the node.
bool writeInPlace(const std::string& path, const std::string& bytes) {
    Descriptor f = openFile(path, O_WRONLY);
    if (!f.valid()) return false;
    const bool ok = writeAll(f.get(), bytes);
    return f.close() && ok;
}

// Gives the file written to replace `target` the target's owner and permissions.
bool takeOwnerAndPermissions(int fd, const struct stat& target) {
    // Only the superuser can give the file back to its owner; others own what they write.
    if (geteuid() == 0 && ::fchown(fd, target.st_uid, target.st_gid) != 0) return false;
    return ::fchmod(fd, target.st_mode & 07777) == 0;
}

// The same for a file by its name, once closed.
bool takeOwnerAndPermissionsOf(const std::string& path, const struct stat& target) {
    if (geteuid() == 0 && ::lchown(path.c_str(), target.st_uid, target.st_gid) != 0) return false;
    return ::chmod(path.c_str(), target.st_mode & 07777) == 0;
}

// Links the open file `self` names (in /proc) under `path`; false, errno set, when it fails.
bool linkAs(const std::string& self, const std::string& path) {
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Looks at what stands under `path` before a file is renamed over it: `existed` and `target`
// tell it. What is no regular file is written in place with `inPlace` (the result then says
// how that went) and refused otherwise; Written means: go on with the rename.
// The entry itself is looked at, never opened, so that a link is not followed and a FIFO does
// not wait for a reader.
WriteResult lookAtTarget(const std::string& path, bool inPlace, const std::string& bytes,
                         struct stat& target, bool& existed) {
    if (inPlace) {
        existed = ::stat(path.c_str(), &target) == 0;
        if (existed && !S_ISREG(target.st_mode))
            return writeInPlace(path, bytes) ? WriteResult::Written : WriteResult::Failed;
        return WriteResult::Written;
    }
    existed = ::lstat(path.c_str(), &target) == 0;
    // A folder takes no file, as with replace.
    if (existed && S_ISDIR(target.st_mode)) return WriteResult::Failed;
    if (existed && !S_ISREG(target.st_mode)) return WriteResult::NotRegularFile;
    return WriteResult::Written;
}

// Tells `guard` of the file open as `fd` that is about to take the name `path`.
bool tellNaming(TargetGuard& guard, const std::string& path, int fd) {
    struct stat written {};
    if (::fstat(fd, &written) != 0) return false;
    guard.naming(path, {written.st_dev, written.st_ino});
    return true;
}

}  // namespace

void removeTemporariesOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        // A signal ignored from the start (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = removeTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

bool LocalFiles::exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<int64_t> LocalFiles::length(const std::string& path) const {
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<int64_t>(n);
}

std::optional<std::string> LocalFiles::readAll(const std::string& path) const {
    return readFile(path, INT64_MAX);
}

std::optional<std::string> LocalFiles::readAtMost(const std::string& path, int64_t maxBytes) const {
    const Descriptor f = openFile(path, O_RDONLY);
    if (!f.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(f.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > maxBytes)
        return std::nullopt;
    // One byte more tells a file that grew meanwhile, or one whose size is not known.
    std::optional<std::string> bytes = readUpTo(f.get(), maxBytes + 1);
    if (bytes && static_cast<int64_t>(bytes->size()) > maxBytes) return std::nullopt;
    return bytes;
}

std::optional<std::string> LocalFiles::readStart(const std::string& path, int64_t count) const {
    return readFile(path, count);
}

PiecesRead LocalFiles::readBoundedByStart(const std::string& path, int64_t startBytes,
                                          const std::function<int64_t(std::string_view)>& limitOf,
                                          std::string& bytes) const {
    // Not blocking: a FIFO under the name is told at once, and never read.
    const Descriptor f = openFile(path, O_RDONLY | O_NONBLOCK);
    if (!f.valid()) return exists(path) ? PiecesRead::Unreadable : PiecesRead::Missing;
    struct stat st {};
    if (::fstat(f.get(), &st) != 0) return PiecesRead::Unreadable;
    if (!S_ISREG(st.st_mode)) return PiecesRead::Missing;
    std::optional<std::string> start = readUpTo(f.get(), startBytes, st.st_size);
    if (!start) return PiecesRead::Unreadable;
    const int64_t limit = limitOf(*start);
    if (st.st_size > limit) return PiecesRead::TooLarge;
    bytes = std::move(*start);
    if (static_cast<int64_t>(bytes.size()) < startBytes) return PiecesRead::Read;  // all of it
    // One byte more tells a file that grew meanwhile.
    std::optional<std::string> rest =
        readUpTo(f.get(), limit + 1 - static_cast<int64_t>(bytes.size()),
                 st.st_size - static_cast<int64_t>(bytes.size()));
    if (!rest) return PiecesRead::Unreadable;
    bytes += *rest;
    return static_cast<int64_t>(bytes.size()) > limit ? PiecesRead::TooLarge : PiecesRead::Read;
}

PiecesRead LocalFiles::readPieces(const std::string& path, int64_t maxBytes,
                                  const std::function<void(std::string_view)>& piece) const {
    const Descriptor f = openFile(path, O_RDONLY);
    if (!f.valid()) return errno == ENOENT ? PiecesRead::Missing : PiecesRead::Unreadable;
    struct stat st {};
    if (::fstat(f.get(), &st) != 0) return PiecesRead::Unreadable;
    // A pipe (a list made by another command) is read as it comes, and takes no lock.
    if (S_ISREG(st.st_mode)) {
        if (st.st_size > maxBytes) return PiecesRead::TooLarge;
        int locked;
        do locked = ::flock(f.get(), LOCK_SH);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) return PiecesRead::Unreadable;
    }
    char buffer[1 << 16];
    int64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(f.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return PiecesRead::Unreadable;
        if (n == 0) return PiecesRead::Read;
        total += n;
        if (total > maxBytes) return PiecesRead::TooLarge;  // it grew meanwhile
        piece(std::string_view(buffer, static_cast<size_t>(n)));
    }
}

bool LocalFiles::append(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    Descriptor f = openFile(path, O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (!f.valid()) return false;
    // Under the lock the end found is the end written at, and taking back a failed record
    // cuts nothing another appender wrote.
    int locked;
    do locked = ::flock(f.get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) return false;
    const off_t end = ::lseek(f.get(), 0, SEEK_END);
    if (end < 0) return false;
    bool ok = writeAll(f.get(), bytes);
    // Take back a partly written record so the file keeps only whole records.
    if (!ok && ::ftruncate(f.get(), end) != 0) ok = false;
    return f.close() && ok;
}

bool LocalFiles::replace(const std::string& path, const std::string& bytes) {
    return write(path, bytes, Others::WrittenInPlace, nullptr) == WriteResult::Written;
}

WriteResult LocalFiles::replaceRegular(const std::string& path, const std::string& bytes,
                                       TargetGuard* guard) {
    return write(path, bytes, Others::Refused, guard);
}

WriteResult LocalFiles::write(const std::string& path, const std::string& bytes, Others others,
                              TargetGuard* guard) {
    const fs::path parent = fs::path(path).parent_path();
    const std::string directory = parent.empty() ? std::string(".") : parent.string();
    Descriptor unnamed = openFile(directory, O_WRONLY | O_TMPFILE, 0666);
    if (!unnamed.valid()) return writeThroughTemporary(path, directory, bytes, others, guard);
    if (!writeAll(unnamed.get(), bytes) || !flushWritten(unnamed.get(), sync_))
        return WriteResult::Failed;
    if (guard && !tellNaming(*guard, path, unnamed.get())) return WriteResult::Failed;
    // Linked through its name in /proc, which needs no privilege, as AT_EMPTY_PATH would.
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed.get());
    // A new file is named once whole, without a look at the name first: that look would wait
    // for every other file being named in the folder meanwhile. A link never replaces.
    if (linkAs(self, path)) {
        if (unnamed.close()) return WriteResult::Written;
        ::unlink(path.c_str());  // a write the system could not complete: the name is let go
        return WriteResult::Failed;
    }
    if (errno != EEXIST) return writeThroughTemporary(path, directory, bytes, others, guard);
    std::unique_lock<std::mutex> turn;
    if (guard) turn = std::unique_lock(guard->replacing);
    struct stat target {};
    bool existed = false;
    if (const WriteResult r =
            lookAtTarget(path, others == Others::WrittenInPlace, bytes, target, existed);
        r != WriteResult::Written || (existed && !S_ISREG(target.st_mode)))
        return r;
    if (existed && guard && !guard->mayReplace(path, {target.st_dev, target.st_ino}))
        return WriteResult::Refused;
    if (existed && !takeOwnerAndPermissions(unnamed.get(), target)) return WriteResult::Failed;
    // A file, or a link that leads nowhere: the written file takes a temporary name beside it,
    // then the file's.
    TemporaryName temporary;
    if (!takeTemporaryName(directory, temporary,
                           [&](const std::string& name) { return linkAs(self, name); }))
        return WriteResult::Failed;
    const bool ok = unnamed.close() && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok ? WriteResult::Written : WriteResult::Failed;
}

// Where a file system has no unnamed files.
WriteResult LocalFiles::writeThroughTemporary(const std::string& path, const std::string& directory,
                                              const std::string& bytes, Others others,
                                              TargetGuard* guard) {
    const bool inPlace = others == Others::WrittenInPlace;
    struct stat target {};
    bool existed = false;
    if (const WriteResult r = lookAtTarget(path, inPlace, bytes, target, existed);
        r != WriteResult::Written || (existed && !S_ISREG(target.st_mode)))
        return r;
    TemporaryName temporary;
    Descriptor f = createTemporary(directory, temporary);
    if (!f.valid()) return WriteResult::Failed;
    bool ok = writeAll(f.get(), bytes) && flushWritten(f.get(), sync_);
    if (ok && guard) ok = tellNaming(*guard, path, f.get());
    if (ok && !existed) {
        // A new file takes a free name only: one that another write took meanwhile, perhaps
        // in another letter case, is looked at as any file found there.
        ok = f.close();
        if (ok &&
            ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            return WriteResult::Written;
        // A file system that cannot tell (EINVAL) has its names looked at as below.
        ok = ok && (errno == EEXIST || errno == EINVAL);
    }
    std::unique_lock<std::mutex> turn;
    if (guard) turn = std::unique_lock(guard->replacing);
    WriteResult result = ok ? WriteResult::Written : WriteResult::Failed;
    if (ok) {
        // Looked at again in turn: the name may have been taken, or its file replaced, since.
        result = lookAtTarget(path, inPlace, bytes, target, existed);
        if (result == WriteResult::Written && existed && !S_ISREG(target.st_mode)) {
            ::unlink(temporary.c_str());
            return result;  // written in place
        }
    }
    if (result == WriteResult::Written && existed && guard &&
        !guard->mayReplace(path, {target.st_dev, target.st_ino}))
        result = WriteResult::Refused;
    ok = result == WriteResult::Written;
    if (ok && existed)
        ok = f.valid() ? takeOwnerAndPermissions(f.get(), target)
                       : takeOwnerAndPermissionsOf(temporary.path(), target);
    ok = f.close() && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    if (ok) return WriteResult::Written;
    return result == WriteResult::Written ? WriteResult::Failed : result;
}

}  // namespace scriptal
