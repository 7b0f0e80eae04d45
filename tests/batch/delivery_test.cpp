// SPDX-License-Identifier: GPL-3.0-or-later
// Each picture from its analysis to its output: the memory it waits for, the file it writes,
// standard output.
#include "batch/delivery.h"
#include "tests/support/batch_tool_runner.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/memory_files.h"
#include "tests/support/page_maker.h"

namespace scriptal {
namespace {

// Files in memory that count the reads of their files.
class CountedReads : public testing::MemoryFiles {
  public:
    mutable int reads = 0;
    std::optional<std::string> readAll(const std::string& path) const override {
        ++reads;
        return MemoryFiles::readAll(path);
    }
};

TEST(PictureDelivery, APictureSmallerThanItsClaimedStartIsReadOnceAndAnalysedAlike) {
    const std::string page = testing::encodeBmp1(testing::makePage({}));
    // A 1-bit BMP 2400 px wide and 900 high: more bytes than the start the claim is read in.
    const std::string wide = testing::encodeBmp1(testing::makePage({.width = 2400, .height = 900}));
    ASSERT_GT(wide.size(), size_t{256} << 10);
    const struct {
        const char* what;
        std::string bytes;
        int reads;  // of the picture's file; 0: as the loading reads it
    } cases[] = {
        {"a page", page, 1},
        {"bytes after what its header allows", page + std::string(4096, '\0'), 1},
        {"no picture", "not a picture at all", 1},
        {"larger than the start", wide, 0},
    };
    for (const auto& c : cases) {
        CountedReads files;
        files.content["PAGE.BMP"] = c.bytes;
        testing::MemoryFiles heightFiles;
        const HeightsFile heights(heightFiles, "");
        const HeightsTable table;
        BatchOptions options;
        MemoryBudget budget(int64_t{1} << 30);
        Picture picture;
        picture.path = "PAGE.BMP";
        picture.outputStem = "PAGE";
        const Delivery d = prepareDelivery(picture, true, {options, heights, table, files, budget});
        if (c.reads != 0) {
            EXPECT_EQ(files.reads, c.reads) << c.what;
        }
        PictureOptions direct = options.picture;
        direct.pictureFiles = &files;
        const PictureResult r = analysePictureFile("PAGE.BMP", direct, &heights, "PAGE");
        EXPECT_EQ(d.outcome, r.outcome) << c.what;
        if (r.outcome == PictureOutcome::Report) {
            EXPECT_NE(d.printed.value_or("").find(r.lines.back()), std::string::npos) << c.what;
        } else {
            EXPECT_NE(d.messages.find(r.message), std::string::npos) << c.what;
        }
    }
}

TEST_F(BatchTool, WorkersWritingOneTargetNeverFail) {
    // One picture given many times: every worker writes the same report file.
    std::vector<std::string> args = {"-j", "8", "-q", "--out-dir", dir / "out"};
    for (int i = 0; i < 32; ++i) args.push_back(SCRIPTAL_SAMPLE);
    fs::create_directories(dir / "out");
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(slurp(dir / "out" / "SAMPLE.TXT"), slurp(kData + "/golden/SAMPLE_en.TXT"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "out")) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"SAMPLE.TXT"});
}

