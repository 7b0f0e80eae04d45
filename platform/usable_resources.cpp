// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/usable_resources.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

namespace scriptal {
namespace {

// A small file of /proc or /sys whole, read at once: no stream, whose set-up costs more than
// the reading.
std::string fileText(const std::string& path) {
    // A file that cannot be opened gives the same empty text as an empty one, which the parsers
    // below take as no limit. Reading goes on until read() returns 0, because files of /proc do
    // not tell their size beforehand.
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

std::string firstLine(const std::string& path) {
    std::string text = fileText(path);
    // Without a newline find() gives npos, the largest size_t, so the minimum keeps the whole
    // text.
    text.resize(std::min(text.size(), text.find('\n')));
    return text;
}

// The lines of `text`, each given to `take` until it returns true.
template <typename Take>
void eachLine(std::string_view text, Take take) {
    while (!text.empty()) {
        const size_t end = std::min(text.size(), text.find('\n'));
        if (take(text.substr(0, end))) return;
        // Steps over the newline too, but not past the end of a last line that has none. "a\nb\n"
        // gives "a" and "b", with no empty line after them.
        text.remove_prefix(std::min(text.size(), end + 1));
    }
}

// Whether `list`, names separated by commas, holds `name`.
bool listHolds(std::string_view list, std::string_view name) {
    // Whole names are compared, so "cpu" is not found in "cpuacct,memory". After the last name
    // `at` is one past the size, which ends the loop.
    for (size_t at = 0; at <= list.size();) {
        const size_t comma = std::min(list.size(), list.find(',', at));
        if (list.substr(at, comma - at) == name) return true;
        at = comma + 1;
    }
    return false;
}

// Words such as "max" and negative numbers such as "-1" give nothing, since an unsigned
// from_chars() takes no minus sign. Text after the digits is ignored.
std::optional<uint64_t> number(std::string_view text) {
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return n;
}

// The smallest of what `read` gives of each folder's `file`.
template <typename T, typename Read>
std::optional<T> tightest(const std::vector<std::string>& folders, const char* file, Read read) {
    // A group is also bound by the limits of the groups above it, so the smallest one counts.
    // Folders whose file is missing or sets no limit are passed over.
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
    // Rounds up, so part of a CPU counts as a whole one: "150000 100000" gives (150000 + 99999) /
    // 100000 = 2. A quota of 0 still gives 1.
    return static_cast<int>(std::max<uint64_t>(1, (*quota + *period - 1) / *period));
}

std::optional<uint64_t> bytesOfLimit(std::string_view limit) {
    const std::optional<uint64_t> bytes = number(limit);
    // v1 says "no limit" with the largest multiple of the page below 2^63.
    if (!bytes || *bytes >= (uint64_t{1} << 62)) return std::nullopt;
    return bytes;
}

ControlGroupFiles readControlGroupFiles() {
    return {fileText("/proc/self/cgroup"), fileText("/proc/self/mounts")};
}

// Finds the group's path in the first text and the mount folder of its hierarchy in the second,
// then lists the group's folder and those above it up to the mount. An empty controller means v2.
// With "0::/a/b" mounted at /sys/fs/cgroup the result is /sys/fs/cgroup/a/b, /sys/fs/cgroup/a and
// /sys/fs/cgroup.
std::vector<std::string> cgroupFolders(const ControlGroupFiles& files,
                                       std::string_view controller) {
    // The group's path within its hierarchy: "0::/path" for v2, "N:memory:/path" for v1.
    std::string relative;
    bool found = false;
    eachLine(files.groups, [&](std::string_view line) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) return false;
        const std::string_view names = line.substr(first + 1, second - first - 1);
        // v1 names the controllers mounted together: "cpu,cpuacct".
        found = controller.empty() ? line.substr(0, first) == "0" && names.empty()
                                   : listHolds(names, controller);
        // Taken from the second colon to the end of the line, so a colon within the path is kept.
        if (found) relative = line.substr(second + 1);
        return found;
    });
    if (!found) return {};
    // Where that hierarchy is mounted: the fields device, folder, type and options.
    std::string root;
    eachLine(files.mounts, [&](std::string_view line) {
        std::string_view fields[4];
        // A line with fewer than four fields leaves the rest empty, and these match no type.
        for (std::string_view& field : fields) {
            const size_t start = std::min(line.size(), line.find_first_not_of(' '));
            line.remove_prefix(start);
            const size_t end = std::min(line.size(), line.find(' '));
            field = line.substr(0, end);
            line.remove_prefix(end);
        }
        if (controller.empty() ? fields[2] == "cgroup2"
                               : fields[2] == "cgroup" && listHolds(fields[3], controller))
            root = fields[1];
        return !root.empty();
    });
    if (root.empty()) return {};
    std::vector<std::string> folders;
    for (std::string path = relative;; path = path.substr(0, path.rfind('/'))) {
        folders.push_back(root + (path == "/" ? "" : path));
        if (path.empty() || path == "/") break;
    }
    return folders;
}

int usableCpus() {
    return usableCpus(readControlGroupFiles());
}

int usableCpus(const ControlGroupFiles& files) {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts the CPUs this process may run on, which can be fewer than those
    // online. The online count serves only if the call fails, and its own failure value of -1
    // becomes 1.
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0
                   ? CPU_COUNT(&set)
                   : static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    if (const auto quota = tightest<int>(cgroupFolders(files), "cpu.max", cpusOfQuota))
        cpus = std::min(cpus, *quota);
    // v1 keeps the quota (-1 for none) and its period in two files.
    for (const std::string& folder : cgroupFolders(files, "cpu"))
        if (const auto quota = cpusOfQuota(firstLine(folder + "/cpu.cfs_quota_us") + " " +
                                           firstLine(folder + "/cpu.cfs_period_us")))
            cpus = std::min(cpus, *quota);
    return std::max(cpus, 1);
}

uint64_t usableMemory() {
    return usableMemory(readControlGroupFiles());
}

uint64_t usableMemory(const ControlGroupFiles& files) {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    // This is the memory installed, not what is free now. If sysconf() fails, the largest value
    // stands in, so that whichever limit is found below replaces it.
    uint64_t bytes = pages > 0 && pageSize > 0
                         ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)
                         : UINT64_MAX;
    if (const auto v2 = tightest<uint64_t>(cgroupFolders(files), "memory.max", bytesOfLimit))
        bytes = std::min(bytes, *v2);
    if (const auto v1 = tightest<uint64_t>(cgroupFolders(files, "memory"), "memory.limit_in_bytes",
                                           bytesOfLimit))
        bytes = std::min(bytes, *v1);
    // A limit on address space binds the process even where its control group sets none.
    struct rlimit space {};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        bytes = std::min<uint64_t>(bytes, space.rlim_cur);
    return bytes;
}

}  // namespace scriptal
