// SPDX-License-Identifier: GPL-3.0-or-later
// Which command lines the executable runs alone: only the plain forms, read as the full tool's
// parser reads them.
#include "batch/direct_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scriptal {
namespace {

// Pins which argument lists directRunOf accepts and what it reads from them. The helper puts a
// program name in front, as argv[0], so each case lists only what a user would type, and it leaves
// the terminal flag false unless a test sets it. The first test asks only whether a result came
// back, the second reads its fields, and the last sets the flag.
std::optional<DirectRun> directRunOfArgs(std::vector<const char*> args, bool terminal = false) {
    args.insert(args.begin(), "scriptal-report");
    // No null pointer follows the last argument here, unlike in main's argv, so directRunOf must
    // stop at the count.
    return directRunOf(static_cast<int>(args.size()), args.data(), terminal);
}

// Repeating --jobs, --lang or --format is accepted, but a second --version or --from is refused,
// and so is --json beside --format in either order.
TEST(DirectRunOf, TakesOnlyThePlainForms) {
    struct Case {
        std::vector<const char*> args;
        bool direct;
    } const cases[] = {
        {{"a.bmp"}, true},
        {{"-q", "a.bmp", "b.pcx"}, true},
        {{"a.bmp", "--quiet"}, true},  // options after the pictures, as the parser takes them
        {{"-j", "15", "--jobs", "2", "a.bmp"}, true},
        {{"--lang", "fr", "--lang", "en", "a.bmp"}, true},
        {{"--format", "text", "a.bmp"}, true},
        {{"--format", "json", "a.bmp"}, true},
        {{"--format", "csv", "--format", "text", "a.bmp"}, true},
        {{"--from", "list"}, true},
        {{"--version"}, true},
        {{"-v"}, true},
        {{}, false},
        {{"-q"}, false},
        {{"a.bmp", "--version"}, false},
        {{"--version", "--version"}, false},
        {{"a.bmp", "-j"}, false},
        {{"-j", "0", "a.bmp"}, false},
        {{"-j", "+2", "a.bmp"}, false},
        {{"-j", "10000", "a.bmp"}, false},
        {{"-j2", "a.bmp"}, false},
        {{"--jobs=2", "a.bmp"}, false},
        {{"--lang", "FR", "a.bmp"}, false},
        {{"--lang=fr", "a.bmp"}, false},
        {{"--format", "pdf", "a.bmp"}, false},
        {{"--format", "csv", "--marks", "a.bmp"}, false},
        {{"--json", "a.bmp"}, true},
        {{"--json", "--format", "json", "a.bmp"}, false},
        {{"--format", "csv", "--json", "a.bmp"}, false},
        {{"--from", "-"}, false},
        {{"--from", ""}, false},
        {{"--from", "a", "--from", "b"}, false},
        {{"-qr", "a.bmp"}, false},
        {{"--", "a.bmp"}, false},
        {{"-", "a.bmp"}, false},
        {{"", "a.bmp"}, false},
        {{"--height", "20", "a.bmp"}, false},
        {{"-h"}, false},
    };
    for (const Case& c : cases) {
        std::string label;
        // Brackets keep an empty argument visible in a failure message: {"", "a.bmp"} reads " []
        // [a.bmp]".
        for (const char* a : c.args) label += std::string(" [") + a + "]";
        EXPECT_EQ(directRunOfArgs(c.args).has_value(), c.direct) << label;
    }
}

TEST(DirectRunOf, ReadsTheRunsLanguageFormQuietnessAndPictures) {
    const std::optional<DirectRun> run = directRunOfArgs(
        {"a.bmp", "--lang", "fr", "-q", "--from", "list", "b.bmp", "--format", "csv"});
    // Stops the test here if the line was refused, since the checks below read through the
    // optional.
    ASSERT_TRUE(run);
    EXPECT_EQ(run->format, OutputFormat::Csv);
    EXPECT_TRUE(run->french);
    EXPECT_TRUE(run->quiet);
    EXPECT_FALSE(run->version);
    EXPECT_EQ(run->pictures, (std::vector<std::string>{"a.bmp", "b.bmp"}));
    EXPECT_EQ(run->from, "list");
    // The last --lang wins: fr, then en, leaves french false.
    EXPECT_FALSE(directRunOfArgs({"a.bmp", "--lang", "fr", "--lang", "en"})->french);
    EXPECT_EQ(directRunOfArgs({"--json", "a.bmp"})->format, OutputFormat::Json);
}

// On a terminal the full tool shows its progress on standard error, unless -q.
TEST(DirectRunOf, LeavesARunThatShowsProgressToTheFullTool) {
    // The same line is accepted in the first test, where the flag is false.
    EXPECT_FALSE(directRunOfArgs({"a.bmp"}, true));
    EXPECT_TRUE(directRunOfArgs({"-q", "a.bmp"}, true));
    EXPECT_TRUE(directRunOfArgs({"--version"}, true));
}

}  // namespace
}  // namespace scriptal
