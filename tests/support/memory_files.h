// SPDX-License-Identifier: GPL-3.0-or-later
// Files held in memory, for tests of what the program reads and writes.
#pragma once

#include <map>
#include <string>

#include "platform/desktop.h"

namespace scriptal::testing {

class MemoryFiles : public Files {
  public:
    std::map<std::string, std::string> content;
    int appends = 0;
    bool failWrites = false;  // every append and replace fails, writing nothing

    bool exists(const std::string& path) const override { return content.count(path) != 0; }
    std::optional<int64_t> length(const std::string& path) const override {
        if (!exists(path)) return std::nullopt;
        return static_cast<int64_t>(content.at(path).size());
    }
    std::optional<std::string> readAll(const std::string& path) const override {
        if (!exists(path)) return std::nullopt;
        return content.at(path);
    }
    bool append(const std::string& path, const std::string& bytes) override {
        if (failWrites) return false;
        ++appends;
        content[path] += bytes;
        return true;
    }
    bool replace(const std::string& path, const std::string& bytes) override {
        if (failWrites) return false;
        content[path] = bytes;
        return true;
    }
};

}  // namespace scriptal::testing
