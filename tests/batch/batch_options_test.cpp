// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's command line read into a run's options, by running the tool.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

TEST_F(BatchTool, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--lang", "de", SCRIPTAL_SAMPLE},
        {"--height", "tall", SCRIPTAL_SAMPLE},
        {"-o", "x.txt", SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE},
        {"-j", "0", SCRIPTAL_SAMPLE},
        {"--margins", "--no-margins", SCRIPTAL_SAMPLE},
        {"--frobnicate", SCRIPTAL_SAMPLE},
    };
    for (const auto& args : cases) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    EXPECT_EQ(run({"--help"}).status, 0);
    EXPECT_EQ(run({"--version"}).out.rfind("scriptal-report ", 0), 0u);
}

TEST_F(BatchTool, TheHeightIsAFinitePositiveNumber) {
    for (const char* bad : {"-3", "0", "nan", "inf", "-inf", "1e999", "5cm", "", "1e308",
                            "4.9e-324", "0.09", "0,099", "1000.001", "1e4"}) {
        const ToolRun r = run({"--height", bad, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find(std::string("from 0.1 to 1,000 cm, not ") + bad + "\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
    const ToolRun fr = run({"--lang", "fr", "--height", "1e308", SCRIPTAL_SAMPLE});
    EXPECT_EQ(fr.status, 2);
    EXPECT_EQ(fr.err.rfind("scriptal-report: --height prend une hauteur de 0,1 \xC3\xA0 1 000 cm, "
                           "pas 1e308\n",
                           0),
              0u)
        << fr.err;
    struct Case {
        const char* typed;
        double cm;
    } cases[] = {{"5,5", 5.5}, {"12.5", 12.5}, {"7", 7.0}, {"0.1", 0.1}, {"1000", 1000.0}};
    for (const Case& c : cases) {
        const ToolRun r = run({"--json", "--height", c.typed, SCRIPTAL_SAMPLE});
        ASSERT_EQ(r.status, 0) << c.typed << r.err;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
        EXPECT_EQ(o["realHeightCm"].toDouble(), c.cm) << c.typed;
        EXPECT_EQ(o["heightSource"].toString(), "option");
    }
}

// The workers follow the CPUs the run may use: one by default on one CPU, and at most 4 a CPU
// whatever -j asks.
TEST_F(BatchTool, TheWorkersFollowTheCpusTheRunMayUse) {
    // More results than the waiting ones may hold, so that the workers wait rather than end.
    std::string list;
    for (int i = 0; i < 40000; ++i)
        list += (dir / ("missing" + std::to_string(i) + ".bmp")).string() + "\n";
    spit(dir / "list", list);
    // The tool's own thread and its workers.
    EXPECT_EQ(threadsOfARunOnOneCpu(dir / "list", ""), 1 + 1);
    EXPECT_EQ(threadsOfARunOnOneCpu(dir / "list", "1000"), 1 + 4);
    EXPECT_EQ(threadsOfARunOnOneCpu(dir / "list", "3"), 1 + 3);
}

}  // namespace
}  // namespace scriptal
