// SPDX-License-Identifier: GPL-3.0-or-later
// The local files: safe replacement, locked appends, bounded reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/file_system_sync.h"
#include "tests/support/mounted_image.h"

namespace scriptal {
namespace {

namespace fs = std::filesystem;

// Reads through a plain stream and not through LocalFiles, so that a check does not lean on the
// code it checks. A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test an empty directory of its own, named after the process and the test, so that
// tests run in parallel processes do not meet. What a test leaves there is removed with it.
class LocalFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("scriptal-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run under the same process id would upset the tests that compare
        // the exact list of entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The names are sorted because a directory iterator gives them in no set order. Comparing the
    // full list is how the tests notice a temporary file left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    LocalFiles files;
};

// With a sync per file, and with the syncing left to one sync of the file system after.
// The bytes this process has read through read(2) and its kin, from /proc/self/io.
uint64_t bytesReadByProcess() {
    std::ifstream io("/proc/self/io");
    std::string field;
    uint64_t value = 0;
    while (io >> field >> value)
        if (field == "rchar:") return value;
    ADD_FAILURE() << "/proc/self/io gives no rchar";
    return 0;
}

// Returns once some lock request on `path` waits in the kernel (a "->" line of /proc/locks
// naming its inode); the test binary's timeout bounds the wait.
void waitForBlockedLock(const std::string& path) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    for (;;) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos)
                return;
        std::this_thread::yield();
    }
}

// With a sync per file, and with the syncing left to one sync of the file system after.
TEST_F(LocalFilesTest, ReplaceKeepsPermissionsAndLeavesNoTemporary) {
    for (const FileSync sync : {FileSync::EachFile, FileSync::Later}) {
        SCOPED_TRACE(sync == FileSync::EachFile ? "each file" : "later");
        LocalFiles local(sync);
        const std::string path = dir / "REPORT.TXT";
        // The second round must also start without the file, so that its first replace creates one
        // and its second replaces it.
        fs::remove(path);
        ASSERT_TRUE(local.replace(path, "first"));
        EXPECT_EQ(slurp(path), "first");
        ::chmod(path.c_str(), 0640);
        // This replace meets an existing file of mode 0640, and the new contents must take over
        // that mode.
        ASSERT_TRUE(local.replace(path, "second"));
        EXPECT_EQ(slurp(path), "second");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the file type bits, which st_mode holds beside the permissions.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(entries(), std::vector<std::string>{"REPORT.TXT"});
        // A file in a folder that does not exist cannot be written, and leaves nothing behind.
        EXPECT_FALSE(local.replace(dir / "none" / "REPORT.TXT", "x"));
    }
}

TEST_F(LocalFilesTest, FilesWrittenWhileTheFileSystemSyncsAreAllThere) {
    {
        // A period shorter than the writing, so that background syncs meet the writes.
        FileSystemSync sync(dir, std::chrono::milliseconds(1));
        // One LocalFiles is shared by the four writers, so replace is also called on the same
        // object from several threads at once.
        LocalFiles later(FileSync::Later);
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w)
            writers.emplace_back([&, w] {
                for (int i = 0; i < 50; ++i) {
                    const std::string name = std::to_string(w) + "-" + std::to_string(i);
                    // The sync is told of a file only once replace has put it in place.
                    if (later.replace(dir / name, name)) sync.fileWritten();
                    // Five short pauses per writer stretch the writing over several sync periods.
                    if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        // The writers are joined before finish, so that the final sync comes after the last write.
        for (auto& t : writers) t.join();
        EXPECT_TRUE(sync.finish());
    }
    // Four writers of 50 distinct names make 200 entries; a forgotten temporary would raise the
    // count.
    EXPECT_EQ(entries().size(), 200u);
    EXPECT_EQ(slurp(dir / "3-49"), "3-49");
    // A folder that does not exist, or a file that is no folder, cannot be synced; a sync
    // never finished stops with its owner.
    EXPECT_FALSE(FileSystemSync(dir / "none").finish());
    EXPECT_FALSE(FileSystemSync(dir / "3-49").finish());
    FileSystemSync unfinished(dir);
}

TEST_F(LocalFilesTest, ConcurrentFirstWritesOfOneNewFileAllSucceed) {
    // Each writer finds no file, and all but one find the name taken when they give it.
    const std::string path = dir / "NEW.TXT";
    // The two contents differ in letter and in length, so a mixed or cut file equals neither.
    const std::string a(20000, 'a'), b(30000, 'b');
    for (int round = 0; round < 20; ++round) {
        // Without this only the first round would race to create the file; the later ones would
        // replace it.
        fs::remove(path);
        std::atomic<int> failures{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < 6; ++w)
            writers.emplace_back([&, w] {
                if (!LocalFiles().replace(path, w % 2 ? a : b)) ++failures;
            });
        for (auto& t : writers) t.join();
        EXPECT_EQ(failures, 0);
        const std::string s = slurp(path);
        EXPECT_TRUE(s == a || s == b);
        EXPECT_EQ(entries(), std::vector<std::string>{"NEW.TXT"});
    }
}

// Writing through a link at a guessable temporary name would overwrite the file it points to, here
// the victim.
TEST_F(LocalFilesTest, ReplaceNeverFollowsALinkPlantedBesideTheTarget) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, dir / "REPORT.TXT.tmp~");
    ASSERT_TRUE(files.replace(dir / "REPORT.TXT", "report"));
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_EQ(slurp(dir / "REPORT.TXT"), "report");
}

