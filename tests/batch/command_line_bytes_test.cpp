// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's bytes, which need not be UTF-8, reach the system as given.
#include "batch/command_line_bytes.h"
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

// Every byte string comes back as it was: valid UTF-8 as text, each stray byte as itself.
TEST(CommandLineBytes, EveryArgumentComesBackByteForByte) {
    const struct {
        std::string bytes;
        const char16_t* text;  // nullptr: not valid UTF-8 throughout
    } cases[] = {
        {"scans/page1.bmp", u"scans/page1.bmp"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xF0\x9F\x96\x8B.png", u"\U0001F58B.png"},
        {"caf\xE9", nullptr},           // Latin-1
        {"\xC0\xAF", nullptr},          // an overlong "/"
        {"\xED\xA0\x80", nullptr},      // a surrogate
        {"\xF4\x90\x80\x80", nullptr},  // past U+10FFFF
        {"\xE2\x82", nullptr},          // cut short
        {"\xFF\xFE", nullptr},
        {"", u""},
    };
    for (const auto& c : cases) {
        const QString text = argumentText(c.bytes);
        if (c.text) {
            EXPECT_EQ(text, QString::fromUtf16(c.text)) << c.bytes;
        }
        EXPECT_EQ(argumentBytes(text), c.bytes) << c.bytes;
    }
    // A stray byte is no character of the text around it.
    EXPECT_EQ(argumentText("a\xE9"
                           "b")
                  .size(),
              3);
}

}  // namespace
}  // namespace scriptal
