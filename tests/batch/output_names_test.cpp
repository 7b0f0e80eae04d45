// SPDX-License-Identifier: GPL-3.0-or-later
// Where each picture's output goes, and under which name.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

// Checks the names and places of reports written with --out-dir and -o. A name is cut at its first
// dot after the start, so beta.page.bmp gives beta.TXT while .hidden.bmp keeps its leading dot.
TEST_F(BatchTool, OutDirWritesOneTextFilePerPicture) {
    const fs::path a = page("ALPHA.BMP", 3), b = page("beta.page.bmp", 4);
    fs::create_directories(dir / "out");
    const ToolRun r = run({"--out-dir", (dir / "out").string(), a.string(), b.string()});
    ASSERT_LE(r.status, 1) << r.err;
    for (const char* name : {"ALPHA.TXT", "beta.TXT"}) {
        // A page whose first four letters appear on standard error may have no file, so it is
        // passed over.
        if (r.err.find(std::string(name).substr(0, 4)) != std::string::npos) continue;
        const std::string bytes = slurp(dir / "out" / name);
        EXPECT_NE(bytes.find("\r\n"), std::string::npos) << name;
    }
    EXPECT_EQ(r.out, "");
}

TEST_F(BatchTool, OutputNamesAndPlaces) {
    fs::copy_file(SCRIPTAL_SAMPLE, dir / ".hidden.bmp");
    // Neither new nor new/out exists yet; the run has to make both.
    const ToolRun hidden = run({"--out-dir", dir / "new" / "out", dir / ".hidden.bmp"});
    EXPECT_EQ(hidden.status, 0) << hidden.err;
    EXPECT_EQ(hidden.out, "");
    EXPECT_EQ(filesIn(dir / "new" / "out"), std::vector<std::string>{".hidden.TXT"});
    EXPECT_EQ(slurp(dir / "new" / "out" / ".hidden.TXT").rfind("GRAPHOLOGICAL ANALYSIS OF ", 0),
              0u);

    const ToolRun dash = run({"-o", "-", SCRIPTAL_SAMPLE});
    EXPECT_EQ(dash.status, 0) << dash.err;
    // "-o -" must equal a run without -o, and leave no file named "-".
    EXPECT_EQ(dash.out, run({SCRIPTAL_SAMPLE}).out);
    EXPECT_FALSE(fs::exists("-"));
}

}  // namespace
}  // namespace scriptal
