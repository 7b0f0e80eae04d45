// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures analysed on several workers and delivered in the input order.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

// Runs the tool on several pictures at once and checks its status, standard output and standard
// error. Refused pictures must leave the other reports intact, and a run with five workers must
// give what a run with one gives, in the order of the command line. The last test limits stack and
// address space so that few threads or none can start, and still expects each report. Error texts
// go through withoutSummary before two runs are compared.
TEST_F(BatchTool, BadFilesNeverStopTheOthers) {
    spit(dir / "BROKEN.BMP", "BM this is no picture");
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const ToolRun r = run({(dir / "BROKEN.BMP").string(), SCRIPTAL_SAMPLE,
                           (dir / "BLANK.BMP").string(), (dir / "MISSING.PCX").string()});
    // One report succeeds, yet the unreadable and missing files make the status 3; the run below,
    // whose one picture is readable but refused, ends with 1.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);
    EXPECT_NE(r.err.find("BROKEN.BMP: Unreadable file."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("BLANK.BMP: Graphological analysis of this picture not possible."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("MISSING.PCX: This file doesn't exist !"), std::string::npos);

    const ToolRun rejected = run({"--lang", "fr", (dir / "BLANK.BMP").string()});
    EXPECT_EQ(rejected.status, 1);
    EXPECT_EQ(rejected.out, "");
    EXPECT_NE(rejected.err.find("BLANK.BMP: Analyse graphologique de ce document impossible."),
              std::string::npos);
}

TEST_F(BatchTool, ParallelRunsGiveTheSameBytesInInputOrder) {
    std::vector<std::string> pictures;
    // The last argument of page cycles through -0.02, 0 and 0.02 as i % 3 goes 0, 1, 2.
    for (unsigned i = 0; i < 12; ++i)
        pictures.push_back(page("P" + std::to_string(i) + ".BMP", i + 1, (i % 3 - 1) * 0.02));
    std::vector<std::string> one = {"-j", "1"}, many = {"-j", "5"};
    one.insert(one.end(), pictures.begin(), pictures.end());
    many.insert(many.end(), pictures.begin(), pictures.end());
    const ToolRun a = run(one), b = run(many);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(withoutSummary(a.err), withoutSummary(b.err));
    // Each search starts at the title found before, so a report out of order is not found and the
    // assertion fails. The space after the number keeps P1 from matching P10 or P11.
    size_t at = 0;
    for (unsigned i = 0; i < 12; ++i) {
        const size_t p = a.out.find("ANALYSIS OF P" + std::to_string(i) + " ", at);
        // A page named on standard error has no title to look for, so the search position stays
        // where it was.
        if (a.err.find("P" + std::to_string(i) + ".BMP:") != std::string::npos) continue;
        ASSERT_NE(p, std::string::npos) << i;
        at = p;
    }
}

// Each form's output begins with the run's first picture (the text's separators, the CSV's
// header), which here is refused: the workers that prepare the output must agree with one.
TEST_F(BatchTool, ParallelRunsGiveEachFormsBytesAsOneWorkerDoes) {
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    std::vector<std::string> pictures = {(dir / "BLANK.BMP").string(),
                                         (dir / "MISSING.PCX").string()};
    for (unsigned i = 0; i < 6; ++i)
        pictures.push_back(page("F" + std::to_string(i) + ".BMP", i + 1, (i % 3 - 1) * 0.02));
    // The refused picture stands at both ends of the nine, so the run's last output is also
    // prepared around a refusal.
    pictures.push_back((dir / "BLANK.BMP").string());
    struct Case {
        const char* label;
        std::vector<std::string> options;
        const char* file;    // read back after the run, "" for none
        std::string begins;  // the output's start: of the file, if any, else standard output's
    };
    const std::vector<Case> cases = {
        // The first report is parted from what came before it, though nothing did.
        {"text", {}, "", "\nGRAPHOLOGICAL ANALYSIS OF F"},
        {"json", {"--json"}, "", "{\"density\":0,\"file\":\"" + pictures[0] + "\""},
        {"csv", {"--format", "csv"}, "", "file,outcome,reason,"},
        {"csv file",
         {"--format", "csv", "-o", (dir / "table.csv").string()},
         "table.csv",
         "file,outcome,reason,"},
        {"quiet text", {"-q"}, "", "\nGRAPHOLOGICAL ANALYSIS OF F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::array<ToolRun, 2> runs;
        std::array<std::string, 2> files;
        for (size_t k = 0; k < 2; ++k) {
            std::vector<std::string> args = {"-j", k == 0 ? "1" : "5"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.insert(args.end(), pictures.begin(), pictures.end());
            runs[k] = run(args);
            // Both runs of the "csv file" case write the same table.csv, so it is read here,
            // before the second run replaces it.
            if (*c.file) files[k] = slurp(dir / c.file);
        }
        EXPECT_EQ(runs[0].status, 3);
        EXPECT_EQ(runs[1].status, runs[0].status);
        EXPECT_EQ(runs[1].out, runs[0].out);
        EXPECT_EQ(withoutSummary(runs[1].err), withoutSummary(runs[0].err));
        EXPECT_EQ(files[1], files[0]);
        const std::string& output = *c.file ? files[0] : runs[0].out;
        // A shorter output fails the comparison, as substr stops at its end. The search below
        // starts at 1 to pass over the header at 0.
        EXPECT_EQ(output.substr(0, c.begins.size()), c.begins);
        // The CSV's header comes once.
        EXPECT_EQ(output.find("file,outcome,reason,", 1), std::string::npos);
    }
}

TEST_F(BatchTool, ThreadsThatCannotStartMeanFewerWorkers) {
    // AddressSanitizer reserves a vast address range of its own, which an address space limit
    // would refuse.
    if (!kAddressSpaceLimitsWork) GTEST_SKIP() << "built with AddressSanitizer";
    // Every thread reserves a stack of the stack limit; the address space holds few.
    struct Case {
        rlim_t stack, space;
    } cases[] = {{256 * kMB, 1024 * kMB}, {2048 * kMB, 1024 * kMB}};
    // Four stacks of 256 MB would fill the 1024 MB by themselves, so most of the 16 workers asked
    // for cannot start; a stack of 2048 MB does not fit even once.
    for (const Case& c : cases) {
        limits = {{RLIMIT_STACK, c.stack}, {RLIMIT_AS, c.space}};
        const ToolRun r = run({"-j", "16", SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 0) << c.stack;
        EXPECT_EQ(withoutSummary(r.err), "");
        size_t count = 0;
        // Stepping one past each match keeps the same title from being counted twice. The sample
        // is given three times and must be reported three times.
        for (size_t at = 0; (at = r.out.find("GRAPHOLOGICAL ANALYSIS", at)) != std::string::npos;
             ++at)
            ++count;
        EXPECT_EQ(count, 3u);
    }
}

}  // namespace
}  // namespace scriptal
