// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "report/trait_texts.h"

namespace scriptal {
namespace {

// The variables the report shows.
constexpr int kShown[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20};

// Gathers what a test varies about a run. A builder function fills the fields by hand, so no image
// is analysed, and the tests then ask for the French or English text. The fields are public and
// start from their own defaults, so a test sets just the values that matter to it after
// construction.
struct ReportInput {
    AnalysisOptions options;
    AnalysisState state;
    VariableState variables;
    Manuscript manuscript;

    // Only the picture's name and its size in pixels are set on the manuscript. The size matters
    // because the margin remarks use ink positions as fractions of the width and height. Both
    // sizes are narrowed to 16 bits, so keep them at 32767 or below.
    ReportInput(std::string name, int width, int height, bool interpretMargins,
                bool interpretDirection) {
        manuscript.name = std::move(name);
        manuscript.raster.record.width = static_cast<int16_t>(width);
        manuscript.raster.record.height = static_cast<int16_t>(height);
        options.interpretMargins = interpretMargins;
        options.interpretDirection = interpretDirection;
    }
    // The result of a run that left these options, this page state and these variables.
    AnalysisResult run() const {
        // Starts from a default result and copies in just these three parts, so a report feature
        // that reads another member of AnalysisResult would see its default here until this method
        // fills it too.
        AnalysisResult result;
        result.options = options;
        result.state = state;
        result.variables = variables;
        return result;
    }
    // Both languages are built from the same fields through a fresh run() on each call, so a test
    // may change a field between two calls and get the new report, as the line-count test does.
    ReportLines french() const { return buildReport(true, run(), manuscript); }
    ReportLines english() const { return buildReport(false, run(), manuscript); }
};

// A marked line: 70 columns, dots up to column 58, a space, the mark from column 60.
bool isMarked(const std::string& line) {
    // Columns in the comment above count from 1 and indexes from 0, so column 58 is line[57] and
    // the mark starts at line[59]. The size test comes first and short-circuits, which keeps the
    // indexing within range for short lines such as the blank one.
    return line.size() == 70 && line[57] == '.' && line[58] == ' ' && line[59] != ' ';
}
std::string markField(const std::string& line) {
    // Takes the text from index 59 up to the next space, so a minus sign is kept: a field of "-1"
    // followed by padding gives "-1". The line must have passed isMarked first, because substr
    // throws when the start lies beyond the end.
    return line.substr(59, line.find(' ', 59) - 59);
}
std::string labelOf(const std::string& line) {
    // The label ends at the first space followed by a dot, where the leader begins. Without such a
    // pair, find returns npos and the whole line comes back. A label that itself contained " ."
    // would be cut short.
    return line.substr(0, line.find(" ."));
}

// Expected texts in this file are mostly UTF-8 literals, while report lines hold Windows-1252
// bytes. Accented text must pass through here before it is compared, since "é" is two bytes in
// UTF-8 and one in the report. Plain ASCII texts are the same in both and are compared directly.
std::string cp(std::string_view utf8) {
    return toCp1252(utf8);
}

// ---- Hand-set states of the golden reports ----

// Both options on, 640 x 480 px picture.
// Left margin 64 / 640 = 0.10: p = 10, "narrow" 100 - 50 = 50.
// Right margin (640 - 620) / 640 = 0.03125 -> 0.03: p = 3, marks 100 - 15 = 85 and 100 - 60 = 40.
// Top margin 200 / 480 = 0.4167 -> 0.42: p = 42, floor(63 - 50) = 13.
// Direction +3.0 degrees: floor(85.71 - 42.85) = 42.
// Each shown variable v: class 1 = v, class 4 = 50, class 7 = 50 - v.
//   centre = 18 * 50 = 900; low = 1 + ... + 20 - 7 - 13 = 190; high = 900 - 190 = 710.
//   centre ratio = 900 / 900 + 0.2 = 1.2 >= 0.45: above par, autonomy.
//   side balance = (190 - 710) / 1800 + 0.2 = -0.0889 -> -0.09 < -0.02: little weight.
ReportInput bothOptions() {
    ReportInput input("LETTRE.BMP", 640, 480, 1, 1);
    // Ink columns and rows are pixel positions. The left and top margins are the first inked
    // column and row themselves, while the right margin is the width minus the last inked column,
    // here 640 - 620 = 20 pixels.
    input.state.firstInkColumn = 64;
    input.state.lastInkColumn = 620;
    input.state.firstInkRow = 200;
    input.state.meanDirectionDegrees = 3.0;
    input.variables.leftMarginShape = 1;
    input.variables.rightMarginRegular = false;
    // The first index is the variable and the second its class. Each row adds up to 100: variable
    // 20, for instance, gets 20, 50 and 30. Variables 7 and 13 are skipped because they are not in
    // kShown, which is why the low total subtracts them.
    for (int variable : kShown) {
        input.variables.table.byClass[variable][1] = variable;
        input.variables.table.byClass[variable][4] = 50;
        input.variables.table.byClass[variable][7] = 50 - variable;
    }
    return input;
}

// Margins only, 400 x 300 px picture.
// Left margin 1 / 400 = 0.0025 -> 0.00: p = 0 raised to 1, marks 95 and 80.
// Right margin (400 - 284) / 400 = 0.29: p = 28, "wide" floor(35 - 25) = 10.
// Top margin 99 / 300 = 0.33: p = 33, floor(49.5 - 50) = -1.
// Each shown variable: classes 2 and 6 = 40, class 4 = 20.
//   centre = 360, low = high = 720: ratio = 360 / 1440 + 0.2 = 0.45, above par, autonomy.
//   balance = 0 / 1800 + 0.2 = 0.2: principles.
ReportInput marginsOnly() {
    // The name has no dot, so this golden report also covers a title made from a name without an
    // extension.
    ReportInput input("notes", 400, 300, 1, 0);
    input.state.firstInkColumn = 1;
    input.state.lastInkColumn = 284;
    input.state.firstInkRow = 99;
    input.state.meanDirectionDegrees = 4.0;  // not interpreted
    input.variables.leftMarginShape = 2;
    for (int variable : kShown) {
        // Classes 2 and 6 lie on opposite sides of class 4, so equal values cancel out in the
        // balance and leave its constant 0.2. Changing one of the two without the other would move
        // the balance and could change the closing lines.
        input.variables.table.byClass[variable][2] = 40;
        input.variables.table.byClass[variable][4] = 20;
        input.variables.table.byClass[variable][6] = 40;
    }
    return input;
}

// Direction only: -2.0 degrees, floor(57.14 - 42.85) = 14.
// centre = 5 * 6 = 30 (variables 1-5, class 4); low = 4 * 50 + 52 + 50 = 302 (variables 6,
// 8-10 class 3, 11 class 2, 12 class 1); high = 6 * 100 + 98 = 698 (14-19 class 5, 20 class 7).
//   ratio = 30 / 1000 + 0.2 = 0.23: below par, and an adaptation line;
//   balance = -396 / 1800 + 0.2 = -0.02 < 0: fluctuating; |-0.02| <= 0.02: automatisms.
ReportInput directionOnly() {
    // Two dots in the name check in a whole report that the title stops at the first one, giving
    // "scan".
    ReportInput input("scan.2.bmp", 640, 480, 0, 1);
    input.state.firstInkColumn = 1;  // margins not interpreted
    input.state.lastInkColumn = 640;
    input.state.firstInkRow = 1;
    input.state.meanDirectionDegrees = -2.0;
    input.variables.leftMarginShape = 3;
    input.variables.rightMarginRegular = false;
    auto& byClass = input.variables.table.byClass;
    // Each variable gets a value in one class only, which makes the three totals easy to adjust on
    // their own. The 52 and 98 are there to bring the low side to 302 and the high side to 698, so
    // that the rounded balance lands exactly on the -0.02 limit.
    for (int variable : {1, 2, 3, 4, 5}) byClass[variable][4] = 6;
    for (int variable : {6, 8, 9, 10}) byClass[variable][3] = 50;
    byClass[11][2] = 52;
    byClass[12][1] = 50;
    for (int variable : {14, 15, 16, 17, 18, 19}) byClass[variable][5] = 100;
    byClass[20][7] = 98;
    return input;
}

// Neither option, nothing measured: ratio 0 and balance 0.2:
// below par, weak efficiency, principles.
ReportInput noOption() {
    return ReportInput("VIDE.BMP", 640, 480, 0, 0);
}

// Returns the lines of a golden file without their newlines. A final newline adds no extra empty
// line, because getline then reaches the end of the file with nothing read.
ReportLines readGolden(const std::string& file) {
    // The golden reports live in tests/data/reports, beside this directory.
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "reports" / file;
    // Binary mode keeps the bytes as stored, so a carriage return in a golden file would stay at
    // the end of its line and make the comparison fail.
    std::ifstream in(path, std::ios::binary);
    // EXPECT is needed here since the ASSERT macros return without a value and cannot be used in a
    // function that returns lines. After a failed open the loop reads nothing, and the caller's
    // check on the line count stops the test.
    EXPECT_TRUE(in.good()) << path;
    ReportLines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One golden comparison: the file, the language, the builder of its input and the expected number
// of lines. The builder is kept as a function, so the input is made when the test runs and not
// when the cases are registered.
struct GoldenCase {
    const char* file;
    bool french;
    std::function<ReportInput()> make;
    size_t lines;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as GoldenCase. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const GoldenCase& golden, std::ostream* os) {
    *os << golden.file;
}

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, MatchesByteForByte) {
    const GoldenCase& golden = GetParam();
    const ReportInput input = golden.make();
    const ReportLines got = buildReport(golden.french, input.run(), input.manuscript);
    const ReportLines want = readGolden(golden.file);
    // The count is stored apart from the file, so a golden file that was cut short or regenerated
    // with a different length is noticed by itself. For both_options it is 142 fixed lines, 10 for
    // the remarks section and 3 closing lines, which makes 155.
    ASSERT_EQ(want.size(), golden.lines);
    // Must stay an ASSERT, because the loop below indexes both vectors with the same counter. The
    // loop itself uses EXPECT so that one run reports all differing lines.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "line " << i + 1 << ": " << fromCp1252(want[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, GoldenReport,
    ::testing::Values(GoldenCase{"both_options_fr.txt", true, bothOptions, 155},
                      GoldenCase{"both_options_en.txt", false, bothOptions, 155},
                      GoldenCase{"margins_only_fr.txt", true, marginsOnly, 152},
                      GoldenCase{"direction_only_en.txt", false, directionOnly, 150},
                      GoldenCase{"no_option_fr.txt", true, noOption, 145}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so the
        // extension is dropped: "both_options_fr.txt" becomes "both_options_fr". File names must
        // stay unique up to their first dot.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// ---- The two languages ----

TEST(ReportBuilder, LanguagesShareLineCountAndMarks) {
    std::vector<ReportInput> runs = {bothOptions(), marginsOnly(), directionOnly(), noOption()};
    // An angle of exactly 1.5 is neither steady nor rising, so its direction line is blank. This
    // run checks that both languages still reserve that line and stay aligned after it.
    ReportInput tie = directionOnly();
    tie.state.meanDirectionDegrees = 1.5;
    runs.push_back(tie);
    for (const ReportInput& input : runs) {
        const ReportLines fr = input.french(), en = input.english();
        ASSERT_EQ(fr.size(), en.size()) << input.manuscript.name;
        for (size_t i = 0; i < fr.size(); ++i) {
            // Whether a line is marked has to agree before the marks are compared, since
            // substr(59) would throw on a shorter line. The comparison starts at the mark and runs
            // to the end, so it covers the padding but not the translated label.
            ASSERT_EQ(isMarked(fr[i]), isMarked(en[i]))
                << input.manuscript.name << " line " << i + 1;
            if (isMarked(fr[i])) {
                EXPECT_EQ(fr[i].substr(59), en[i].substr(59))
                    << input.manuscript.name << " line " << i + 1;
            }
            // A blank report line is a single space, not an empty string, and the same test
            // against " " is used throughout this file.
            EXPECT_EQ(fr[i] == " ", en[i] == " ") << input.manuscript.name << " line " << i + 1;
        }
    }
}

// The shortest report (neither option, two closing lines) and the longest (every remark, two
// lines per side margin, four closing lines).
TEST(ReportBuilder, LineCountSpansItsRange) {
    ReportInput shortest = noOption();
    // ratio 350 / 1450 + 0.2 = 0.44: below par only; balance -10 / 1800 + 0.2 = 0.19.
    shortest.variables.table.byClass[1][4] = 100;
    // With class 4 of variable 1, these entries give a centre of 350. The two loops below give 8 *
    // 90 = 720 on each side, and the last 10 raises the high side to 730. That puts the ratio just
    // under 0.45, where the report has one efficiency line instead of two.
    shortest.variables.table.byClass[2][4] = 100;
    shortest.variables.table.byClass[3][4] = 100;
    shortest.variables.table.byClass[4][4] = 50;
    for (int variable : {1, 2, 3, 4, 5, 6, 8, 9})
        shortest.variables.table.byClass[variable][1] = 90;
    for (int variable : {1, 2, 3, 4, 5, 6, 8, 9})
        shortest.variables.table.byClass[variable][7] = 90;
    shortest.variables.table.byClass[10][7] = 10;
    EXPECT_EQ(shortest.french().size(), 144u);

    ReportInput longest = directionOnly();  // four closing lines
    // Adds to the four closing lines a heading and a blank line, two lines for each side margin,
    // two margin sentences, the direction remark and the blank after it. That is 142 + 4 + 2 + 4 +
    // 2 + 2 = 156. Both side margins are close to zero (1 / 640 and 0 / 640), so each meets the
    // narrow and the very narrow test.
    longest.options.interpretMargins = true;
    longest.state.firstInkRow = 150;  // 150 / 480 = 0.3125 -> 0.31: no top line
    EXPECT_EQ(longest.english().size(), 156u);
    longest.state.firstInkRow = 10;  // 0.02: one top line
    EXPECT_EQ(longest.english().size(), 157u);
}

// ---- The report's model ----

// Every item has one key, the same in both languages, and no two items of a report share one,
// although some texts occur twice ("Defensive behaviour", "Pliability", ...).
TEST(ReportModel, KeysAreUniqueAndTextsMayRepeat) {
    for (const ReportInput& input : {bothOptions(), marginsOnly(), directionOnly(), noOption()}) {
        const ReportModel report = buildReportModel(input.run(), input.manuscript);
        std::set<std::string> keys;
        std::map<std::string, int> englishTexts;
        for (const ReportPart& part : report.parts)
            for (const ReportItem& item : part.items) {
                EXPECT_TRUE(keys.insert(item.key()).second) << item.key();
                EXPECT_EQ(item.key().rfind(std::string(part.key) + ".", 0), 0u) << item.key();
                EXPECT_EQ(item.key().find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_."),
                          std::string::npos)
                    << item.key();
                ++englishTexts[item.text(false)];
            }
        EXPECT_EQ(englishTexts[cp("Defensive behaviour")], 2) << input.manuscript.name;
        EXPECT_EQ(englishTexts[cp("Pliability")], 2) << input.manuscript.name;
    }
}

// Each item says what it comes from: a trait its variable and class, and its mark is that
// class's share; a margin remark the margin's percentage; the closing rule its two ratios.
TEST(ReportModel, ItemsNameTheirSource) {
    const ReportInput input = bothOptions();
    const ReportModel report = buildReportModel(input.run(), input.manuscript);
    std::map<std::string, ReportItem> byKey;
    for (const ReportPart& part : report.parts)
        for (const ReportItem& item : part.items) byKey[item.key()] = item;

    struct Case {
        const char* key;
        ItemSource source;
        std::optional<int> mark;
        double value;
    };
    const Case cases[] = {
        {"general.left_margin.narrow", ItemSource::LeftMargin, 50, 10},
        {"general.right_margin.narrow", ItemSource::RightMargin, 85, 3},
        {"general.right_margin.very_narrow", ItemSource::RightMargin, 40, 3},
        {"general.top_margin.wide", ItemSource::TopMargin, 13, 42},
        {"general.left_margin_shape.fancy", ItemSource::LeftMarginShape, std::nullopt, 1},
        {"general.right_margin_shape.irregular", ItemSource::RightMarginShape, std::nullopt, 0},
        {"general.direction.rising", ItemSource::Direction, 42, 3.0},
        {"potentiality.above_par", ItemSource::Potentiality, std::nullopt, 1.2},
        {"potentiality.little_weight", ItemSource::Potentiality, std::nullopt, 1.2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(byKey.count(c.key)) << c.key;
        const ReportItem& item = byKey[c.key];
        EXPECT_EQ(item.origin.source, c.source) << c.key;
        EXPECT_EQ(item.mark, c.mark) << c.key;
        EXPECT_DOUBLE_EQ(item.origin.value, c.value) << c.key;
    }
    EXPECT_DOUBLE_EQ(byKey["potentiality.little_weight"].origin.secondValue, -0.09);

    const ReportItem& trait = byKey["ego.median_zone_height.7"];
    EXPECT_EQ(trait.origin.source, ItemSource::VariableClass);
    EXPECT_EQ(trait.origin.variable, 11);
    EXPECT_EQ(trait.origin.variableClass, 7);
    EXPECT_EQ(trait.mark, 50 - 11);
    EXPECT_EQ(trait.text(false), traitTexts().englishTraits[11][7]);
    EXPECT_EQ(trait.text(true), traitTexts().frenchTraits[11][7]);
}

// The mark of a wide top margin of 33 % is -1 in the text, and the model keeps it as a mark.
TEST(ReportModel, NegativeMarkStaysAMark) {
    const ReportInput input = marginsOnly();
    const ReportModel report = buildReportModel(input.run(), input.manuscript);
    const ReportItem& top = report.parts.front().items.at(3);
    EXPECT_EQ(top.key(), "general.top_margin.wide");
    EXPECT_EQ(top.mark, -1);
}

// The text is the model's lines: each item one line, in both languages.
TEST(ReportModel, LinesAreTheModelsItems) {
    const ReportInput input = bothOptions();
    const ReportModel report = buildReportModel(input.run(), input.manuscript);
    for (const bool french : {false, true}) {
        const ReportLines lines = reportLinesOf(report, french);
        EXPECT_EQ(lines, french ? input.french() : input.english());
        size_t next = 0;
        for (const ReportPart& part : report.parts) {
            next =
                std::find(lines.begin() + next, lines.end(), part.heading(french)) - lines.begin();
            ASSERT_LT(next, lines.size()) << part.key;
            for (const ReportItem& item : part.items) {
                while (next < lines.size() && labelOf(lines[next]) != item.text(french)) ++next;
                ASSERT_LT(next, lines.size()) << item.key();
            }
        }
    }
}

// ---- Single lines ----

TEST(ReportBuilder, TitleTakesTheNameUpToItsFirstDot) {
    struct Case {
        const char* name;
        const char* french;
        const char* english;
    };
    // Names and French titles are written as Windows-1252 bytes. The literals are split after \xE9
    // because a hex escape takes in every hex digit that follows, and the "e" of "es" would become
    // part of it. The name ".BMP" is empty before its dot, which leaves three spaces in a row in
    // the title.
    const Case cases[] = {
        {"ABC.BMP",
         "ANALYSE GRAPHOLOGIQUE DE ABC  (les notes sont donn\xE9"
         "es sur 100)",
         "GRAPHOLOGICAL ANALYSIS OF ABC  (marks / 100)"},
        {"\xC9T\xC9.1.PCX",
         "ANALYSE GRAPHOLOGIQUE DE \xC9T\xC9  (les notes sont donn\xE9"
         "es sur 100)",
         "GRAPHOLOGICAL ANALYSIS OF \xC9T\xC9  (marks / 100)"},
        {".BMP",
         "ANALYSE GRAPHOLOGIQUE DE   (les notes sont donn\xE9"
         "es sur 100)",
         "GRAPHOLOGICAL ANALYSIS OF   (marks / 100)"},
    };
    for (const Case& c : cases) {
        const ReportInput input(c.name, 640, 480, 1, 1);
        EXPECT_EQ(input.french()[0], c.french);
        EXPECT_EQ(input.english()[0], c.english);
    }
}

TEST(ReportBuilder, DirectionRemark) {
    struct Case {
        double degrees;     // positive = rising
        const char* label;  // UTF-8; empty for the blank reserved line
        // Empty when the line carries no mark. Together with the label this tells three outcomes
        // apart: a marked line, a plain sentence and the blank line.
        std::optional<int> mark;
    };
    const char* rising = "Enthousiasme, ambition, optimisme, confiance en soi";
    const char* falling = "Découragement ou fatigue";
    const char* steady = "Le sujet est stable, persévérant";
    // The marks follow floor(28.57 * |degrees| - 42.85), held between 1 and 100. At 2.0 degrees
    // that is floor(57.14 - 42.85) = 14. The cases just inside and outside 1.5 on both sides pin
    // the limits as strict, and 1.5 itself belongs to no group.
    const Case cases[] = {
        {1.51, rising, 1},    // floor(0.29) = 0, raised to 1
        {3.0, rising, 42},    // floor(42.86)
        {5.0, rising, 100},   // 142.85 - 42.85 = 100 exactly
        {10.0, rising, 100},  // 242.85 lowered to 100
        {-1.51, falling, 1},  // floor(0.29) raised to 1
        {-2.0, falling, 14},  // floor(14.29)
        {-10.0, falling, 100}, {0.0, steady, {}}, {1.49, steady, {}},
        {-1.49, steady, {}},   {1.5, "", {}},  // meets no test: the reserved line stays blank
        {-1.5, "", {}},
    };
    for (const Case& c : cases) {
        ReportInput input = noOption();
        input.options.interpretDirection = true;
        input.state.meanDirectionDegrees = c.degrees;
        const ReportLines lines = input.french();
        SCOPED_TRACE(c.degrees);
        ASSERT_EQ(lines.size(), 149u);  // the reserved line is always counted
        EXPECT_EQ(lines[2], "GENERALITES");
        // The remark comes at index 4, two lines after the section heading. The blank at index 5
        // and the profile heading at index 6 are checked as well, so an additional or lost line is
        // noticed even if the remark is right.
        const std::string& line = lines[4];
        if (c.mark) {
            ASSERT_TRUE(isMarked(line)) << line;
            EXPECT_EQ(labelOf(line), cp(c.label));
            EXPECT_EQ(markField(line), std::to_string(*c.mark));
        } else if (*c.label) {
            EXPECT_EQ(line, cp(c.label));
        } else {
            EXPECT_EQ(line, " ");
        }
        EXPECT_EQ(lines[5], " ");
        EXPECT_EQ(lines[6], "PROFIL PULSIONNEL");
    }
}

// Margins only on a 100 x 100 px picture, so a column or line count is its own percentage.
// Apart from the margin under test: left p = 10 (mark 50), right p = 10 (50), top p = 30 (no line).
TEST(ReportBuilder, MarginRemarks) {
    struct Mark {
        const char* label;
        int mark;
    };
    struct Case {
        // Pixel positions on the 100 x 100 picture. The right margin is 100 minus lastInkColumn,
        // so a larger value means a narrower margin: 90 gives p = 10, and 100 gives p = 0.
        int firstInkColumn, lastInkColumn, firstInkRow;
        std::vector<Mark> lines;
    };
    const Mark left10{"Prudence, réserve", 50};
    const Mark right10{"Confiance face à l'avenir, impulsivité", 50};
    const char* leftNarrow = "Prudence, réserve";
    const char* leftVeryNarrow = "Inquiétude, suspicion, avarice";
    const char* leftWide = "Spontanéité, générosité, extraversion, audace";
    const char* rightNarrow = right10.label;
    const char* rightVeryNarrow = "Vitalité, précipitation, exubérance, expansivité";
    const char* rightWide = "Impressionnabilité, timidité";
    const char* topNarrow = "Générosité, goût du luxe, expansivité";
    const char* topWide = "Modération, discrétion, distinction";
    // Side margins: "narrow" marks 100 - 5p up to p = 20, "very narrow" adds 100 - 20p up to p =
    // 5, and "wide" marks floor(1.25p - 25) from p = 21. Top margin: "narrow" marks 100 - 4p up to
    // p = 25, "wide" marks floor(1.5p - 50) from p = 33, and the values between give no line. The
    // top "wide" mark has no lower limit of 1, so p = 33 gives floor(-0.5) = -1.
    const Case cases[] = {
        {10, 90, 30, {left10, right10}},
        {0, 90, 30, {{leftNarrow, 95}, {leftVeryNarrow, 80}, right10}},  // p = 0 raised to 1
        {5, 90, 30, {{leftNarrow, 75}, {leftVeryNarrow, 0}, right10}},
        {6, 90, 30, {{leftNarrow, 70}, right10}},
        {20, 90, 30, {{leftNarrow, 0}, right10}},
        {21, 90, 30, {{leftWide, 1}, right10}},   // floor(26.25 - 25)
        {29, 90, 30, {{leftWide, 10}, right10}},  // 0.29 gives p = 28
        {100, 90, 30, {{leftWide, 100}, right10}},
        {10, 100, 30, {left10, {rightNarrow, 95}, {rightVeryNarrow, 80}}},
        {10, 79, 30, {left10, {rightWide, 1}}},
        {10, 43, 30, {left10, {rightWide, 45}}},          // 0.57 gives p = 56: floor(70 - 25)
        {10, 90, 0, {left10, right10, {topNarrow, 96}}},  // p = 0 raised to 1
        {10, 90, 25, {left10, right10, {topNarrow, 0}}},
        {10, 90, 26, {left10, right10}},
        {10, 90, 32, {left10, right10}},
        {10, 90, 33, {left10, right10, {topWide, -1}}},
        {10, 90, 34, {left10, right10, {topWide, 1}}},
        {10, 90, 58, {left10, right10, {topWide, 35}}},  // 0.58 gives p = 57: floor(85.5 - 50)
        {10, 90, 100, {left10, right10, {topWide, 100}}},
    };
    for (const Case& c : cases) {
        ReportInput input("M.BMP", 100, 100, 1, 0);
        input.state.firstInkColumn = c.firstInkColumn;
        input.state.lastInkColumn = c.lastInkColumn;
        input.state.firstInkRow = c.firstInkRow;
        const ReportLines lines = input.french();
        SCOPED_TRACE(::testing::Message()
                     << c.firstInkColumn << " " << c.lastInkColumn << " " << c.firstInkRow);
        // The margin lines start at index 4 and the sentence after them is read too, so at least 5
        // + n lines are needed for the indexing below.
        ASSERT_GE(lines.size(), 5 + c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const std::string& line = lines[4 + i];
            ASSERT_TRUE(isMarked(line)) << line;
            EXPECT_EQ(labelOf(line), cp(c.lines[i].label));
            EXPECT_EQ(markField(line), std::to_string(c.lines[i].mark));
        }
        // The left-margin sentence for the untouched shape must follow at once. This proves that
        // no margin line was added beyond the expected ones, which the loop alone would not
        // notice.
        EXPECT_EQ(lines[4 + c.lines.size()], cp("Le comportement est rationnel"));
    }
}

// The left-margin sentence, the right-margin sentence when irregular, and no blank line
// before the first profile when only the margins are interpreted.
TEST(ReportBuilder, MarginVerdictSentences) {
    struct Case {
        uint8_t leftMarginShape;
        bool rightMarginRegular;
        // Both lists need the same length, because a single counter walks through them and through
        // both reports.
        std::vector<const char*> french, english;
    };
    const Case cases[] = {
        {0, true, {"Le comportement est rationnel"}, {"Rational behaviour"}},
        {1, true, {"Le sujet a tendance à la fantaisie"}, {"The scripter is inclined to fancy"}},
        {2,
         true,
         {"Le sujet est volontiers impatient, impulsif"},
         {"The scripter is fond of beeing all impatience, impulsive"}},
        {3,
         true,
         {"Le sujet est volontiers méfiant, introverti"},
         {"The scripter is often suspicious, introverted"}},
        {0,
         false,
         {"Le comportement est rationnel",
          "L'attitude est variable dans les contacts et les projets"},
         {"Rational behaviour", "Unsteady behaviour in contacts and projects"}},
    };
    for (const Case& c : cases) {
        ReportInput input("M.BMP", 100, 100, 1, 0);
        input.state.firstInkColumn = 10;  // one line per margin, no top line
        input.state.lastInkColumn = 90;
        input.state.firstInkRow = 30;
        input.variables.leftMarginShape = c.leftMarginShape;
        input.variables.rightMarginRegular = c.rightMarginRegular;
        const ReportLines fr = input.french(), en = input.english();
        SCOPED_TRACE(::testing::Message() << int{c.leftMarginShape} << " " << c.rightMarginRegular);
        // The margins set above yield exactly one line each for left and right, at indexes 4 and
        // 5. Margins that brought a second line or a top line would shift the sentences and break
        // this start value.
        size_t i = 6;  // after the title, GENERALITES and the two margin lines
        for (size_t k = 0; k < c.french.size(); ++k, ++i) {
            EXPECT_EQ(fr[i], cp(c.french[k]));
            EXPECT_EQ(en[i], cp(c.english[k]));
        }
        // After the loop, i points just past the last sentence, so finding the heading there shows
        // that a regular right margin adds no sentence and that no blank line comes in between.
        EXPECT_EQ(fr[i], "PROFIL PULSIONNEL");
        EXPECT_EQ(en[i], "PULSIONAL OUTLINE");
    }
}

// The closing lines for given centre, low-side and high-side totals over the variable table.
TEST(ReportBuilder, ClosingLines) {
    struct Case {
        int centre, low, high;
        std::vector<const char*> french;
        std::vector<const char*> english;
    };
    // The ratio is centre / (low + high) + 0.2, or 0 when nothing is measured, and the balance is
    // (low - high) / 1800 + 0.2. Both are rounded to two decimals before they are tested, and the
    // cases sit next to the limits. A ratio of 0.22 is weak, 0.27 gets an adaptation line, 0.28
    // gets none and 0.45 is above par. A balance of 0.02 is still automatisms and 0.03 is
    // principles. Negative zero is not below 0, so it counts as rigid and not as fluctuating.
    const Case cases[] = {
        // Nothing measured: ratio 0, balance 0.2.
        {0,
         0,
         0,
         {"En dessous de la moyenne", "Faible efficacité",
          "Attachement aux principes et usages sociaux"},
         {"Below par", "Weak efficiency", "Fondness for principles and customs"}},
        // 360 / 1440 + 0.2 = 0.45 exactly: above par; balance 0.2.
        {360,
         720,
         720,
         {"Au dessus de la moyenne", "Autonomie et bonne intégration sociale",
          "Attachement aux principes et usages sociaux"},
         {"Above par", "Autonomy and good social integration",
          "Fondness for principles and customs"}},
        // 350 / 1450 + 0.2 = 0.4414 -> 0.44: below par alone; balance -10 / 1800 + 0.2 = 0.19.
        {350,
         720,
         730,
         {"En dessous de la moyenne", "Attachement aux principes et usages sociaux"},
         {"Below par", "Fondness for principles and customs"}},
        // 70 / 1000 + 0.2 = 0.27: rigid; balance -324 / 1800 + 0.2 = 0.02: automatisms.
        {70,
         338,
         662,
         {"En dessous de la moyenne", "Adaptation relative à tendance rigide",
          "Comportement faisant jouer utilement les automatismes", "Ni rigidité ni laxisme"},
         {"Below par", "Relative rigid adaptability", "Behaviour making use of automatisms",
          "Neither stiffness nor laxism"}},
        // 0.25; balance -362 / 1800 + 0.2 = -0.0011 -> -0.00, a negative zero: rigid.
        {50,
         319,
         681,
         {"En dessous de la moyenne", "Adaptation relative à tendance rigide",
          "Comportement faisant jouer utilement les automatismes", "Ni rigidité ni laxisme"},
         {"Below par", "Relative rigid adaptability", "Behaviour making use of automatisms",
          "Neither stiffness nor laxism"}},
        // 0.25; balance -378 / 1800 + 0.2 = -0.01: fluctuating.
        {50,
         311,
         689,
         {"En dessous de la moyenne", "Adaptation relative à tendance fluctuante",
          "Comportement faisant jouer utilement les automatismes", "Ni rigidité ni laxisme"},
         {"Below par", "Relative fluctuating adaptability", "Behaviour making use of automatisms",
          "Neither stiffness nor laxism"}},
        // 20 / 1000 + 0.2 = 0.22: weak efficiency; balance 0.2.
        {20,
         500,
         500,
         {"En dessous de la moyenne", "Faible efficacité",
          "Attachement aux principes et usages sociaux"},
         {"Below par", "Weak efficiency", "Fondness for principles and customs"}},
        // 80 / 1000 + 0.2 = 0.28: no adaptation line; balance -414 / 1800 + 0.2 = -0.03.
        {80,
         293,
         707,
         {"En dessous de la moyenne", "Faible influence du conditionnement éducatif"},
         {"Below par", "Little weight of  educational history"}},
        // 500 / 1000 + 0.2 = 0.7; balance -306 / 1800 + 0.2 = 0.03.
        {500,
         347,
         653,
         {"Au dessus de la moyenne", "Autonomie et bonne intégration sociale",
          "Attachement aux principes et usages sociaux"},
         {"Above par", "Autonomy and good social integration",
          "Fondness for principles and customs"}},
    };
    for (const Case& c : cases) {
        ReportInput input = noOption();
        // Spread each total over the shown variables, at most 100 per entry:
        // centre in class 4, low side over classes 1 to 3, high side over classes 5 to 7.
        auto spread = [&](int total, std::initializer_list<int> classes) {
            for (int variable : kShown)
                for (int cls : classes) {
                    // Fills entries with 37 until the total is used up, then adds zeros. A centre
                    // of 50 becomes 37 for variable 1 and 13 for variable 2. One class over 18
                    // variables can hold 18 * 37 = 666, which bounds the centre total a new case
                    // may use.
                    const int part = std::min(total, 37);
                    input.variables.table.byClass[variable][cls] += part;
                    total -= part;
                }
            // Fails when a total did not fit into the table. The ASSERT leaves only the lambda,
            // not the test, so the checks below would still run on the incomplete table.
            ASSERT_EQ(total, 0);
        };
        spread(c.centre, {4});
        spread(c.low, {1, 2, 3});
        spread(c.high, {5, 6, 7});
        SCOPED_TRACE(::testing::Message() << c.centre << " " << c.low << " " << c.high);
        const ReportLines fr = input.french(), en = input.english();
        // With both options off, 142 lines come before the closing ones, so these start at index
        // 142. Checking the exact size also shows that nothing follows them.
        ASSERT_EQ(fr.size(), 142 + c.french.size());
        for (size_t k = 0; k < c.french.size(); ++k) {
            EXPECT_EQ(fr[142 + k], cp(c.french[k]));
            EXPECT_EQ(en[142 + k], cp(c.english[k]));
        }
        EXPECT_EQ(fr[140], "CAPACITE OPERATIONNELLE");
        EXPECT_EQ(en[140], "POTENTIALITY");
    }
}

// ---- Layout helpers ----

TEST(MarkedLine, LaysOutLabelDotsAndMark) {
    struct Case {
        std::string label;
        int mark;
        std::string expected;
    };
    const std::string label56(56, 'x');
    const Case cases[] = {
        {"Anxi\xE9t\xE9", 12,
         "Anxi\xE9t\xE9 " + std::string(50, '.') + " 12" + std::string(9, ' ')},
        {label56, 100, label56 + " . 100" + std::string(8, ' ')},
        {"Mod\xE9ration", -1,
         "Mod\xE9ration " + std::string(47, '.') + " -1" + std::string(9, ' ')},
        {"A", 0, "A " + std::string(56, '.') + " 0" + std::string(10, ' ')},
        // No dots left, then no room for the pad: the line grows past 70 columns.
        {std::string(57, 'y'), 7, std::string(57, 'y') + "  7" + std::string(10, ' ')},
        {std::string(70, 'z'), -1, std::string(70, 'z') + "  -1"},
    };
    for (const Case& c : cases) {
        const std::string line = markedLine(c.label, c.mark);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(line.size(), std::max<size_t>(70, c.label.size() + 4));
    }
}

TEST(MarginPercentage, RoundsToTwoDecimalsTiesToEvenThenTruncates) {
    struct Case {
        double numerator, denominator;
        int percent;
    };
    // The fraction is first rounded to two decimals, then multiplied by 100 and truncated. In
    // binary floating point 0.29 * 100 is slightly under 29, so it becomes 28, and 0.57 and 0.58
    // lose one in the same way while 0.21 does not. Rounding the product instead would change
    // these percentages and the marks computed from them.
    const Case cases[] = {
        {0, 640, 0},   {64, 640, 10},  {21, 100, 21},  {29, 100, 28},
        {57, 100, 56}, {58, 100, 57},  {1, 200, 0},  // 0.005: 0.5 rounds to 0
        {5, 200, 2},                                 // 0.025: 2.5 rounds to 2
        {25, 200, 12},                               // 0.125: 12.5 rounds to 12
        {1, 199, 1},   {116, 400, 28}, {200, 480, 42}, {640, 640, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marginPercentage(c.numerator, c.denominator), c.percent)
            << c.numerator << " / " << c.denominator;
}

}  // namespace
}  // namespace scriptal
