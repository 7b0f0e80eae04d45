// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures a run is given: the command line, a --from list, standard input.
#include <cerrno>
#include <system_error>
#include <thread>

#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

TEST_F(BatchTool, PicturePathsFromAFileOrStandardInput) {
    const fs::path a = page("A.BMP", 3), b = page("B.BMP", 4);
    spit(dir / "list", a.string() + "\n\n" + b.string() + "\r\n");
    const ToolRun listed = run({"--json", "--from", dir / "list"});
    stdinPath = dir / "list";
    const ToolRun piped = run({"--json", "--from", "-"});
    stdinPath.clear();
    const ToolRun given = run({"--json", a, b});
    EXPECT_EQ(listed.status, given.status);
    EXPECT_EQ(listed.out, given.out);
    EXPECT_EQ(piped.out, given.out);
    EXPECT_EQ(QByteArray::fromStdString(given.out).count('\n'), 2);
}

TEST_F(BatchTool, AListedPathWithANulByteRefusesTheRun) {
    const fs::path plain = page("plain.bmp", 3);
    spit(dir / "list", plain.string() + "\n" + plain.string() + std::string("\0junk\n", 6));
    for (const char* lang : {"en", "fr"}) {
        const ToolRun r = run({"--lang", lang, "--from", dir / "list"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                  "scriptal-report: --from " + (dir / "list").string() +
                      (lang == std::string("en")
                           ? ": line 2 holds a NUL byte, which no path can hold."
                           : ": la ligne 2 contient un octet NUL, qu'aucun chemin ne peut "
                             "contenir."));
    }
}

TEST_F(BatchTool, AListThatCannotBeReadOrAnOutDirThatCannotBeMadeExits3) {
    // Root-proof: a path through a file, a folder, nothing.
    const std::string throughFile = std::string(SCRIPTAL_SAMPLE) + "/list";
    for (const std::string& list : {(dir / "nothing").string(), throughFile, dir.string()}) {
        const ToolRun r = run({"-q", "--from", list});
        EXPECT_EQ(r.status, 3) << list;
        EXPECT_EQ(r.err, "scriptal-report: --from " + list + ": the list could not be read.\n");
        EXPECT_EQ(r.out, "");
    }
    const ToolRun fr = run({"--lang", "fr", "--from", throughFile});
    EXPECT_EQ(fr.err, "scriptal-report: --from " + throughFile +
                          ": la liste n'a pas pu \xC3\xAAtre lue.\n");
    const std::string outDir = std::string(SCRIPTAL_SAMPLE) + "/dir";
    const ToolRun r = run({"-q", "--out-dir", outDir, SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "scriptal-report: --out-dir " + outDir + ": not a folder, nor could it be made.\n");
    EXPECT_EQ(r.out, "");
}

// "-" reads one picture from standard input, as `convert scan.tif png:- | scriptal-report -`
// gives it through a pipe: the same report as of its file, under the name stdin.
TEST_F(BatchTool, APictureOnStandardInputIsReportedAsItsFileIs) {
    const ToolRun fromFile = run({SCRIPTAL_SAMPLE});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << slurp(SCRIPTAL_SAMPLE); });
    stdinPath = pipe;
    const ToolRun piped = run({"-"});
    writer.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    std::string expected = fromFile.out;
    const std::string title = "GRAPHOLOGICAL ANALYSIS OF SAMPLE";
    ASSERT_EQ(expected.rfind(title, 0), 0u);
    expected.replace(0, title.size(), "GRAPHOLOGICAL ANALYSIS OF stdin");
    EXPECT_EQ(piped.out, expected);

    // Among files, in its place; its file in --out-dir is stdin.TXT, its JSON's file "-".
    stdinPath = SCRIPTAL_SAMPLE;
    const fs::path a = page("A.BMP", 3);
    const ToolRun among = run({"--out-dir", dir / "out", a, "-"});
    EXPECT_EQ(among.status, 0) << among.err;
    EXPECT_EQ(filesIn(dir / "out"), (std::vector<std::string>{"A.TXT", "stdin.TXT"}));
    EXPECT_EQ(slurp(dir / "out" / "stdin.TXT").rfind("GRAPHOLOGICAL ANALYSIS OF stdin  (", 0), 0u);
    const ToolRun json = run({"--json", "-"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"file\":\"-\""), std::string::npos) << json.out;
}

