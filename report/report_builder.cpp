// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/cp1252.h"
#include "report/trait_texts.h"

namespace scriptal {
namespace {

using TraitTable = std::array<std::array<std::string, 8>, 21>;

// The three remarks on one side margin: narrow (p <= 20), very narrow (p <= 5), wide (p > 20).
struct SideMarginTexts {
    // Aggregate order matters: each language's tables fill these three by position, and all are
    // string_view, so a swapped pair still compiles and prints the wrong remark.
    std::string_view narrow, veryNarrow, wide;
};

// Everything in which the French and the English report differ. UTF-8; converted when written.
struct ReportLiterals {
    std::string_view titlePrefix, titleSuffix;
    std::string_view generalities;
    SideMarginTexts left, right;
    std::string_view topNarrow, topWide;
    std::array<std::string_view, 4> leftMarginCode;  // by leftMarginShape
    std::string_view rightIrregular;
    std::string_view steady, rising, falling;
    std::array<std::string_view, 5> headings;  // four profiles, then the operational capacity
    std::string_view above, autonomy, below;
    std::string_view rigid, fluctuating, weakEfficiency;
    std::string_view automatisms, balanced, principles, littleWeight;
    // A pointer to member, because the trait tables are filled at run time while these literals
    // are constexpr. build() applies it to the object returned by traitTexts().
    TraitTable TraitTexts::*traits;
};

constexpr ReportLiterals kFrench = {
    "ANALYSE GRAPHOLOGIQUE DE ",
    "  (les notes sont données sur 100)",
    "GENERALITES",
    {"Prudence, réserve", "Inquiétude, suspicion, avarice",
     "Spontanéité, générosité, extraversion, audace"},
    {"Confiance face à l'avenir, impulsivité", "Vitalité, précipitation, exubérance, expansivité",
     "Impressionnabilité, timidité"},
    "Générosité, goût du luxe, expansivité",
    "Modération, discrétion, distinction",
    {"Le comportement est rationnel", "Le sujet a tendance à la fantaisie",
     "Le sujet est volontiers impatient, impulsif", "Le sujet est volontiers méfiant, introverti"},
    "L'attitude est variable dans les contacts et les projets",
    "Le sujet est stable, persévérant",
    "Enthousiasme, ambition, optimisme, confiance en soi",
    "Découragement ou fatigue",
    {"PROFIL PULSIONNEL", "PROFIL RATIONNEL", "PROFIL DU MOI INTIME", "PROFIL DU MOI SOCIAL",
     "CAPACITE OPERATIONNELLE"},
    "Au dessus de la moyenne",
    "Autonomie et bonne intégration sociale",
    "En dessous de la moyenne",
    "Adaptation relative à tendance rigide",
    "Adaptation relative à tendance fluctuante",
    "Faible efficacité",
    "Comportement faisant jouer utilement les automatismes",
    "Ni rigidité ni laxisme",
    "Attachement aux principes et usages sociaux",
    "Faible influence du conditionnement éducatif",
    &TraitTexts::frenchTraits,
};

constexpr ReportLiterals kEnglish = {
    "GRAPHOLOGICAL ANALYSIS OF ",
    "  (marks / 100)",
    "GENERALITIES",
    {"Prudence, shyness", "Disquiet, suspicion, avarice",
     "Spontaneity, generosity, extraversion, audacity"},
    {"Trust in future, impulsivity", "Vitality, hurry, exuberance, expansivity",
     "Impressionnability, diffidence"},
    "Generosity, ostentation, expansivity",
    "Moderation, discretion, distinction",
    {"Rational behaviour", "The scripter is inclined to fancy",
     "The scripter is fond of beeing all impatience, impulsive",
     "The scripter is often suspicious, introverted"},
    "Unsteady behaviour in contacts and projects",
    "The scripter is steady, persevering",
    "Enthusiasm, ambition, optimism, self-confidence",
    "Discouragement or tiredness",
    {"PULSIONAL OUTLINE", "RATIONAL OUTLINE", "EGO OUTLINE", "SOCIAL OUTLINE", "POTENTIALITY"},
    "Above par",
    "Autonomy and good social integration",
    "Below par",
    "Relative rigid adaptability",
    "Relative fluctuating adaptability",
    "Weak efficiency",
    "Behaviour making use of automatisms",
    "Neither stiffness nor laxism",
    "Fondness for principles and customs",
    "Little weight of  educational history",
    &TraitTexts::englishTraits,
};

// The variables of the four profiles, 0 closing a shorter row; 7 and 13 are never shown.
const auto& kProfiles = kProfileVariables;

// Rounded to two decimals, ties to even.
double round2(double value) {
    // 1/8 becomes 12.5, which goes to the even 12 and gives 0.12. A result n/100 is the same
    // double as the literal written with two decimals, so the inclusive limits in closingLines()
    // can be met exactly.
    return std::nearbyint(value * 100.0) / 100.0;
}

// Goes down for negative values too, where a plain cast would go towards zero: -0.5 gives -1. The
// value must fit an int.
int floorToInt(double value) {
    return static_cast<int>(std::floor(value));
}

// Mark of a rising or falling direction, bounded to 1..100.
int directionMark(double value) {
    // Just above 1.5 degrees the formula gives about 0.005, which floors to 0 and is raised to 1.
    // 3 degrees give 42.86, so 42, and 6 degrees give 128.57, so 100.
    return std::clamp(floorToInt(value), 1, 100);
}

// Collects the report line by line. text() and marked() take UTF-8 and convert it; raw() takes a
// line that is already Windows-1252, and passing such a line to the other two would convert it
// twice.
class Writer {
  public:
    void text(std::string_view utf8) { lines_.push_back(toCp1252(utf8)); }
    void blank() { lines_.push_back(" "); }
    void marked(std::string_view utf8, int mark) {
        // Converted before the dots are added: markedLine() counts bytes, and "é" is two bytes in
        // UTF-8 but one in Windows-1252, so the other order would shift the mark column.
        lines_.push_back(markedLine(toCp1252(utf8), mark));
    }
    void raw(std::string line) { lines_.push_back(std::move(line)); }
    ReportLines take() { return std::move(lines_); }

