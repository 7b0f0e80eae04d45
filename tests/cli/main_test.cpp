// SPDX-License-Identifier: GPL-3.0-or-later
// scriptal-report's executable: the runs it does alone, without Qt, give the bytes and the exit
// status the full tool in its module gives; every other run goes to the module, and without
// the module only the executable's own runs are possible.
#include <QImage>

#include <string>
#include <vector>

#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

// Prepares one picture for each way a run can go: two 1-bit pages the executable reports alone, a
// PNG, a blank page that is refused and a large one prepared as a real page, with a list naming
// the two pages.
class Executable : public BatchTool {
  protected:
    void SetUp() override {
        // The base comes first: the lines below already write into the folder it provides.
        BatchTool::SetUp();
        bmp = page("page.bmp", 3).string();
        other = page("other.bmp", 5).string();
        png = (dir / "page.png").string();
        QImage(40, 30, QImage::Format_Grayscale8).save(QString::fromStdString(png), "PNG");
        blank = (dir / "blank.bmp").string();
        writeBlankBmp(blank, 64);
        large = (dir / "large.bmp").string();
        writeBlankBmp(large, 2000);
        list = (dir / "list.txt").string();
        // The list has an empty line between its names and both kinds of line end, LF and CRLF, so
        // the executable's own reading of --from meets all of these.
        spit(list, bmp + "\n\n" + other + "\r\n");
    }

    // The run, and the same handed over to the module whatever its arguments.
    std::pair<ToolRun, ToolRun> bothWays(const std::vector<std::string>& args) {
        // Sets tool whatever it held before, and leaves it at SCRIPTAL_REPORT_TOOL so that a later
        // plain run() uses the executable itself. The two runs follow one another on the same
        // files, so a case must not change its own input.
        tool = SCRIPTAL_REPORT_TOOL;
        const ToolRun direct = run(args);
        tool = SCRIPTAL_HANDING_OVER_TOOL;
        const ToolRun module = run(args);
        tool = SCRIPTAL_REPORT_TOOL;
        return {direct, module};
    }

    std::string bmp, other, png, blank, large, list;
};

// Puts a space before each argument, so {"-q", "a.bmp"} gives " -q a.bmp"; it serves to name the
// failing case in messages.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += " " + a;
    return text;
}

// Checks who does a run, not how it ends: several cases are meant to fail, so the exit status is
// not looked at.
TEST_F(Executable, DoesItsPlainRunsAloneAndHandsTheRestOver) {
    const std::string folder = dir.string();
    // Five pictures go to the module even with -q, whereas two stay with the executable.
    const std::string many[] = {bmp, other, bmp, other, bmp};
    // The spelling counts as well as the meaning: "--lang fr" is done alone but "--lang=fr" is
    // handed over, as "-j 3" is against "-j 01". When the executable learns a new form, its flag
    // here has to change too.
    struct Case {
        std::vector<std::string> args;
        bool module;
    } const cases[] = {
        {{"--version"}, false},
        {{"-v"}, false},
        {{bmp}, false},
        {{"--lang", "fr", "--format", "text", bmp}, false},
        {{"-q", "-j", "3", bmp, other}, false},
        {{"--quiet", "--jobs", "1", "--from", list}, false},
        {{"-q", "--from", list, bmp}, false},
        {{"--format", "json", bmp}, false},
        {{"-q", "--format", "csv", bmp, other}, false},
        {{"--json", bmp}, false},
        {{"--json", "--format", "json", bmp}, true},
        {{"--format", "csv", "--marks", bmp}, true},
        {{bmp, other}, true},  // the closing line tells the seconds
        {{"-q", many[0], many[1], many[2], many[3], many[4]}, true},
        {{"-q", png}, true},
        {{blank}, true},        // refused, with its message
        {{"-q", large}, true},  // prepared as a real page
        {{(dir / "missing.bmp").string()}, true},
        {{folder}, true},
        {{"--lang=fr", bmp}, true},
        {{"-qj1", bmp}, true},
        {{"-j", "0", bmp}, true},
        {{"-j", "01", bmp}, true},
        {{"--lang", "de", bmp}, true},
        {{"--", bmp}, true},
        {{"-", bmp}, true},
        {{"--height", "20", bmp}, true},
        {{"-o", (dir / "out.txt").string(), bmp}, true},
        {{"--version", bmp}, true},
        {{"--help"}, true},
        {{"--from", "-"}, true},
        {{"--from", list, "--from", list}, true},
        {{"--from", (dir / "no-list").string()}, true},
    };
    // Makes the dynamic loader write the libraries it loads to standard error. In this test r.err
    // therefore holds that trace beside the tool's messages, and it can be searched but not
    // compared whole.
    extraEnvironment = {"LD_DEBUG=files"};
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        // The module's name in the loader's trace is the sign that the run was handed over.
        const bool module = r.err.find("libscriptal-batch.so") != std::string::npos;
        EXPECT_EQ(module, c.module) << joined(c.args);
        // Neither Qt Core nor anything of Qt is loaded by a run the executable does.
        if (!c.module) {
            // The bare prefix catches any Qt 6 library, and it is checked just for runs the
            // executable does itself.
            EXPECT_EQ(r.err.find("libQt6"), std::string::npos) << joined(c.args);
        }
    }
}