// Standard input holds one stream: one picture, or the --from list, once.
TEST_F(BatchTool, StandardInputIsReadOnce) {
    stdinPath = SCRIPTAL_SAMPLE;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"-", "-"}, {"--from", "-", "-"}, {"--lang", "fr", "-", SCRIPTAL_SAMPLE, "-"}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(args[0] == "--lang" ? "l'entr\xC3\xA9"
                                                   "e standard (-) ne se lit qu'une fois"
                                                 : "standard input (-) is read once"),
                  std::string::npos)
            << r.err;
    }
}

// Standard input is bound as a file is: no more than its header can need is read, the memory
// budget holds, and an empty stream is no picture.
TEST_F(BatchTool, APictureOnStandardInputKeepsTheBoundsOfAFile) {
    // A header of 100 x 100 pixels before 1 GiB: refused once the first bytes past it are in.
    writeBlankBmp(dir / "LONG.BMP", 100, int64_t{1} << 30);
    stdinPath = dir / "LONG.BMP";
    const ToolRun tooLong = run({"-", SCRIPTAL_SAMPLE});
    EXPECT_EQ(tooLong.status, 3);
    EXPECT_EQ(withoutSummary(tooLong.err), "-: Unreadable file.\n");
    EXPECT_NE(tooLong.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);

    writeBlankBmp(dir / "HUGE.BMP", 10000);  // 100 million pixels
    stdinPath = dir / "HUGE.BMP";
    const ToolRun huge = run({"--memory", "1", "-"});
    EXPECT_EQ(huge.status, 3);
    EXPECT_NE(huge.err.find("-: Picture too large for the memory available"), std::string::npos)
        << huge.err;

    stdinPath = "/dev/null";
    const ToolRun empty = run({"-"});
    EXPECT_EQ(empty.status, 3);
    EXPECT_EQ(empty.err, "-: Unreadable file. The picture is damaged or truncated.\n");
}

// Standard input that cannot be read (a folder given as input) is told with the system's
// reason, never taken for an empty or cut picture nor for a shorter list. The other pictures
// are reported; a list read in part runs nothing.
TEST_F(BatchTool, AFailedReadOfStandardInputIsToldAndFailsTheRun) {
    stdinPath = dir;
    const std::string reason = std::generic_category().message(EISDIR);
    const struct {
        const char* lang;
        std::string picture, list;
    } cases[] = {
        {"en", "-: Standard input could not be read. The system says: \"" + reason + "\".\n",
         "scriptal-report: --from -: the list could not be read. The system says: \"" + reason +
             "\".\n"},
        {"fr",
         "-: L'entr\xC3\xA9"
         "e standard n'a pas pu \xC3\xAAtre lue. Le syst\xC3\xA8me dit : \"" +
             reason + "\".\n",
         "scriptal-report: --from -: la liste n'a pas pu \xC3\xAAtre lue. Le syst\xC3\xA8me dit : "
         "\"" +
             reason + "\".\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const ToolRun picture = run({"--lang", c.lang, "-", SCRIPTAL_SAMPLE});
        EXPECT_EQ(picture.status, 3);
        EXPECT_EQ(withoutSummary(picture.err), c.picture);
        EXPECT_NE(picture.out.find(" SAMPLE"), std::string::npos) << picture.out;
        const ToolRun list = run({"--lang", c.lang, "--from", "-", SCRIPTAL_SAMPLE});
        EXPECT_EQ(list.status, 3);
        EXPECT_EQ(list.err, c.list);
        EXPECT_EQ(list.out, "");
    }
    // A writer's page on standard input is unreadable, not missing.
    const ToolRun writer = run({"--writer", "W", "-", SCRIPTAL_SAMPLE});
    EXPECT_EQ(writer.status, 3);
    EXPECT_EQ(withoutSummary(writer.err), "-: Unreadable file.\n");
}

}  // namespace
}  // namespace scriptal
