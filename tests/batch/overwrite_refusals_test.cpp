// SPDX-License-Identifier: GPL-3.0-or-later
// A run never writes one file twice, nor over one of its pictures.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

TEST_F(BatchTool, OutputsThatWouldCollideRefuseTheRunBeforeAnyWork) {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    const std::string sample = slurp(SCRIPTAL_SAMPLE);
    for (const char* name :
         {"writer.2024.03.01.bmp", "writer.2024.03.02.bmp", "a/page1.bmp", "b/page1.bmp"})
        spit(dir / name, sample);
    struct Case {
        std::vector<std::string> pictures;
        std::string format, output;
    } cases[] = {
        {{"writer.2024.03.01.bmp", "writer.2024.03.02.bmp"}, "text", "writer.TXT"},
        {{"a/page1.bmp", "b/page1.bmp"}, "text", "page1.TXT"},
        {{"a/page1.bmp", "b/page1.bmp"}, "json", "page1.json"},
    };
    for (const Case& c : cases) {
        for (const char* jobs : {"1", "4"}) {
            std::vector<std::string> args = {"-j",     jobs,        "--format",
                                             c.format, "--out-dir", dir / "out"};
            for (const std::string& p : c.pictures) args.push_back(dir / p);
            const ToolRun r = run(args);
            EXPECT_EQ(r.status, 2) << c.output;
            for (const std::string& p : c.pictures)
                EXPECT_NE(r.err.find((dir / p).string()), std::string::npos) << r.err;
            EXPECT_NE(r.err.find((dir / "out" / c.output).string()), std::string::npos) << r.err;
            EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{}) << c.output;
            EXPECT_EQ(r.out, "");
        }
    }
    // A folder read with -r keeps the relative paths in the names: no collision.
    for (const char* name : {"tree/a/page1.bmp", "tree/b/page1.bmp"}) {
        fs::create_directories((dir / name).parent_path());
        spit(dir / name, sample);
    }
    const ToolRun r = run({"-r", "-q", "--out-dir", dir / "out", dir / "tree"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesIn(dir / "out"), (std::vector<std::string>{"a_page1.TXT", "b_page1.TXT"}));
    // Given twice, both folders' page1.bmp would go to page1.TXT.
    EXPECT_EQ(run({"--out-dir", dir / "out2", dir / "a", dir / "b"}).status, 2);
    EXPECT_FALSE(fs::exists(dir / "out2"));
}

TEST_F(BatchTool, RunsOfManyPicturesAreCheckedAsRunsOfFew) {
    // Enough pictures for their files to be looked at on several threads; refused before any
    // work, so they need not be pictures.
    fs::create_directories(dir / "pics");
    fs::create_directories(dir / "other");
    fs::create_directories(dir / "out");
    std::string list;
    for (int i = 0; i < 600; ++i) {
        const fs::path p = dir / "pics" / ("p" + std::to_string(i) + ".bmp");
        spit(p, std::to_string(i));
        list += p.string() + "\n";
    }
    spit(dir / "other" / "p598.bmp", "598");
    list += (dir / "other" / "p598.bmp").string() + "\n";
    spit(dir / "list", list);
    // The first picture's output is a link to the last but one; the last two go to one file.
    fs::create_symlink(dir / "pics" / "p599.bmp", dir / "out" / "p0.TXT");
    const std::string replaced = (dir / "out" / "p0.TXT").string() + " would replace the picture " +
                                 (dir / "pics" / "p599.bmp").string();
    const std::string shared = (dir / "pics" / "p598.bmp").string() + ", " +
                               (dir / "other" / "p598.bmp").string() + " would all be written to " +
                               (dir / "out" / "p598.TXT").string();
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{dir / "pics", dir / "other" / "p598.bmp"},
          std::vector<std::string>{"--from", dir / "list"}}) {
        std::vector<std::string> args = {"-j", "4", "--out-dir", dir / "out"};
        args.insert(args.end(), given.begin(), given.end());
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2);
        const size_t first = r.err.find(replaced), second = r.err.find(shared);
        EXPECT_NE(first, std::string::npos) << r.err;
        EXPECT_NE(second, std::string::npos) << r.err;
        EXPECT_LT(first, second) << r.err;
        EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{"p0.TXT"});
    }
}

TEST_F(BatchTool, OutputsNeverReplaceAPicture) {
    const fs::path picture = page("page.bmp", 5);
    const std::string before = slurp(picture);
    const ToolRun r = run({"-o", picture, picture});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(picture.string()), std::string::npos) << r.err;
    EXPECT_EQ(slurp(picture), before);
    // The same through another name.
    fs::create_symlink(picture, dir / "link.TXT");
    EXPECT_EQ(run({"-o", dir / "link.TXT", picture}).status, 2);
    EXPECT_EQ(slurp(picture), before);
}

