// SPDX-License-Identifier: GPL-3.0-or-later
// The processors and memory the process may use.
#include "platform/usable_resources.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace scriptal {
namespace {

TEST(UsableResources, CpuQuotas) {
    const struct {
        const char* text;
        std::optional<int> cpus;
    } cases[] = {
        {"max 100000", std::nullopt}, {"100000 100000", 1},       {"150000 100000", 2},
        {"50000 100000", 1},          {"800000 100000", 8},       {"", std::nullopt},
        {"12 0", std::nullopt},       {"x 100000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cpusOfQuota(c.text), c.cpus) << c.text;
}

TEST(UsableResources, MemoryLimits) {
    const struct {
        const char* text;
        std::optional<uint64_t> bytes;
    } cases[] = {
        {"max", std::nullopt},
        {"3221225472", uint64_t{3} << 30},
        {"9223372036854771712", std::nullopt},  // v1's "no limit"
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(bytesOfLimit(c.text), c.bytes) << c.text;
}

// The folders of a group and those above it, from what the kernel tells: cgroup v2, and v1
// controllers mounted alone or together.
TEST(UsableResources, ControlGroupFolders) {
    const std::string mounts =
        "proc /proc proc rw,nosuid 0 0\n"
        "cgroup2 /sys/fs/cgroup/unified cgroup2 rw,nosuid 0 0\n"
        "cgroup /sys/fs/cgroup/cpu,cpuacct cgroup rw,nosuid,cpu,cpuacct 0 0\n"
        "cgroup /sys/fs/cgroup/memory cgroup rw,nosuid,memory 0 0\n";
    const struct {
        const char* groups;
        const char* controller;
        std::vector<std::string> folders;
    } cases[] = {
        {"0::/user/app\n",
         "",
         {"/sys/fs/cgroup/unified/user/app", "/sys/fs/cgroup/unified/user",
          "/sys/fs/cgroup/unified"}},
        {"0::/\n", "", {"/sys/fs/cgroup/unified"}},
        {"4:memory:/job\n2:cpu,cpuacct:/\n0::/\n",
         "memory",
         {"/sys/fs/cgroup/memory/job", "/sys/fs/cgroup/memory"}},
        {"4:memory:/job\n2:cpu,cpuacct:/\n0::/\n", "cpu", {"/sys/fs/cgroup/cpu,cpuacct"}},
        {"4:memory:/job\n2:cpu,cpuacct:/\n", "", {}},  // no v2 hierarchy
        {"3:pids:/job\n", "memory", {}},               // no such controller
        {"5:blkio:/job\n", "blkio", {}},               // a controller not mounted
        {"", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cgroupFolders({c.groups, mounts}, c.controller), c.folders)
            << c.groups << c.controller;
}

// A thread bound to one CPU may use one, whatever the machine has.
TEST(UsableResources, TheAffinityBoundsTheCpus) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    int cpus = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) cpus = usableCpus();
    }).join();
    EXPECT_EQ(cpus, 1);
    EXPECT_LE(usableCpus(), CPU_COUNT(&all));
}

TEST(UsableResources, ThePhysicalMemoryAndTheAddressSpaceLimitBoundTheMemory) {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    EXPECT_GT(usableMemory(), uint64_t{0});
    EXPECT_LE(usableMemory(), static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize));
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    // In a child, so that this process keeps its address space.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit space{rlim_t{1} << 30, RLIM_INFINITY};
        ::_exit(::setrlimit(RLIMIT_AS, &space) == 0 && usableMemory() == uint64_t{1} << 30 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace scriptal