TEST_F(LocalFilesTest, ReplaceWritesANameAtTheFileNameLimit) {
    // The name already has the greatest length allowed, so a temporary named by adding a suffix to
    // it could not be created.
    const std::string path = dir / std::string(NAME_MAX, 'n');
    ASSERT_TRUE(files.replace(path, "long"));
    EXPECT_EQ(slurp(path), "long");
    // A non-UTF-8 name is bytes like any other.
    const std::string latin1 = dir / "caf\xe9.TXT";
    ASSERT_TRUE(files.replace(latin1, "caf\xe9"));
    EXPECT_EQ(files.readAll(latin1), "caf\xe9");
}

TEST_F(LocalFilesTest, ReplaceWritesAFifoInPlace) {
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened first and without blocking. A plain open of a FIFO waits for the other
    // end, and with both ends on this one thread it would wait for good.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(files.replace(fifo, "through"));
    char buffer[16] = {};
    // The 7 bytes of "through" wait in the pipe's buffer, so the write can end before this read
    // starts.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer), "through");
    ::close(reader);
    // Renaming a temporary over the name would have left a regular file here.
    EXPECT_TRUE(fs::is_fifo(fifo));
    // Through a link too: the link stays and its FIFO takes the bytes.
    fs::create_symlink(fifo, dir / "link");
    const int again = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_TRUE(files.replace(dir / "link", "x"));
    EXPECT_EQ(::read(again, buffer, sizeof buffer), 1);
    ::close(again);
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

// replaceRegular writes a new file or over a regular one, and leaves anything else alone without
// opening it: no FIFO waits for a reader, no link leads the bytes elsewhere.
TEST_F(LocalFilesTest, ReplaceRegularLeavesAnythingButARegularFileAlone) {
    std::ofstream(dir / "victim") << "precious";
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "victim", dir / "to-file");
    fs::create_symlink("/dev/null", dir / "to-device");
    fs::create_symlink(dir / "fifo", dir / "to-fifo");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    std::ofstream(dir / "regular") << "old";
    const struct {
        const char* name;
        WriteResult result;
    } cases[] = {
        {"new", WriteResult::Written},
        {"regular", WriteResult::Written},
        {"fifo", WriteResult::NotRegularFile},
        {"folder", WriteResult::Failed},
        {"to-file", WriteResult::NotRegularFile},
        {"to-device", WriteResult::NotRegularFile},
        {"to-fifo", WriteResult::NotRegularFile},
        {"dangling", WriteResult::NotRegularFile},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.replaceRegular(dir / c.name, "report"), c.result) << c.name;
        if (c.result == WriteResult::Written) {
            EXPECT_EQ(slurp(dir / c.name), "report") << c.name;
        }
    }
    EXPECT_EQ(slurp(dir / "victim"), "precious");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    for (const char* link : {"to-file", "to-device", "to-fifo", "dangling"})
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    EXPECT_EQ(entries(), (std::vector<std::string>{"dangling", "fifo", "folder", "new", "regular",
                                                   "to-device", "to-fifo", "to-file", "victim"}));
}

// The temporaries in `folder`.
std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".scriptal-")) names.push_back(e.path());
    return names;
}

