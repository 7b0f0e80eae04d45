// SPDX-License-Identifier: GPL-3.0-or-later
// A folder on a real file system of another kind than the machine's own, made in an image file
// and mounted where the machine allows it: FAT (mkfs.vfat, then a loop mount or fusefat), which
// folds letter case and has no unnamed files, or NTFS with its names' case ignored (mkntfs,
// lowntfs-3g), which also gives each file one identity under every spelling of its name.
#pragma once

#include <filesystem>
#include <string>

namespace scriptal::testing {

class MountedImage {
  public:
    enum class Kind { Fat, NtfsIgnoringCase };
    // Makes and mounts a fresh image in `work`, which must exist.
    MountedImage(const std::filesystem::path& work, Kind kind);
    ~MountedImage();
    MountedImage(const MountedImage&) = delete;
    MountedImage& operator=(const MountedImage&) = delete;

    // Why no folder could be had, "" when `path` is mounted.
    const std::string& unavailable() const { return unavailable_; }
    const std::filesystem::path& path() const { return mount_; }

  private:
    std::filesystem::path image_, mount_;
    std::string unavailable_;
};

}  // namespace scriptal::testing