  private:
    ReportLines lines_;
};

// Remarks on a side margin of `percent` of the picture's width; 5 % or less gives two. The
// percentage is raised to 1 before the marks of narrow margins, so they never pass 95 and 80.
void sideMargin(Writer& writer, const SideMarginTexts& texts, int percent) {
    // At 3 % the narrow mark is 85 and the very narrow one 40. The marks reach 0 at 20 % and at 5
    // %. The raised percentage is also the one used by the very narrow test below.
    if (percent <= 20) {
        percent = std::max(percent, 1);
        writer.marked(texts.narrow, 100 - 5 * percent);
    }
    if (percent <= 5) writer.marked(texts.veryNarrow, 100 - 20 * percent);
    // Starts at 1 for 21 % (1.25 rounded down) and reaches 100 at 100 %.
    if (percent > 20) writer.marked(texts.wide, floorToInt(1.25 * percent - 25));
}

void marginRemarks(Writer& writer, const ReportLiterals& literals, const AnalysisState& state,
                   const VariableState& variables, const Manuscript& manuscript) {
    const int width = manuscript.raster.width();
    sideMargin(writer, literals.left, marginPercentage(state.firstInkColumn, width));
    // The right margin is what remains of the width beyond the last ink column, so both sides are
    // measured against the same width.
    sideMargin(writer, literals.right, marginPercentage(width - state.lastInkColumn, width));

    int topPercent = marginPercentage(state.firstInkRow, manuscript.raster.height());
    // 10 % gives a mark of 60. From 26 to 32 % neither branch applies and the top margin gets no
    // line.
    if (topPercent <= 25) {
        topPercent = std::max(topPercent, 1);
        writer.marked(literals.topNarrow, 100 - 4 * topPercent);
    } else if (topPercent >= 33) {
        writer.marked(literals.topWide, floorToInt(1.5 * topPercent - 50));
    }

    // Shape values above 3 share the last text, which keeps the index inside the four entries.
    writer.text(literals.leftMarginCode[std::min<int>(variables.leftMarginShape, 3)]);
    if (!variables.rightMarginRegular) writer.text(literals.rightIrregular);
}

// Degrees, positive = rising. Exactly +1.5 or -1.5 meets no test: its reserved line stays a
// blank line.
void directionRemark(Writer& writer, const ReportLiterals& literals, double meanDirectionDegrees) {
    const double degrees = meanDirectionDegrees;
    // Each path writes one line and then a blank one, so this part takes two lines whatever the
    // direction.
    if (degrees > -1.5 && degrees < 1.5) {
        writer.text(literals.steady);
    } else if (degrees > 1.5) {
        writer.marked(literals.rising, directionMark(28.57 * degrees - 42.85));
    } else if (degrees < -1.5) {
        writer.marked(literals.falling, directionMark(-28.57 * degrees - 42.85));
    } else {
        writer.blank();
    }
    writer.blank();
}

// The closing assessment from the class percentages of all twenty variables.
void closingLines(Writer& writer, const ReportLiterals& literals, const VariableTable& table) {
    int centre = 0, low = 0, high = 0;  // sums of percentages, at most 20 x 300
    // Runs over the whole table, so variables 7 and 13 count here although no profile prints them.
    // Class 4 is the centre, 1 to 3 the low side and 5 to 7 the high side.
    for (int variable = 1; variable <= kVariables; ++variable) {
        const auto& byClass = table.byClass[variable];
        centre += byClass[4];
        low += byClass[1] + byClass[2] + byClass[3];
        high += byClass[5] + byClass[6] + byClass[7];
    }
    // Centre 500 against 1500 for the two sides gives 0.33 + 0.2, so 0.53. When both sides are
    // zero the division is skipped and the ratio is 0.0.
    const double ratio =
        low + high != 0 ? round2(static_cast<double>(centre) / (low + high) + 0.2) : 0.0;
    // Equal sides give 0.2, not 0. Zero is reached when high exceeds low by 360, for example 300
    // against 660.
    const double balance = round2(static_cast<double>(low - high) / 1800 + 0.2);

    if (ratio >= 0.45) {
        writer.text(literals.above);
        writer.text(literals.autonomy);
    } else {
        writer.text(literals.below);
    }
    // These limits are independent of the 0.45 test: 0.25 prints the "below" text and then one of
    // these two, while 0.30 prints the "below" text alone.
    if (ratio >= 0.23 && ratio <= 0.27)
        writer.text(balance >= 0 ? literals.rigid : literals.fluctuating);
    if (ratio < 0.23) writer.text(literals.weakEfficiency);
    if (std::fabs(balance) <= 0.02) {
        writer.text(literals.automatisms);
        writer.text(literals.balanced);
    } else if (balance > 0.02) {
        writer.text(literals.principles);
    } else if (balance < -0.02) {
        writer.text(literals.littleWeight);
    }
}

ReportLines build(const ReportLiterals& literals, const AnalysisResult& run,
                  const Manuscript& manuscript) {
    const AnalysisState& state = run.state;
    const VariableState& variables = run.variables;
    Writer writer;
    const std::string& name = manuscript.name;
    // The name is already Windows-1252, so only the texts around it are converted. "page.1.tif"
    // becomes "page"; without a dot find() returns npos and the whole name is kept.
    writer.raw(toCp1252(literals.titlePrefix) + name.substr(0, name.find('.')) +
               toCp1252(literals.titleSuffix));
    writer.blank();

    const AnalysisOptions& options = run.options;
    // The heading is shared by the margin and direction remarks, so it is printed when at least
    // one of them is wanted.
    if (options.interpretMargins || options.interpretDirection) {
        writer.text(literals.generalities);
        writer.blank();
    }
    if (options.interpretMargins) marginRemarks(writer, literals, state, variables, manuscript);
    if (options.interpretDirection) directionRemark(writer, literals, state.meanDirectionDegrees);

    // The texts live in a static object, so this reference stays valid for the whole build.
    const TraitTable& traits = traitTexts().*literals.traits;
    for (size_t profile = 0; profile < kProfiles.size(); ++profile) {
        if (profile > 0) writer.blank();
        writer.text(literals.headings[profile]);
        writer.blank();
        for (int variable : kProfiles[profile]) {
            // Zero only pads the rows of four variables; it is not a row to print.
            if (variable == 0) continue;
            for (int c = 1; c <= kClasses; ++c)
                writer.raw(markedLine(traits[variable][c], variables.table.byClass[variable][c]));
        }
    }
    writer.blank();
    writer.text(literals.headings[4]);
    writer.blank();
    closingLines(writer, literals, variables.table);
    return writer.take();
}

}  // namespace

// Each variable listed here also needs its texts in kVariablesWithTexts in trait_texts.cpp,
// otherwise its lines come out with empty labels.
const std::array<std::array<int, 5>, 4> kProfileVariables = {{
    {1, 2, 3, 4, 5},
    {6, 8, 9, 10, 0},
    {11, 12, 14, 15, 0},
    {16, 17, 18, 19, 20},
}};

// Takes the first four of the five headings; the last one belongs to the closing assessment. They
// come from the table build() prints from, so they compare equal to MarkedItem::section.
std::array<std::string, 4> profileHeadings(bool french) {
    const auto& headings = (french ? kFrench : kEnglish).headings;
    std::array<std::string, 4> texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = toCp1252(headings[i]);
    return texts;
}

namespace {

// The label of a marked line without its dots, or nothing.
std::optional<SectionLine> markedLineOf(const std::string& line) {
    // Index 57 is column 58, the last dot, and index 59 is column 60, the first digit. The size
    // test comes first so that shorter lines are not read past their end.
    const bool marked = line.size() > 59 && line[57] == '.' && line[58] == ' ' && line[59] >= '0' &&
                        line[59] <= '9';
    if (!marked) return std::nullopt;
    // Removes the dots and the space before them. A label that itself ended in a dot would lose it
    // here.
    std::string label = line.substr(0, 58);
    while (!label.empty() && (label.back() == '.' || label.back() == ' ')) label.pop_back();
    return SectionLine{label, std::atoi(line.c_str() + 59)};
}

// Only a to z count as lower case, not accented letters. Headings are told from remarks by this
// alone, so a new heading must contain none of those letters and a new remark at least one.
bool isHeading(const std::string& line) {
    return line.find_first_not_of(' ') != std::string::npos &&
           std::none_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

// Walks down the lines, remembering the latest heading. Plain remarks are passed over, and marked
// lines above the first heading get an empty section.
std::vector<MarkedItem> markedItems(const ReportLines& lines) {
    std::vector<MarkedItem> items;
    std::string section;
    // Index 0 is the title line.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (const auto marked = markedLineOf(lines[i])) {
            items.push_back({section, marked->text, marked->mark});
            continue;
        }
        if (isHeading(lines[i])) section = lines[i];
    }
    return items;
}

// Unlike markedItems(), this keeps remarks, with mark -1, and also headings that have no lines
// under them.
std::vector<ReportSection> reportSections(const ReportLines& lines) {
    std::vector<ReportSection> sections;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (const auto marked = markedLineOf(line)) {
            // Lines before the first heading go into a section without a heading; back() on an
            // empty vector would be undefined.
            if (sections.empty()) sections.emplace_back();
            sections.back().lines.push_back(*marked);
        } else if (isHeading(line)) {
            sections.push_back({line, {}});
        } else if (line.find_first_not_of(' ') != std::string::npos) {
            if (sections.empty()) sections.emplace_back();
            sections.back().lines.push_back({line, -1});
        }
    }
    return sections;
}