TEST_F(BatchTool, AnOutputThatIsNoRegularFileIsWrittenInPlace) {
    // A link to the null device: renaming over it would replace the link (and, followed,
    // the device node itself).
    fs::create_symlink("/dev/null", dir / "null");
    const ToolRun r = run({"-o", dir / "null", SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "null"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// In --out-dir only a regular file or nothing may stand under a report's name: a link, a FIFO
// or a device fails that picture alone, untouched and without waiting for a reader.
TEST_F(BatchTool, AnOutputDirectoryEntryThatIsNoRegularFileFailsItsPictureAlone) {
    const fs::path out = dir / "out";
    fs::create_directories(out);
    spit(dir / "victim", "precious");
    fs::create_symlink(dir / "victim", out / "LINK.TXT");
    fs::create_symlink("/dev/null", out / "DEVICE.TXT");
    ASSERT_EQ(::mkfifo((out / "FIFO.TXT").c_str(), 0600), 0);
    std::vector<std::string> args = {"-j", "2", "--out-dir", out.string()};
    for (const char* name : {"LINK", "FIFO", "DEVICE", "PLAIN"}) {
        fs::copy_file(SCRIPTAL_SAMPLE, dir / (std::string(name) + ".BMP"));
        args.push_back(dir / (std::string(name) + ".BMP"));
    }
    for (const char* lang : {"en", "fr"}) {
        std::vector<std::string> withLang = args;
        withLang.insert(withLang.begin(), {"--lang", lang});
        const ToolRun r = run(withLang);
        EXPECT_EQ(r.status, 3) << r.err;
        const std::string because = lang == std::string("en")
                                        ? ": This is not a regular file: the report is not "
                                          "written there.\n"
                                        : ": Ce n'est pas un fichier ordinaire : le rapport n'y "
                                          "est pas \xC3\xA9"
                                          "crit.\n";
        std::string expected;
        for (const char* name : {"LINK", "FIFO", "DEVICE"})
            expected +=
                "scriptal-report: " + (out / (std::string(name) + ".TXT")).string() + because;
        EXPECT_EQ(withoutSummary(r.err), expected);
        EXPECT_EQ(slurp(dir / "victim"), "precious");
        EXPECT_TRUE(fs::is_symlink(out / "LINK.TXT"));
        EXPECT_TRUE(fs::is_symlink(out / "DEVICE.TXT"));
        EXPECT_TRUE(fs::is_fifo(out / "FIFO.TXT"));
        EXPECT_NE(slurp(out / "PLAIN.TXT").find("PLAIN"), std::string::npos);
    }
}

TEST_F(BatchTool, APictureThatRunsOutOfMemoryFailsAlone) {
    if (!kAddressSpaceLimitsWork) GTEST_SKIP() << "built with AddressSanitizer";
    writeBlankBmp(dir / "HUGE.BMP", 10000);  // 100 million pixels
    limits = {{RLIMIT_AS, 150 * kMB}};
    // A budget above what the run may use: the picture is decoded, and runs out of memory.
    const ToolRun r = run({"-j", "1", "--memory", "100000", dir / "HUGE.BMP", SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(withoutSummary(r.err), (dir / "HUGE.BMP").string() + ": No more memory available.\n");
    EXPECT_NE(r.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);
}

// The workers share a memory budget, by default half of what the run may use: a picture that
// could never fit in it fails, with the figures, and is never decoded; pictures that fit one at
// a time wait for each other.
TEST_F(BatchTool, PicturesWaitForTheMemoryTheyNeedAndFailOnlyIfItCouldNeverBeHad) {
    writeBlankBmp(dir / "HUGE.BMP", 10000);  // 100 million pixels: 12 MB and 200 MB decoding
    const std::string tooLarge = (dir / "HUGE.BMP").string() +
                                 ": Picture too large for the memory available: 203 MB " +
                                 "needed, ";
    if (kAddressSpaceLimitsWork) {
        limits = {{RLIMIT_AS, 300 * kMB}};
        const ToolRun r = run({"-j", "2", dir / "HUGE.BMP", SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(withoutSummary(r.err), tooLarge + "150 MB available.\n");
        EXPECT_NE(r.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);
        limits.clear();
    }
    const ToolRun fr = run({"--lang", "fr", "--memory", "100", dir / "HUGE.BMP"});
    EXPECT_EQ(fr.status, 3);
    EXPECT_EQ(fr.err, (dir / "HUGE.BMP").string() +
                          ": Image trop grande pour la m\xC3\xA9moire disponible : 203 Mo "
                          "n\xC3\xA9"
                          "cessaires, 100 Mo disponibles.\n");
    // Room for one at a time: each waits for the other, and both are analysed.
    fs::copy_file(dir / "HUGE.BMP", dir / "HUGE2.BMP");
    const ToolRun both = run({"-j", "4", "--memory", "300", "--json", dir / "HUGE.BMP",
                              dir / "HUGE2.BMP", SCRIPTAL_SAMPLE});
    EXPECT_EQ(both.status, 1) << both.err;  // the blank pages are rejected, not unreadable
    EXPECT_EQ(QByteArray::fromStdString(both.out).count("\"outcome\":\"rejected\""), 2) << both.out;
    for (const std::string& bad : {std::string("--memory=0"), std::string("--memory=x")})
        EXPECT_EQ(run({bad, SCRIPTAL_SAMPLE}).status, 2) << bad;
}

TEST_F(BatchTool, AFileLargerThanAnyPictureIsRefusedUnread) {
    if (!kAddressSpaceLimitsWork) GTEST_SKIP() << "built with AddressSanitizer";
    writeBlankBmp(dir / "SPARSE.BMP", 100, int64_t{2} << 30);
    limits = {{RLIMIT_AS, 400 * kMB}};
    const ToolRun r = run({"-j", "1", dir / "SPARSE.BMP", SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(withoutSummary(r.err), (dir / "SPARSE.BMP").string() + ": Unreadable file.\n");
    EXPECT_NE(r.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);
}

TEST_F(BatchTool, AFailedWriteToStandardOutputExits3) {
    stdoutPath = "/dev/full";
    for (const char* format : {"text", "json", "csv"}) {
        const ToolRun r = run({"--format", format, SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 3) << format;
        EXPECT_EQ(r.err, "scriptal-report: standard output: The file could not be written.\n")
            << format;
    }
    const ToolRun fr = run({"--lang", "fr", SCRIPTAL_SAMPLE});
    EXPECT_EQ(fr.err,
              "scriptal-report: sortie standard: Impossible d'\xC3\xA9"
              "crire le fichier.\n");
}

// Files are written by other threads than the one that tells the run's messages: a file that
// cannot be written is still told in its turn, and every other file is written.
TEST_F(BatchTool, AFileThatCannotBeWrittenIsToldInItsTurn) {
    spit(dir / "BROKEN.BMP", "BM this is no picture");
    const std::string broken = (dir / "BROKEN.BMP").string() + ": Unreadable file.\n";
    const fs::path out = dir / "out";
    std::vector<std::string> pictures;
    std::string expected;
    for (int i = 0; i < 12; ++i) {
        const fs::path p = dir / ("S" + std::to_string(i) + ".BMP");
        fs::copy_file(SCRIPTAL_SAMPLE, p);
        pictures.push_back(p.string());
        // A folder where S5's report and S10's would go.
        if (i == 5 || i == 10) {
            fs::create_directories(out / p.filename().replace_extension(".TXT"));
            expected += "scriptal-report: " + (out / ("S" + std::to_string(i) + ".TXT")).string() +
                        ": The file could not be written.\n";
        }
        if (i % 4 == 1) {
            pictures.push_back((dir / "BROKEN.BMP").string());
            expected += broken;
        }
    }
    // Each report as the sample's, under its own name.
    const std::string golden = slurp(kData + "/golden/SAMPLE_en.TXT");
    const auto reportOf = [&](int i) {
        std::string bytes = golden;
        return bytes.replace(bytes.find("SAMPLE"), 6, "S" + std::to_string(i));
    };
    for (const char* jobs : {"1", "2", "6"}) {
        SCOPED_TRACE(jobs);
        std::vector<std::string> args = {"-j", jobs, "--out-dir", out.string()};
        args.insert(args.end(), pictures.begin(), pictures.end());
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(withoutSummary(r.err), expected);
        for (int i = 0; i < 12; ++i) {
            const fs::path file = out / ("S" + std::to_string(i) + ".TXT");
            if (i == 5 || i == 10)
                EXPECT_TRUE(fs::is_directory(file));
            else
                EXPECT_TRUE(slurp(file) == reportOf(i)) << file;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 12);
    }
}

TEST_F(BatchTool, AReaderThatStopsEndsTheToolQuietly) {
    // Ignored by the parent, the signal is ignored by the tool too unless it asks otherwise.
    closedPipe = true;
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const ToolRun r = run({SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.signal, SIGPIPE);
}

// A run interrupted while it writes its reports on such a file system leaves none of them.
TEST_F(BatchTool, AnInterruptedRunLeavesNoTemporary) {
    testing::MountedImage fat(dir, testing::MountedImage::Kind::Fat);
    if (!fat.unavailable().empty()) GTEST_SKIP() << fat.unavailable();
    std::vector<std::string> args = {SCRIPTAL_REPORT_TOOL, "-q",      "-j", "4",
                                     "--out-dir",          fat.path()};
    for (int i = 0; i < 200; ++i) args.push_back(SCRIPTAL_SAMPLE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Stopped while a temporary is there, the run is interrupted; else it goes on.
    int status = 0;
    bool caught = false;
    while (!caught && ::waitpid(pid, &status, WNOHANG) == 0) {
        if (temporariesIn(fat.path()) == 0) continue;
        ::kill(pid, SIGSTOP);
        ::waitpid(pid, &status, WUNTRACED);
        caught = temporariesIn(fat.path()) > 0;
        if (caught) ::kill(pid, SIGINT);
        ::kill(pid, SIGCONT);
    }
    if (caught) ::waitpid(pid, &status, 0);
    ASSERT_TRUE(caught) << "the run ended before a temporary was caught";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(temporariesIn(fat.path()), 0);
}

}  // namespace
}  // namespace scriptal