// On a file system without unnamed files a file is written under a temporary name first: a
// process ended by SIGTERM or SIGINT meanwhile removes it.
TEST_F(LocalFilesTest, ASignalRemovesTheTemporariesOfTheWritesUnderWay) {
    testing::MountedImage fat(dir, testing::MountedImage::Kind::Fat);
    if (!fat.unavailable().empty()) GTEST_SKIP() << fat.unavailable();
    const std::string bytes(24 << 20, 'r');  // long enough to write that it is caught
    for (const int signal : {SIGTERM, SIGINT}) {
        bool caught = false;
        for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
            const pid_t child = ::fork();
            if (child == 0) {
                removeTemporariesOnSignals();
                ::_exit(LocalFiles().replace(fat.path() / "REPORT.TXT", bytes) ? 0 : 1);
            }
            ASSERT_GT(child, 0);
            // Until the temporary shows, or the child is done.
            int status = 0;
            while (temporariesIn(fat.path()).empty() && ::waitpid(child, &status, WNOHANG) == 0) {
            }
            ::kill(child, SIGSTOP);
            ::waitpid(child, &status, WUNTRACED);
            caught = WIFSTOPPED(status) && !temporariesIn(fat.path()).empty();
            if (caught) ::kill(child, signal);
            ::kill(child, SIGCONT);
            ::waitpid(child, &status, 0);
            if (caught) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            }
            EXPECT_EQ(temporariesIn(fat.path()), std::vector<std::string>{}) << signal;
        }
        EXPECT_TRUE(caught) << "no write was caught with its temporary, signal " << signal;
    }
}

// A guard is told each file by its identity before it takes its name, and decides by identity
// whether a file found under a name is replaced.
class RecordingGuard : public TargetGuard {
  public:
    void naming(const std::string& path, FileIdentity written) override {
        named.emplace_back(path, written);
    }
    bool mayReplace(const std::string&, FileIdentity existing) override {
        asked.push_back(existing);
        return existing != kept;
    }
    std::vector<std::pair<std::string, FileIdentity>> named;
    std::vector<FileIdentity> asked;
    FileIdentity kept{};
};

FileIdentity identityOf(const fs::path& p) {
    struct stat s {};
    EXPECT_EQ(::stat(p.c_str(), &s), 0) << p;
    return {s.st_dev, s.st_ino};
}

TEST_F(LocalFilesTest, AGuardDecidesByIdentityWhichFilesAreReplaced) {
    RecordingGuard guard;
    const fs::path path = dir / "REPORT.TXT";
    ASSERT_EQ(files.replaceRegular(path, "first", &guard), WriteResult::Written);
    ASSERT_EQ(guard.named.size(), 1u);
    EXPECT_EQ(guard.named[0], std::make_pair(path.string(), identityOf(path)));
    EXPECT_TRUE(guard.asked.empty());  // a new name: nothing to ask
    // Asked about the file there, and refused: it stays whole.
    guard.kept = identityOf(path);
    EXPECT_EQ(files.replaceRegular(path, "second", &guard), WriteResult::Refused);
    EXPECT_EQ(guard.asked, std::vector<FileIdentity>{guard.kept});
    EXPECT_EQ(slurp(path), "first");
    guard.kept = {};
    EXPECT_EQ(files.replaceRegular(path, "third", &guard), WriteResult::Written);
    EXPECT_EQ(slurp(path), "third");
    EXPECT_EQ(guard.named.back().second, identityOf(path));
    EXPECT_EQ(entries(), std::vector<std::string>{"REPORT.TXT"});
}

TEST_F(LocalFilesTest, ConcurrentReplacesOfOneTargetAllSucceedAndReadersSeeWholeFiles) {
    const std::string path = dir / "SAME.TXT";
    const std::string a(20000, 'a'), b(30000, 'b');
    // The file must exist before the reader starts, since a missing file reads as empty and would
    // count as torn.
    ASSERT_TRUE(files.replace(path, a));
    std::atomic<int> failures{0}, torn{0};
    std::atomic<bool> done{false};
    std::thread reader([&] {
        // The reader goes on until the writers are joined, so its reads overlap their 240
        // replaces. Each read must give one whole content, the old or the new.
        while (!done) {
            const std::string s = slurp(path);
            if (s != a && s != b) ++torn;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 6; ++w)
        writers.emplace_back([&, w] {
            LocalFiles own;
            for (int i = 0; i < 40; ++i)
                if (!own.replace(path, w % 2 ? a : b)) ++failures;
        });
    for (auto& t : writers) t.join();
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"SAME.TXT"});
}

TEST_F(LocalFilesTest, BoundedReads) {
    const std::string path = dir / "file";
    std::ofstream(path) << "0123456789";
    struct Case {
        int64_t maxBytes;
        std::optional<std::string> whole, start;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, ""},
        {4, std::nullopt, "0123"},
        {9, std::nullopt, "012345678"},
        {10, "0123456789", "0123456789"},
        {100, "0123456789", "0123456789"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.readAtMost(path, c.maxBytes), c.whole) << c.maxBytes;
        EXPECT_EQ(files.readStart(path, c.maxBytes), c.start) << c.maxBytes;
    }
    EXPECT_FALSE(files.readAtMost(dir / "none", 100));
    EXPECT_FALSE(files.readStart(dir / "none", 100));
    // A 2 GB sparse file is refused without being read.
    const std::string huge = dir / "huge";
    { std::ofstream(huge) << "BM"; }
    fs::resize_file(huge, int64_t{2} << 30);
    const uint64_t before = bytesReadByProcess();
    EXPECT_FALSE(files.readAtMost(huge, kLargestPictureFileBytes));
    EXPECT_LT(bytesReadByProcess() - before, uint64_t{1} << 20);
    EXPECT_EQ(files.readStart(huge, 2), "BM");
}

