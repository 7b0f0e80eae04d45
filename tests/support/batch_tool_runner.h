// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the batch tool share: a run of the tool as a user would start it, with its
// own files, limits and streams, and the small pictures and files the runs are given.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/encoded_image.h"
#include "tests/support/mounted_image.h"
#include "tests/support/page_maker.h"

extern char** environ;

namespace scriptal {

namespace fs = std::filesystem;

inline const std::string kData = SCRIPTAL_TEST_DATA;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

struct ToolRun {
    int status = -1;
    int signal = 0;  // the signal that ended the tool, if one did
    std::string out, err;
};

// Standard error without the closing summary line of a run on several pictures.
inline std::string withoutSummary(const std::string& err) {
    const size_t at = err.rfind("scriptal-report: ");
    if (at == std::string::npos || (err.find(" pictures: ", at) == std::string::npos &&
                                    err.find(" images : ", at) == std::string::npos))
        return err;
    return err.substr(0, at);
}

class BatchTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("scriptal-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs scriptal-report with a private data directory, so no user file is read.
    ToolRun run(std::vector<std::string> args) {
        args.insert(args.begin(), tool);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "HOME=" + dir.string(), "LANG=C.UTF-8"};
        env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        int pipeEnds[2] = {-1, -1};
        if (closedPipe) {
            // A pipe whose reader is gone before the tool writes.
            if (::pipe(pipeEnds) != 0) ADD_FAILURE() << "no pipe";
            ::close(pipeEnds[0]);
            posix_spawn_file_actions_adddup2(&fa, pipeEnds[1], 1);
            posix_spawn_file_actions_addclose(&fa, pipeEnds[1]);
        } else {
            posix_spawn_file_actions_addopen(
                &fa, 1, stdoutPath.empty() ? outPath.c_str() : stdoutPath.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (!stdinPath.empty())
            posix_spawn_file_actions_addopen(&fa, 0, stdinPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid;
        ToolRun r;
        bool started;
        const bool dropRoot = asUnprivileged && ::geteuid() == 0;
        if (limits.empty() && !dropRoot) {
            started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0;
        } else {
            // Limits and another user need a child of its own: posix_spawn cannot set them.
            pid = ::fork();
            if (pid == 0) {
                for (const auto& [resource, bytes] : limits) {
                    const rlimit l{bytes, bytes};
                    ::setrlimit(resource, &l);
                }
                const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(out, 1);
                ::dup2(err, 2);
                if (!stdinPath.empty()) ::dup2(::open(stdinPath.c_str(), O_RDONLY), 0);
                if (dropRoot && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                                 ::setuid(kNobody) != 0))
                    ::_exit(kNoOtherUser);
                ::execve(argv[0], argv.data(), envp.data());
                ::_exit(127);
            }
            started = pid > 0;
        }
        if (closedPipe) ::close(pipeEnds[1]);
        if (started && whileRunning) whileRunning(pid);
        if (started) {
            int status = 0;
            waitpid(pid, &status, 0);
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        posix_spawn_file_actions_destroy(&fa);
        r.out = slurp(outPath);
        r.err = slurp(errPath);
        return r;
    }

    // The runs from here on with a copy of the tool in a folder of its own, beside copies of
    // these `modules` alone.
    void runCopyOfTool(const std::vector<fs::path>& modules) {
        fs::create_directories(dir / "bin");
        tool = (dir / "bin" / "scriptal-report").string();
        fs::copy_file(SCRIPTAL_REPORT_TOOL, tool);
        for (const fs::path& module : modules)
            fs::copy_file(module, dir / "bin" / module.filename());
    }

    fs::path page(const std::string& name, unsigned seed, double slope = 0) {
        testing::PageLayout design;
        design.seed = seed;
        design.slope = slope;
        const fs::path p = dir / name;
        spit(p, testing::encodeBmp1(testing::makePage(design)));
        return p;
    }

    fs::path dir;
    std::string tool = SCRIPTAL_REPORT_TOOL;     // the executable run
    std::vector<std::string> extraEnvironment;   // "NAME=value" beside the private folders
    std::vector<std::pair<int, rlim_t>> limits;  // resource limits of the runs, in bytes
    std::string stdinPath;                       // the runs' standard input, when given
    std::string stdoutPath;   // the runs' standard output, when not the file read back
    bool closedPipe = false;  // standard output a pipe nobody reads
    std::function<void(pid_t)> whileRunning;  // called once the tool has started
    // The runs as a user without privileges (nobody) when the tests run as root, for whom
    // no permission is ever missing.
    bool asUnprivileged = false;
    static constexpr uid_t kNobody = 65534;
    static constexpr int kNoOtherUser = 125;  // the exit status of a child that could not switch
};

// Whether process `pid` has ended, without reaping it.
inline bool ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Whether process `pid` waits for a file lock that another holds.
inline bool waitsForLock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        if (f.size() > 5 && f[1] == "->" && f[5] == std::to_string(pid)) return true;
    }
    return false;
}

inline constexpr rlim_t kMB = rlim_t{1} << 20;

// A 1-bit picture of `side` x `side` pixels, all paper; sparse on disk.
inline void writeBlankBmp(const fs::path& p, int side, int64_t fileBytes = 0) {
    const int64_t row = (side + 31) / 32 * 4, data = row * side, offset = 14 + 40 + 8;
    std::string h = "BM";
    auto put = [&h](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(offset + data, 4), put(0, 4), put(offset, 4);
    put(40, 4), put(side, 4), put(side, 4), put(1, 2), put(1, 2), put(0, 4), put(data, 4);
    put(2835, 4), put(2835, 4), put(2, 4), put(0, 4);
    put(0xFFFFFF, 4), put(0, 4);
    spit(p, h);
    fs::resize_file(p, static_cast<uintmax_t>(fileBytes ? fileBytes : offset + data));
}

// AddressSanitizer reserves terabytes of address space at start: a tool built with it cannot
// run under an address-space limit at all, so those cases are left to the plain build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimitsWork = false;
#else
inline constexpr bool kAddressSpaceLimitsWork = true;
#endif

// The threads of a run bound to one CPU, counted once standard output, a pipe nobody reads, is
// full and every worker waits: with `jobs` given to -j, or the default with none.
inline int threadsOfARunOnOneCpu(const std::string& list, const char* jobs) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    cpu_set_t all, one;
    CPU_ZERO(&one);
    if (sched_getaffinity(0, sizeof all, &all) != 0) return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<std::string> args = {SCRIPTAL_REPORT_TOOL, "--json", "--from", list};
        if (*jobs) args.insert(args.end(), {"-j", jobs});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::sched_setaffinity(0, sizeof one, &one);
        ::dup2(pipeEnds[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(pipeEnds[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // Full: the writer waits for the reader, the workers for room among the waiting results.
    int queued = 0, status = 0;
    while (queued < 60000 && ::waitpid(pid, &status, WNOHANG) == 0)
        ::ioctl(pipeEnds[0], FIONREAD, &queued);
    int threads = -1;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Threads:", 0) == 0) threads = std::stoi(line.substr(8));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(pipeEnds[0]);
    return threads;
}

// A file of `bytes`, sparse on disk, that ends with `end`.
inline void writeSparse(const fs::path& p, int64_t bytes, const std::string& end = "") {
    spit(p, "");
    fs::resize_file(p, static_cast<uintmax_t>(bytes) - end.size());
    std::ofstream(p, std::ios::binary | std::ios::app) << end;
}

inline std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The temporaries in `folder`, where a file system without unnamed files has reports written
// first.
inline int temporariesIn(const fs::path& folder) {
    int count = 0;
    for (const auto& e : fs::directory_iterator(folder))
        count += e.path().filename().string().starts_with(".scriptal-");
    return count;
}

// Runs a program found on the PATH and gives its exit status (-1 when it did not end normally).
inline int runProgram(std::vector<std::string> args, const fs::path& output) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid;
    const bool started = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

inline QJsonObject jsonOf(const std::string& line) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

using WritersTest = BatchTool;

}  // namespace scriptal
