// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/usable_resources.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace scriptal {
namespace {

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::optional<uint64_t> number(std::string_view text) {
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return n;
}

// The smallest of what `read` gives of each folder's `file`.
template <typename T, typename Read>
std::optional<T> tightest(const std::vector<std::string>& folders, const char* file, Read read) {
    std::optional<T> least;
    for (const std::string& folder : folders)
        if (const std::optional<T> v = read(firstLine(folder + "/" + file)))
            least = least ? std::min(*least, *v) : *v;
    return least;
}

}  // namespace

std::optional<int> cpusOfQuota(std::string_view cpuMax) {
    const size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::optional<uint64_t> quota = number(cpuMax.substr(0, space));
    const std::optional<uint64_t> period = number(cpuMax.substr(space + 1));
    if (!quota || !period || *period == 0) return std::nullopt;
    return static_cast<int>(std::max<uint64_t>(1, (*quota + *period - 1) / *period));
}

std::optional<uint64_t> bytesOfLimit(std::string_view limit) {
    const std::optional<uint64_t> bytes = number(limit);
    // v1 says "no limit" with the largest multiple of the page below 2^63.
    if (!bytes || *bytes >= (uint64_t{1} << 62)) return std::nullopt;
    return bytes;
}

std::vector<std::string> cgroupFolders(std::string_view controller) {
    // The group's path within its hierarchy: "0::/path" for v2, "N:memory:/path" for v1.
    std::ifstream groups("/proc/self/cgroup");
    std::string line, relative;
    bool found = false;
    while (!found && std::getline(groups, line)) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string_view names = std::string_view(line).substr(first + 1, second - first - 1);
        // v1 names the controllers mounted together: "cpu,cpuacct".
        found = controller.empty()
                    ? line.compare(0, first, "0") == 0 && names.empty()
                    : ("," + std::string(names) + ",").find("," + std::string(controller) + ",") !=
                          std::string::npos;
        if (found) relative = line.substr(second + 1);
    }
    if (!found) return {};
    // Where that hierarchy is mounted.
    std::ifstream mounts("/proc/self/mounts");
    std::string root;
    while (root.empty() && std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, dir, type, options;
        fields >> device >> dir >> type >> options;
        if (controller.empty()
                ? type == "cgroup2"
                : type == "cgroup" &&
                      ("," + options + ",").find("," + std::string(controller) + ",") !=
                          std::string::npos)
            root = dir;
    }
    if (root.empty()) return {};
    std::vector<std::string> folders;
    for (std::string path = relative;; path = path.substr(0, path.rfind('/'))) {
        folders.push_back(root + (path == "/" ? "" : path));
        if (path.empty() || path == "/") break;
    }
    return folders;
}

int usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0
                   ? CPU_COUNT(&set)
                   : static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    if (const auto quota = tightest<int>(cgroupFolders(), "cpu.max", cpusOfQuota))
        cpus = std::min(cpus, *quota);
    // v1 keeps the quota (-1 for none) and its period in two files.
    for (const std::string& folder : cgroupFolders("cpu"))
        if (const auto quota = cpusOfQuota(firstLine(folder + "/cpu.cfs_quota_us") + " " +
                                           firstLine(folder + "/cpu.cfs_period_us")))
            cpus = std::min(cpus, *quota);
    return std::max(cpus, 1);
}

uint64_t usableMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    uint64_t bytes = pages > 0 && pageSize > 0
                         ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)
                         : UINT64_MAX;
    if (const auto v2 = tightest<uint64_t>(cgroupFolders(), "memory.max", bytesOfLimit))
        bytes = std::min(bytes, *v2);
    if (const auto v1 =
            tightest<uint64_t>(cgroupFolders("memory"), "memory.limit_in_bytes", bytesOfLimit))
        bytes = std::min(bytes, *v1);
    struct rlimit space {};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        bytes = std::min<uint64_t>(bytes, space.rlim_cur);
    return bytes;
}

}  // namespace scriptal