// One open: the start read, the limit it gives checked against the file's size, the rest read.
TEST_F(LocalFilesTest, BoundedByStartReadsAFileOnceUpToWhatItsStartAllows) {
    const std::string path = dir / "file";
    std::ofstream(path) << "0123456789";
    // The limit a start gives: its first byte's digit, times 2, as bytes.
    const auto limitOf = [](std::string_view start) {
        return start.empty() ? int64_t{0} : int64_t{2} * (start[0] - '0');
    };
    std::ofstream(dir / "nine") << "9123456789";
    std::ofstream(dir / "four") << "4123456789";
    std::ofstream(dir / "five") << "5123456789";
    const struct {
        std::string name;
        int64_t startBytes;
        PiecesRead status;
        std::string bytes;
    } cases[] = {
        {"nine", 4, PiecesRead::Read, "9123456789"},    // 18 allowed
        {"nine", 100, PiecesRead::Read, "9123456789"},  // all of it is the start
        {"five", 4, PiecesRead::Read, "5123456789"},    // exactly 10 allowed
        {"four", 4, PiecesRead::TooLarge, ""},          // 8 allowed
        {"none", 4, PiecesRead::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.startBytes));
        std::string bytes;
        EXPECT_EQ(files.readBoundedByStart(dir / c.name, c.startBytes, limitOf, bytes), c.status);
        if (c.status == PiecesRead::Read) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
    // No regular file: a folder, and a FIFO, which is never waited on.
    std::string bytes;
    EXPECT_EQ(files.readBoundedByStart(dir, 4, limitOf, bytes), PiecesRead::Missing);
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(files.readBoundedByStart(fifo, 4, limitOf, bytes), PiecesRead::Missing);
    // A file that may not be read is there, unreadable (unless this runs as root).
    const std::string locked = dir / "locked";
    std::ofstream(locked) << "9123";
    fs::permissions(locked, fs::perms::none);
    if (::geteuid() != 0) {
        EXPECT_EQ(files.readBoundedByStart(locked, 4, limitOf, bytes), PiecesRead::Unreadable);
    }
    // The interface's own, for any other source, tells the same.
    const Files& plain = files;
    EXPECT_EQ(plain.Files::readBoundedByStart(dir / "four", 4, limitOf, bytes),
              PiecesRead::TooLarge);
    EXPECT_EQ(plain.Files::readBoundedByStart(dir / "nine", 4, limitOf, bytes), PiecesRead::Read);
    EXPECT_EQ(bytes, "9123456789");
}

TEST_F(LocalFilesTest, AppendWaitsForAnotherAppendersLock) {
    const std::string path = dir / "HEIGHTS";
    ASSERT_TRUE(files.append(path, "one\r\n"));
    const int other = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::atomic<bool> appended{false};
    std::thread appender([&] {
        LocalFiles own;
        appended = own.append(path, "three\r\n");
    });
    waitForBlockedLock(path);
    EXPECT_FALSE(appended);  // still waiting
    ASSERT_EQ(::write(other, "two\r\n", 5), 5);
    ::flock(other, LOCK_UN);
    ::close(other);
    appender.join();
    EXPECT_TRUE(appended);
    EXPECT_EQ(slurp(path), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(LocalFilesTest, AFailedAppendTakesBackOnlyItsOwnBytes) {
    const std::string path = dir / "HEIGHTS";
    ASSERT_TRUE(files.append(path, "one\r\n"));
    // Another appender's record, written after this writer could have opened the file.
    { std::ofstream(path, std::ios::app) << "two\r\n"; }
    // A write past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that append can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered; the hard one stays, so the old value can be set back without
    // privileges.
    rlimit small = old;
    small.rlim_cur = 14;  // bytes: the next record is cut after 4 of its 7
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is restored, because the limit holds for
    // every file the process writes, test output included.
    const bool ok = files.append(path, "three\r\n");
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(ok);
    // The two earlier records make 10 bytes and must remain. Cutting back to the 5 bytes of this
    // writer's first append would lose "two" as well.
    EXPECT_EQ(slurp(path), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace scriptal
