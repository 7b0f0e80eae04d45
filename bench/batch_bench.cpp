// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's throughput on 200 generated pages, with one core and with all of them,
// and its peak memory (the child's maximum resident set, in KiB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/page_maker.h"

extern char** environ;

namespace scriptal {
namespace {

namespace fs = std::filesystem;

// Writes `count` distinct pages once into a temporary directory; returns their paths.
std::vector<std::string> pages(int count) {
    static const fs::path dir = fs::temp_directory_path() / "scriptal-bench-pages";
    std::vector<std::string> paths;
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        const fs::path p = dir / ("PAGE" + std::to_string(i) + ".BMP");
        if (!fs::exists(p)) {
            testing::PageLayout design;
            design.seed = static_cast<unsigned>(i + 1);
            design.slope = (i % 5 - 2) * 0.01;
            std::ofstream(p, std::ios::binary) << testing::encodeBmp1(testing::makePage(design));
        }
        paths.push_back(p.string());
    }
    return paths;
}

// Runs the tool and waits; returns its peak resident set in KiB, -1 when it failed.
long runTool(std::vector<std::string> args) {
    args.insert(args.begin(), SCRIPTAL_REPORT_TOOL);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The reports go to /dev/null: the figure is the analysis, not the disk.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_BatchTool(benchmark::State& st) {
    const int count = static_cast<int>(st.range(0));
    const int jobs = static_cast<int>(st.range(1));
    std::vector<std::string> args = {"-j", std::to_string(jobs)};
    for (auto& p : pages(count)) args.push_back(p);
    long peak = 0;
    for (auto _ : st) {
        peak = runTool(args);
        if (peak < 0) st.SkipWithError("scriptal-report failed");
    }
    st.SetItemsProcessed(st.iterations() * count);
    st.counters["peak_KiB"] = static_cast<double>(peak);
}

const int kCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
BENCHMARK(BM_BatchTool)
    ->ArgNames({"pages", "jobs"})
    ->Args({200, 1})
    ->Args({200, kCores})
    ->Args({50, kCores})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace scriptal

BENCHMARK_MAIN();
