// SPDX-License-Identifier: GPL-3.0-or-later
// The processors and the memory this process may use: its CPU affinity and the limits of its
// control group (cgroup v2, and v1's memory controller), not the machine's whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scriptal {

// What the kernel tells of this process's control groups: /proc/self/cgroup and
// /proc/self/mounts, read once for every question below.
struct ControlGroupFiles {
    std::string groups, mounts;
};
ControlGroupFiles readControlGroupFiles();

// The CPUs this process may use: those of its affinity, fewer under a CPU quota of its control
// group or of one above it (cgroup v2 cpu.max, v1 cpu.cfs_quota_us); at least 1.
int usableCpus(const ControlGroupFiles& files);
int usableCpus();

// The CPUs a cgroup v2 cpu.max allows ("150000 100000" gives 2, rounded up); nothing for "max"
// or a text that is no quota.
std::optional<int> cpusOfQuota(std::string_view cpuMax);

// The bytes of memory this process may use: the physical memory, less under a memory limit of
// its control group or of one above it, or under its address-space limit.
uint64_t usableMemory(const ControlGroupFiles& files);
uint64_t usableMemory();

// The bytes a memory limit's text allows (cgroup v2 memory.max, v1 memory.limit_in_bytes);
// nothing for "max" or a text that is no number.
std::optional<uint64_t> bytesOfLimit(std::string_view limit);

// The folders of this process's control group and of each one above it up to the mount's
// root, innermost first: the cgroup v2 hierarchy's, or the v1 hierarchy of `controller`.
std::vector<std::string> cgroupFolders(const ControlGroupFiles& files,
                                       std::string_view controller = {});

}  // namespace scriptal
