// SPDX-License-Identifier: GPL-3.0-or-later
// A folder on a real FAT file system, which folds letter case and has no unnamed files: an
// image made with mkfs.vfat and mounted with fusefat, where the machine allows it.
#pragma once

#include <filesystem>
#include <string>

namespace scriptal::testing {

class VfatFolder {
  public:
    // Makes and mounts a fresh image beside `work`, which must exist.
    explicit VfatFolder(const std::filesystem::path& work);
    ~VfatFolder();
    VfatFolder(const VfatFolder&) = delete;
    VfatFolder& operator=(const VfatFolder&) = delete;

    // Why no folder could be had, "" when `path` is mounted.
    const std::string& unavailable() const { return unavailable_; }
    const std::filesystem::path& path() const { return mount_; }

  private:
    std::filesystem::path image_, mount_;
    std::string unavailable_;
};

}  // namespace scriptal::testing