// Runs 18 argument lists under three states of the heights file, each both ways: 108 runs in all,
// compared on status, output and messages.
TEST_F(Executable, GivesTheBytesAndStatusOfTheFullTool) {
    // The tool must look for its heights at this place under the test's folder; the last check of
    // this test fails if it does not.
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    const std::vector<std::vector<std::string>> cases = {
        {"--version"},
        {bmp},
        {"--lang", "fr", bmp},
        {"-q", "-j", "2", "--lang", "en", bmp, other},
        {"-q", "--from", list},
        {"-q", "--from", list, other},
        {"-q", SCRIPTAL_SAMPLE, kData + "/pages/tdp_AN_0001.bmp"},
        {blank},
        {"-q", bmp, blank},
        {bmp, other},
        {"--format", "json", bmp},
        {"-q", "--format", "json", "--lang", "fr", bmp, other},
        {"--format", "csv", bmp},
        {"-q", "--format", "csv", "--from", list, SCRIPTAL_SAMPLE},
        {"-q", "--format", "json", bmp, blank},
        {"-q", "--format", "csv", large},
        {"--json", "--lang", "fr", bmp},
        {"-q", "--json", "--format", "csv", bmp},
    };
    // Without a heights file, with a record of a picture's, and with one out of range.
    for (const std::string records :
         {"", "\"page.bmp\",17.5\r\n", "\"page.bmp\",17.5\r\n\"other.bmp\",900\r\n"}) {
        // Each round starts without the file, so the empty record means an absent file and not an
        // empty one. Removing a file that is not there is no error.
        fs::remove(heights);
        if (!records.empty()) spit(heights, records);
        for (const std::vector<std::string>& args : cases) {
            const auto [direct, module] = bothWays(args);
            EXPECT_EQ(direct.status, module.status) << joined(args) << records;
            EXPECT_EQ(direct.out, module.out) << joined(args) << records;
            // The closing line tells the seconds a run took, which differ from run to run, as for
            // {bmp, other} without -q; it is taken off before comparing.
            EXPECT_EQ(withoutSummary(direct.err), withoutSummary(module.err))
                << joined(args) << records;
        }
    }
    // A record changes the report: the heights file was read.
    spit(heights, "\"page.bmp\",17.5\r\n");
    // Without this check, both ways could ignore the heights file and still agree with each other
    // above.
    const std::string withRecord = run({bmp}).out;
    fs::remove(heights);
    EXPECT_NE(withRecord, run({bmp}).out);
}

TEST_F(Executable, FailsAsTheFullToolWhereStandardOutputCannotBeWritten) {
    // On Linux a write to /dev/full fails as if the disk were full, so the report is made but
    // cannot be delivered.
    stdoutPath = "/dev/full";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{bmp}, {"--lang", "fr", "-q", bmp, other}}) {
        const auto [direct, module] = bothWays(args);
        // The status is pinned to 3 as well as compared, or two runs that both missed the failure
        // would pass.
        EXPECT_EQ(direct.status, 3) << joined(args);
        EXPECT_EQ(direct.status, module.status) << joined(args);
        // Compared whole, without withoutSummary: a single picture and a -q run print no closing
        // line, so no time can differ.
        EXPECT_EQ(direct.err, module.err) << joined(args);
    }
}

// Without its module the executable still does its own runs; any other is refused in the
// user's language, with nothing written.
class ExecutableWithoutModule : public Executable {
  protected:
    // The pictures are made first, then the tool is replaced by a copy; the empty list means no
    // module goes with it.
    void SetUp() override {
        Executable::SetUp();
        runCopyOfTool({});
    }
};

// Goes through the executable's own kinds of run first, to show they need no module, then through
// two that do.
TEST_F(ExecutableWithoutModule, DoesItsOwnRunsAndRefusesTheOthers) {
    const ToolRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is joined to the text by the compiler, so SCRIPTAL_VERSION must be a string
    // literal.
    EXPECT_EQ(version.out, "scriptal-report " SCRIPTAL_VERSION "\n");
    const ToolRun text = run({"-q", bmp, other});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("GRAPHOLOGICAL ANALYSIS OF page "), std::string::npos);
    EXPECT_EQ(text.err, "");
    const ToolRun json = run({"--format", "json", bmp});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"lineCount\""), std::string::npos);
    // The JSON run just above succeeds; adding -r is enough to need the module. The whole message
    // is compared, so nothing else may be said.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } const cases[] = {
        {{"--format", "json", "-r", bmp},
         "scriptal-report: the tool's module (libscriptal-batch.so) could not be loaded: only "
         "--version and the text, JSON or CSV of 1-bit pictures are possible without it; "
         "reinstall the program.\n"},
        {{"--lang", "fr", "-o", (dir / "out.txt").string(), bmp},
         "scriptal-report: le module de l'outil (libscriptal-batch.so) n'a pas pu \xC3\xAAtre "
         "charg\xC3\xA9 : seuls --version et le rapport texte, JSON ou CSV d'images 1 bit sont "
         "possibles sans lui ; r\xC3\xA9installez le programme.\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 3) << joined(c.args);
        EXPECT_EQ(r.out, "") << joined(c.args);
        EXPECT_EQ(r.err, c.message) << joined(c.args);
    }
    // The second case names this file with -o: the refusal has to come before the output is
    // opened.
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
}

}  // namespace
}  // namespace scriptal