// For "Tension" and 40: 7 letters, a space, 50 dots, a space, "40" and 9 spaces. markedLineOf()
// reads this layout back, so the two must change together. A label may have at most 56 characters:
// with 57 no dot is left at column 58, and longer ones push the mark to the right.
std::string markedLine(const std::string& label, int mark) {
    constexpr size_t kMarkColumn = 60, kWidth = 70;  // columns counted from 1
    std::string line = label;
    line += ' ';
    if (line.size() < kMarkColumn - 2) line.append(kMarkColumn - 2 - line.size(), '.');
    line += ' ';
    line += std::to_string(mark);
    if (line.size() < kWidth) line.append(kWidth - line.size(), ' ');
    return line;
}

// Both parameters are double, so pixel counts passed as int are not divided as integers. The
// denominator must not be zero. The final cast truncates: 0.29 times 100 falls just below 29 in
// binary and gives 28.
int marginPercentage(double numerator, double denominator) {
    return static_cast<int>(round2(numerator / denominator) * 100.0);
}

// Both languages go through build(), so they differ in their texts but not in the tests or marks.
ReportLines buildReport(bool french, const AnalysisResult& run, const Manuscript& manuscript) {
    return build(french ? kFrench : kEnglish, run, manuscript);
}

}  // namespace scriptal
