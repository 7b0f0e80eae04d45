// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's help in both languages, and the documents that repeat it.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

// Runs the batch tool as a process and checks the exit status, standard output and standard error
// of its help and usage errors, in English and French. Expected texts are looked for as fragments,
// so the wording around them can change without breaking a test. The last test also extracts the
// option names from both full helps and compares the two lists.
TEST_F(BatchTool, HelpAllPrintsTheFullHelp) {
    const ToolRun r = run({"--help-all"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {"--format", "--from", "--quiet", "Exit status", "csv"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    const ToolRun help = run({"--help"});
    EXPECT_NE(help.out.find("--help-all"), std::string::npos);
}

// --lang fr speaks French from the first word: the help, Qt's own parser texts and every usage
// error. English stays as it was.
TEST_F(BatchTool, TheHelpAndTheUsageErrorsSpeakTheLanguageAsked) {
    const struct {
        std::vector<std::string> args;
        int status;
        // A literal is closed after \xA9 when an e follows, because a hex escape would take that
        // letter as another digit.
        std::string out, err;  // parts of each
    } cases[] = {
        {{"--lang", "fr", "--help"}, 0, "Utilisation : ", ""},
        {{"--help", "--lang=fr"}, 0, "Affiche les options et quitte.", ""},
        {{"--lang", "fr", "--help-all"}, 0, "Codes de sortie : 0 toutes les images analys", ""},
        {{"--lang", "fr", "--frobnicate", SCRIPTAL_SAMPLE},
         2,
         "",
         "scriptal-report: Option inconnue \"frobnicate\".\nEssayez 'scriptal-report --help'.\n"},
        {{"--lang", "fr"},
         2,
         "",
         "scriptal-report: aucune image donn\xC3\xA9"
         "e\nEssayez 'scriptal-report --help'.\n"},
        {{"--lang", "fr", "--margins", "--no-margins", SCRIPTAL_SAMPLE},
         2,
         "",
         "--margins et --no-margins s'excluent"},
        {{"--lang", "fr", "-j", "0", SCRIPTAL_SAMPLE}, 2, "", "-j prend un nombre positif"},
        {{"--help"}, 0, "Usage: ", ""},
        {{"--frobnicate", SCRIPTAL_SAMPLE},
         2,
         "",
         "scriptal-report: Unknown option 'frobnicate'.\nTry 'scriptal-report --help'.\n"},
        {{}, 2, "", "scriptal-report: no picture given\nTry 'scriptal-report --help'.\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(c.args);
        // The last argument labels a failure; back() on an empty vector is undefined, so the run
        // without arguments gets its own label.
        const std::string named = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(r.status, c.status) << named;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << named << r.out;
        // An empty err demands a silent standard error, which find("") could not check since it
        // matches at 0 in any string. An empty out goes through find and so checks nothing.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << named;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << named << r.err;
        }
    }
}

// The help names what --out-dir writes in every form, and the schema the JSON follows.
TEST_F(BatchTool, TheHelpNamesEveryFormsFiles) {
    const ToolRun en = run({"--help-all"});
    for (const char* part : {"NAME.TXT", "NAME.json", ".pdf", ".html", ".svg", "stdin",
                             "/usr/share/scriptal/report.schema.json", "--heights"})
        EXPECT_NE(en.out.find(part), std::string::npos) << part;
    const ToolRun fr = run({"--lang", "fr", "--help-all"});
    for (const char* part : {"NOM.TXT", "NOM.json", ".pdf", ".html", ".svg", "stdin",
                             "/usr/share/scriptal/report.schema.json", "--heights"})
        EXPECT_NE(fr.out.find(part), std::string::npos) << part;
    // Every option is in both languages' help.
    const auto options = [](const std::string& help) {
        std::vector<std::string> found;
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("--");
            // Only lines that start with two spaces and a dash count as options, so a "--name"
            // mentioned in running text is skipped.
            if (line.rfind("  -", 0) != 0 || at == std::string::npos) continue;
            // The name ends at a space or "<": in "  -h, --help  Text" at is 6 and the space is at
            // 12, giving the 6 characters "--help". With neither, the length exceeds the rest and
            // substr stops at the line's end.
            found.push_back(line.substr(at, line.find_first_of(" <", at) - at));
        }
        return found;
    };
    // Comparing vectors also requires the same order and the same repeats.
    EXPECT_EQ(options(en.out), options(fr.out));
    // Two empty lists would be equal too, so this minimum shows that the extraction found options.
    EXPECT_GE(options(en.out).size(), 20u);
}

}  // namespace
}  // namespace scriptal
