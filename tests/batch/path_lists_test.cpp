// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures a run is given: the command line, a --from list, standard input.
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

}  // namespace
}  // namespace scriptal
