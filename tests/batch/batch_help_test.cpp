// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's help in both languages, and the documents that repeat it.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

TEST_F(BatchTool, HelpAllPrintsTheFullHelp) {
    const ToolRun r = run({"--help-all"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {"--format", "--from", "--quiet", "Exit status", "csv"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    const ToolRun help = run({"--help"});
    EXPECT_NE(help.out.find("--help-all"), std::string::npos);
}

}  // namespace
}  // namespace scriptal
