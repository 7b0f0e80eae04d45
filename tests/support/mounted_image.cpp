// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/mounted_image.h"

#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

// Makes an image file, formats it and mounts it by running the system's own tools in child
// processes. The constructor takes these steps in order and stops at the first tool that fails,
// leaving the reason in unavailable_, which stays empty only once the mount is confirmed. The
// destructor unmounts, then deletes the image.
extern char** environ;

namespace scriptal::testing {
namespace {

namespace fs = std::filesystem;

// Runs a program of the PATH with its output thrown away; true when it exits 0.
bool runQuietly(std::vector<std::string> args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // A missing program ends the child with 127, so the caller gets false as for one that
        // fails. _exit keeps the child from running the test process's exit handlers.
        if (std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "w", stderr) == nullptr)
            ::_exit(127);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

constexpr long kFuseMagic = 0x65735546;

}  // namespace

MountedImage::MountedImage(const fs::path& work, Kind kind)
    : image_(work / "image.img"), mount_(work / "mounted") {
    fs::create_directories(mount_);
    { std::ofstream image(image_, std::ios::binary); }
    // resize_file needs an existing file, hence the empty stream closed in its own block above; 32
    // << 20 is 32 MiB.
    fs::resize_file(image_, 32 << 20);
    const bool fat = kind == Kind::Fat;
    if (!(fat ? runQuietly({"mkfs.vfat", image_.string()})
              : runQuietly({"mkntfs", "-F", "-f", "-q", image_.string()}))) {
        unavailable_ = fat ? "mkfs.vfat (dosfstools) could not make a FAT image"
                           : "mkntfs (ntfs-3g) could not make an NTFS image";
        return;
    }
    // For FAT the kernel's vfat, else the FUSE one.
    const bool mounted =
        fat ? runQuietly({"mount", "-t", "vfat", "-o", "loop", image_.string(), mount_.string()}) ||
                  runQuietly({"fusefat", "-o", "rw+", image_.string(), mount_.string()})
            : runQuietly({"lowntfs-3g", "-o", "ignore_case", image_.string(), mount_.string()});
    if (!mounted) {
        unavailable_ = fat ? "neither a loop mount of vfat nor fusefat could mount a FAT image"
                           : "lowntfs-3g could not mount an NTFS image";
        return;
    }
    struct statfs s {};
    // Were nothing mounted despite a tool's exit status of 0, statfs would report the file system
    // holding the plain folder.
    if (::statfs(mount_.c_str(), &s) != 0 ||
        (s.f_type != kFuseMagic && s.f_type != 0x4d44 /* MSDOS_SUPER_MAGIC */))
        unavailable_ = "the image did not show as mounted";
}

MountedImage::~MountedImage() {
    // Not mounted, neither succeeds, harmlessly.
    if (!runQuietly({"fusermount3", "-u", mount_.string()}) &&
        !runQuietly({"fusermount", "-u", mount_.string()}))
        runQuietly({"umount", mount_.string()});
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove(image_, ec);
}

}  // namespace scriptal::testing
