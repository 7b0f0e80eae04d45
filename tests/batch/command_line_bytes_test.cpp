// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's bytes, which need not be UTF-8, reach the system as given.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

TEST_F(BatchTool, PathsThatAreNotUtf8AreOpenedAndNamedAsGiven) {
    const std::string latin1 = "caf\xe9";
    fs::copy_file(SCRIPTAL_SAMPLE, dir / (latin1 + ".bmp"));
    fs::create_directories(dir / ("out" + latin1));
    const ToolRun r = run({"--out-dir", dir / ("out" + latin1), dir / (latin1 + ".bmp"),
                           dir / ("gon" + latin1 + ".bmp")});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(withoutSummary(r.err),
              (dir / ("gon" + latin1 + ".bmp")).string() + ": This file doesn't exist !\n");
    EXPECT_NE(slurp(dir / ("out" + latin1) / (latin1 + ".TXT")).find("ANALYSIS OF caf"),
              std::string::npos);
    const ToolRun file = run({"-o", dir / ("report" + latin1), dir / (latin1 + ".bmp")});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_TRUE(fs::exists(dir / ("report" + latin1)));
}

}  // namespace
}  // namespace scriptal