// On a folder that folds letter case, names of other bytes lead to one file: which file a report
// may replace is decided by its identity once found, so that no picture and no other report of
// the run is lost (exit 3, the file named).
TEST_F(BatchTool, OnAFolderThatFoldsCaseNoReportReplacesAPictureOrAnotherReport) {
    testing::MountedImage folder(dir, testing::MountedImage::Kind::NtfsIgnoringCase);
    if (!folder.unavailable().empty()) GTEST_SKIP() << folder.unavailable();
    const fs::path out = folder.path();
    // A picture whose report would take its own name, in another case.
    fs::copy_file(SCRIPTAL_SAMPLE, out / "memo.txt");
    const std::string picture = slurp(out / "memo.txt");
    const ToolRun own = run({"--out-dir", out, out / "memo.txt"});
    EXPECT_EQ(own.status, 3);
    EXPECT_EQ(own.err, "scriptal-report: " + (out / "memo.TXT").string() +
                           ": this file is the picture " + (out / "memo.txt").string() +
                           ", which a report never replaces.\n");
    EXPECT_EQ(slurp(out / "memo.txt"), picture);
    // Two pictures whose reports' names differ only in case.
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "Page.BMP");
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "page.bmp");
    for (const char* jobs : {"1", "2"}) {
        fs::remove(out / "Page.TXT");
        const ToolRun two = run({"-j", jobs, "--out-dir", out, dir / "Page.BMP", dir / "page.bmp"});
        EXPECT_EQ(two.status, 3) << jobs;
        EXPECT_EQ(withoutSummary(two.err), "scriptal-report: " + (out / "page.TXT").string() +
                                               ": this file is " + (out / "Page.TXT").string() +
                                               ", which this run has written already (the folder "
                                               "does not tell capitals from small letters).\n");
        EXPECT_NE(slurp(out / "Page.TXT").find("ANALYSIS OF Page "), std::string::npos);
        EXPECT_NE(two.err.find(" 2 reported, 1 written, "), std::string::npos) << two.err;
    }
}

// A writer's report never replaces one of its pages, whatever the page's name.
TEST_F(WritersTest, AWritersReportNeverReplacesItsPages) {
    const fs::path out = dir / "out";
    fs::create_directories(out);
    fs::copy_file(SCRIPTAL_SAMPLE, out / "Cortier.TXT");  // a BMP, told by its content
    const std::string page = slurp(out / "Cortier.TXT");
    spit(dir / "groups.csv", "picture,writer\n" + (out / "Cortier.TXT").string() + ",Cortier\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--writer", "Cortier", "--out-dir", out.string(),
                                   (out / "Cortier.TXT").string()},
          std::vector<std::string>{"--group-by", (dir / "groups.csv").string(), "--out-dir",
                                   out.string()}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("would replace the picture " + (out / "Cortier.TXT").string()),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(slurp(out / "Cortier.TXT"), page);
    }
}

// The lists and tables a run reads are its input too: no output replaces them, by -o nor in
// --out-dir, and the run is refused before any work.
TEST_F(BatchTool, OutputsNeverReplaceTheListsTheRunReads) {
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "A.BMP");
    const std::string list = (dir / "A.BMP").string() + "\n";
    const std::string heights = "picture,height_cm\n" + (dir / "A.BMP").string() + ",12\n";
    const std::string groups = "picture,writer\n" + (dir / "A.BMP").string() + ",W\n";
    const struct {
        std::string option, file, bytes;
        std::vector<std::string> output;
        std::string told;
    } cases[] = {
        {"--from",
         "list.csv",
         list,
         {"--format", "csv", "-o", dir / "list.csv"},
         "-o names a file the run reads: " + (dir / "list.csv").string()},
        {"--heights",
         "heights.csv",
         heights,
         {"--format", "csv", "-o", dir / "heights.csv"},
         "-o names a file the run reads: "},
        {"--group-by",
         "groups.csv",
         groups,
         {"--format", "csv", "-o", dir / "groups.csv"},
         "-o names a file the run reads: "},
        // In --out-dir, under a report's name: A.TXT, and the writer's W.TXT.
        {"--from", "A.TXT", list, {"--out-dir", dir}, "would replace " + (dir / "A.TXT").string()},
        {"--heights", "A.TXT", heights, {"--out-dir", dir}, ", which the run reads\n"},
        {"--group-by", "W.TXT", groups, {"--out-dir", dir}, ", which the run reads\n"},
    };
    for (const auto& c : cases) {
        spit(dir / c.file, c.bytes);
        std::vector<std::string> args = {c.option, dir / c.file};
        args.insert(args.end(), c.output.begin(), c.output.end());
        if (c.option == "--heights") args.push_back(dir / "A.BMP");
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << c.option << " " << c.file;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        EXPECT_EQ(slurp(dir / c.file), c.bytes) << c.option << " " << c.file;
        fs::remove(dir / c.file);
    }
    EXPECT_FALSE(fs::exists(dir / "W.TXT"));
}

}  // namespace
}  // namespace scriptal
