// SPDX-License-Identifier: GPL-3.0-or-later
// The closing line of a run.
#include "batch/run_summary.h"
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

TEST_F(BatchTool, QuietRunsSayNothingAndOthersEndWithASummary) {
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const std::vector<std::string> pictures = {SCRIPTAL_SAMPLE, dir / "BLANK.BMP",
                                               dir / "MISSING.BMP"};
    std::vector<std::string> quiet = {"-q"};
    quiet.insert(quiet.end(), pictures.begin(), pictures.end());
    const ToolRun q = run(quiet);
    EXPECT_EQ(q.status, 3);
    EXPECT_EQ(q.err, "");
    const ToolRun told = run(pictures);
    const size_t at = told.err.rfind("scriptal-report: ");
    ASSERT_NE(at, std::string::npos) << told.err;
    const std::string counts =
        "scriptal-report: 3 pictures: 1 reported, 1 rejected, 0 impossible, 1 unreadable, in ";
    EXPECT_EQ(told.err.substr(at, counts.size()), counts);
    // The sample and the blank page carry no resolution: 5 cm, said once at the end.
    const std::string assumed =
        " s. 2 pictures had no known real height: 5 cm assumed; give --height.\n";
    EXPECT_EQ(told.err.substr(told.err.size() - assumed.size()), assumed);
    std::vector<std::string> fr = {"--lang", "fr"};
    fr.insert(fr.end(), pictures.begin(), pictures.end());
    // French counts agree in number: singular for 0 and 1.
    EXPECT_NE(run(fr).err.find("scriptal-report: 3 images : 1 analys\xC3\xA9"
                               "e, 1 refus\xC3\xA9"
                               "e, 0 impossible, 1 illisible, en "),
              std::string::npos);
    // One picture: no summary.
    EXPECT_EQ(run({SCRIPTAL_SAMPLE}).err, "");
}

// A run that writes files says how many it wrote: a report that could not be written is
// reported all the same, and not written.
TEST_F(BatchTool, TheSummaryTellsTheFilesWritten) {
    const fs::path out = dir / "out";
    fs::create_directories(out / "A.TXT");  // a folder where A's report would go
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "A.BMP");
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "B.BMP");
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const std::vector<std::string> pictures = {dir / "A.BMP", dir / "B.BMP", dir / "BLANK.BMP"};
    const struct {
        std::vector<std::string> options;
        std::string counts;
    } cases[] = {
        {{"--out-dir", out}, "3 pictures: 2 reported, 1 written, 1 rejected, 0 impossible, "},
        // JSON writes a file of the rejected picture too.
        {{"--json", "--out-dir", out}, "3 pictures: 2 reported, 3 written, 1 rejected, "},
        {{"--format", "csv", "-o", dir / "table.csv"}, "3 pictures: 2 reported, 1 written, "},
        {{"--lang", "fr", "--out-dir", out},
         "3 images : 2 analys\xC3\xA9"
         "es, 1 fichier \xC3\xA9"
         "crit, 1 refus\xC3\xA9"
         "e, 0 impossible, 0 illisible, "},
        {{"--lang", "fr", "--json", "--out-dir", out},
         "3 images : 2 analys\xC3\xA9"
         "es, 3 fichiers \xC3\xA9"
         "crits, 1 refus\xC3\xA9"
         "e, "},
        // Standard output: no file, no count of files.
        {{}, "3 pictures: 2 reported, 1 rejected, 0 impossible, "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), pictures.begin(), pictures.end());
        const ToolRun r = run(args);
        EXPECT_NE(r.err.find("scriptal-report: " + c.counts), std::string::npos) << r.err;
    }
}

// Each count agrees with its word: in French the singular for 0 and 1, in English as before.
TEST(RunSummary, FrenchCountsAgreeInNumber) {
    const struct {
        RunTally tally;
        bool writesFiles, french;
        const char* text;
    } cases[] = {
        {{{1, 0, 1, 2}, 0, 0},
         false,
         true,
         "scriptal-report: 4 images : 1 analys\xC3\xA9"
         "e, 0 refus\xC3\xA9"
         "e, 1 impossible, 2 illisibles, en 1,5 s.\n"},
        {{{2, 2, 0, 1}, 0, 1},
         true,
         true,
         "scriptal-report: 5 images : 2 analys\xC3\xA9"
         "es, 1 fichier \xC3\xA9"
         "crit, 2 refus\xC3\xA9"
         "es, 0 impossible, 1 illisible, en 1,5 s.\n"},
        {{{0, 0, 0, 3}, 0, 0},
         true,
         true,
         "scriptal-report: 3 images : 0 analys\xC3\xA9"
         "e, 0 fichier \xC3\xA9"
         "crit, 0 refus\xC3\xA9"
         "e, 0 impossible, 3 illisibles, en 1,5 s.\n"},
        {{{1, 0, 1, 2}, 0, 0},
         false,
         false,
         "scriptal-report: 4 pictures: 1 reported, 0 rejected, 1 impossible, 2 unreadable, in "
         "1.5 s.\n"},
        {{{2, 2, 0, 1}, 1, 1},
         true,
         false,
         "scriptal-report: 5 pictures: 2 reported, 1 written, 2 rejected, 0 impossible, 1 "
         "unreadable, in 1.5 s. 1 picture had no known real height: 5 cm assumed; give "
         "--height.\n"},
        {{{3, 0, 0, 0}, 2, 0},
         false,
         true,
         "scriptal-report: 3 images : 3 analys\xC3\xA9"
         "es, 0 refus\xC3\xA9"
         "e, 0 impossible, 0 illisible, en 1,5 s. 2 images n'avaient pas de hauteur r\xC3\xA9"
         "elle connue : 5 cm admis ; donnez --height.\n"},
    };
    for (const auto& c : cases) {
        const int pictures =
            c.tally.outcomes[0] + c.tally.outcomes[1] + c.tally.outcomes[2] + c.tally.outcomes[3];
        EXPECT_EQ(summaryText(c.tally, pictures, 1.46, c.writesFiles, c.french), c.text);
    }
}

}  // namespace
}  // namespace scriptal
