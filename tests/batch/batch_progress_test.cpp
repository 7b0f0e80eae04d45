// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's progress line: its text, and that it shows on a terminal only.
#include "batch/batch_progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Checks the progress line of the batch tool at three levels: the text it is cut to, the silence
// of the class on an ordinary file, and the bytes the real tool sends to a terminal. For the last,
// the fixture runs the tool with standard error on a file or on a pseudo-terminal and collects
// both outputs. The tests then compare a run of each kind, since the two should differ by the
// progress line and its erasing alone.
extern char** environ;

namespace scriptal {
namespace {

namespace fs = std::filesystem;

TEST(ProgressText, FitsTheTerminalKeepingTheEndOfTheName) {
    struct Case {
        int current, total;
        std::string file;
        int columns;
        std::string text;
    };
    // A known width leaves one column free. For 20 columns the text may take 19 characters:
    // "[12/200] " takes 9, the dots 3, and the last 7 characters of the name, "age.bmp", fill the
    // rest.
    const std::vector<Case> cases = {
        {1, 3, "scans/a.bmp", 0, "[1/3] scans/a.bmp"},   // width unknown: never cut
        {1, 3, "scans/a.bmp", 18, "[1/3] scans/a.bmp"},  // 17 characters in 18 columns
        {1, 3, "scans/a.bmp", 17, "[1/3] ...s/a.bmp"},   // one column short: cut to 16
        {12, 200, "/home/ann/page.bmp", 20, "[12/200] ...age.bmp"},
        {2, 2, "lettre-été.bmp", 15, "[2/2] ...é.bmp"},     // UTF-8 counted by characters
        {2, 2, "a\nb\x1b[2J.bmp", 0, "[2/2] a?b?[2J.bmp"},  // no control reaches the terminal
        {3, 10, "x.bmp", 5, "[3/1"},                        // too narrow for a name
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressText(c.current, c.total, c.file, c.columns), c.text)
            << c.file << " in " << c.columns;
}

TEST(BatchProgressLine, StaysSilentOffATerminal) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        // The inner block destroys the progress object before the file is measured, so anything
        // written by its destructor would count too.
        BatchProgress progress(file);
        EXPECT_FALSE(progress.enabled());
        progress.show(1, 2, "a.bmp");
        progress.clear();
    }
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
}

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal.
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class BatchProgressRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test's name keep test programs that run side by side out of
        // each other's folders.
        dir = fs::temp_directory_path() /
              ("scriptal-progress-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs scriptal-report with stdout to a file and stderr to a file, or to a pseudo-terminal
    // 200 columns wide whose output is collected.
    ToolRun run(std::vector<std::string> args, bool terminal) {
        // The path goes in before the pointers below are taken, because an insertion moves the
        // strings they point into.
        args.insert(args.begin(), SCRIPTAL_REPORT_TOOL);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "HOME=" + dir.string(), "LANG=C.UTF-8", "TERM=xterm"};
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        int master = -1, slave = -1;
        if (terminal) {
            // Raw mode turns off output processing; otherwise the terminal would turn each LF into
            // CR LF and the collected bytes would differ from those the tool wrote.
            termios raw{};
            cfmakeraw(&raw);
            winsize size{};
            // The tests look for whole paths in the progress line, which a narrow terminal would
            // cut.
            size.ws_col = 200;
            size.ws_row = 24;
            if (openpty(&master, &slave, nullptr, &raw, &size) != 0) {
                ADD_FAILURE() << "no pseudo-terminal";
                return {};
            }
        }
        const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (terminal) {
            // The actions run in this order in the child: the terminal becomes descriptor 2 first,
            // then both original descriptors are closed.
            posix_spawn_file_actions_adddup2(&fa, slave, 2);
            posix_spawn_file_actions_addclose(&fa, master);
            posix_spawn_file_actions_addclose(&fa, slave);
        } else {
            posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        }
        ToolRun r;
        pid_t pid;
        const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (terminal) {
            // The parent's copy must go before the reading starts: while it is open the terminal
            // has a writer left, and the loop below would wait for ever after the tool's end.
            // Reading comes before waitpid so that a tool with much to say does not block on a
            // full terminal buffer.
            close(slave);
            // Until the tool's end closes the terminal (EIO).
            char buffer[4096];
            for (ssize_t n; spawned == 0 && (n = read(master, buffer, sizeof buffer)) > 0;)
                r.err.append(buffer, static_cast<size_t>(n));
            close(master);
        }
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return r;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(outPath);
        if (!terminal) r.err = slurp(errPath);
        return r;
    }

    fs::path dir;
};

const std::string kErase = "\r\x1b[K";

TEST_F(BatchProgressRun, ShowsEachPictureOnATerminalAndNothingOffIt) {
    const std::string a = SCRIPTAL_SAMPLE;
    const std::string b = std::string(SCRIPTAL_TEST_DATA) + "/pages/tdp_AN_0001.bmp";
    const ToolRun quiet = run({"-j", "2", a, b}, false);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    // Only the run's summary.
    EXPECT_EQ(quiet.err.rfind("scriptal-report: 2 pictures: 2 reported, ", 0), 0u) << quiet.err;
    // The first newline is also the last character, so standard error holds exactly one line.
    EXPECT_EQ(quiet.err.find('\n'), quiet.err.size() - 1);

    const ToolRun shown = run({"-j", "2", a, b}, true);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, quiet.out);  // nothing of the progress on standard output
    // Each pattern starts with the erase sequence, so a match also shows that the line before was
    // wiped. Two workers run, yet the pictures must appear in the order given.
    const size_t first = shown.err.find(kErase + "[1/2] " + a);
    const size_t second = shown.err.find(kErase + "[2/2] " + b);
    EXPECT_NE(first, std::string::npos) << shown.err;
    EXPECT_NE(second, std::string::npos) << shown.err;
    EXPECT_LT(first, second);
    // Erased before the summary, which leaves the terminal on an empty line.
    const size_t summary = shown.err.rfind(kErase + "scriptal-report: 2 pictures: ");
    ASSERT_NE(summary, std::string::npos) << shown.err;
    // No escape sequence follows the summary, so no progress line was drawn or erased after it.
    EXPECT_EQ(shown.err.find("\x1b", summary + kErase.size()), std::string::npos) << shown.err;
    EXPECT_EQ(shown.err.back(), '\n');

    // Nothing at all on the terminal with -q.
    EXPECT_EQ(run({"-q", "-j", "2", a, b}, true).err, "");
}

TEST_F(BatchProgressRun, MessagesStartOnAnErasedLine) {
    const std::string missing = (dir / "MISSING.BMP").string();
    ToolRun quiet = run({missing, SCRIPTAL_SAMPLE}, false);
    const ToolRun shown = run({missing, SCRIPTAL_SAMPLE}, true);
    EXPECT_EQ(shown.status, quiet.status);
    quiet.err = quiet.err.substr(0, quiet.err.find("scriptal-report: "));  // no summary
    // With an empty message the search below would be satisfied by the erase sequence alone.
    ASSERT_FALSE(quiet.err.empty());
    // The message is written whole, right after the progress line was erased.
    EXPECT_NE(shown.err.find("[1/2] " + missing + kErase + quiet.err), std::string::npos)
        << shown.err;
}

}  // namespace
}  // namespace scriptal
