#include "report/report_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/cp1252.h"
#include "report/trait_texts.h"

namespace scriptal {
namespace {

using TraitTable = std::array<std::array<std::string, 8>, 21>;

// The three remarks on one side margin: narrow (p <= 20), very narrow (p <= 5), wide (p > 20).
struct SideMarginTexts {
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

// The variables of the four profiles; 7 and 13 are never shown.
constexpr std::array<std::array<int, 5>, 4> kProfiles = {{
    {1, 2, 3, 4, 5},
    {6, 8, 9, 10, 0},
    {11, 12, 14, 15, 0},
    {16, 17, 18, 19, 20},
}};

// ROUND(x, 2), ties to even.
double round2(double x) {
    return std::nearbyint(x * 100.0) / 100.0;
}

int floorToInt(double x) {
    return static_cast<int>(std::floor(x));
}

// Mark of a rising or falling direction, bounded to 1..100.
int directionMark(double x) {
    return std::clamp(floorToInt(x), 1, 100);
}

class Writer {
  public:
    void text(std::string_view utf8) { lines_.push_back(toCp1252(utf8)); }
    void blank() { lines_.push_back(" "); }
    void marked(std::string_view utf8, int mark) {
        lines_.push_back(markedLine(toCp1252(utf8), mark));
    }
    void raw(std::string line) { lines_.push_back(std::move(line)); }
    ReportLines take() { return std::move(lines_); }

  private:
    ReportLines lines_;
};

// Remarks on a side margin of p percent of the picture's width; a p of 5 or less gives two.
// p is raised to 1 before the marks of narrow margins, so they never pass 95 and 80.
void sideMargin(Writer& writer, const SideMarginTexts& texts, int percent) {
    if (percent <= 20) {
        percent = std::max(percent, 1);
        writer.marked(texts.narrow, 100 - 5 * percent);
    }
    if (percent <= 5) writer.marked(texts.veryNarrow, 100 - 20 * percent);
    if (percent > 20) writer.marked(texts.wide, floorToInt(1.25 * percent - 25));
}

void marginRemarks(Writer& writer, const ReportLiterals& lit, const AnalysisState& state,
                   const VariableState& vars, const Manuscript& manuscript) {
    const int width = manuscript.raster.width();
    sideMargin(writer, lit.left, marginPercentage(state.firstInkColumn, width));
    sideMargin(writer, lit.right, marginPercentage(width - state.lastInkColumn, width));

    int p = marginPercentage(state.firstInkRow, manuscript.raster.height());
    if (p <= 25) {
        p = std::max(p, 1);
        writer.marked(lit.topNarrow, 100 - 4 * p);
    } else if (p >= 33) {
        writer.marked(lit.topWide, floorToInt(1.5 * p - 50));
    }

    writer.text(
        lit.leftMarginCode[std::min<int>(vars.leftMarginShape, 3)]);  // leftMarginShape is 0..3
    if (!vars.rightMarginRegular) writer.text(lit.rightIrregular);
}

// `degrees`: mean line direction, positive = rising. Exactly +1.5 or -1.5 meets no test:
// its reserved line stays a blank line.
void directionRemark(Writer& writer, const ReportLiterals& lit, double degrees) {
    if (degrees > -1.5 && degrees < 1.5) {
        writer.text(lit.steady);
    } else if (degrees > 1.5) {
        writer.marked(lit.rising, directionMark(28.57 * degrees - 42.85));
    } else if (degrees < -1.5) {
        writer.marked(lit.falling, directionMark(-28.57 * degrees - 42.85));
    } else {
        writer.blank();
    }
    writer.blank();
}

// The closing assessment from the class percentages of all twenty variables.
void closingLines(Writer& writer, const ReportLiterals& lit, const VariableTable& table) {
    int centre = 0, low = 0, high = 0;  // sums of percentages, at most 20 x 300
    for (int v = 1; v <= kVariables; ++v) {
        centre += table.byClass[v][4];
        low += table.byClass[v][1] + table.byClass[v][2] + table.byClass[v][3];
        high += table.byClass[v][5] + table.byClass[v][6] + table.byClass[v][7];
    }
    const double ratio =
        low + high != 0 ? round2(static_cast<double>(centre) / (low + high) + 0.2) : 0.0;
    const double balance = round2(static_cast<double>(low - high) / 1800 + 0.2);

    if (ratio >= 0.45) {
        writer.text(lit.above);
        writer.text(lit.autonomy);
    } else {
        writer.text(lit.below);
    }
    if (ratio >= 0.23 && ratio <= 0.27) writer.text(balance >= 0 ? lit.rigid : lit.fluctuating);
    if (ratio < 0.23) writer.text(lit.weakEfficiency);
    if (std::fabs(balance) <= 0.02) {
        writer.text(lit.automatisms);
        writer.text(lit.balanced);
    } else if (balance > 0.02) {
        writer.text(lit.principles);
    } else if (balance < -0.02) {
        writer.text(lit.littleWeight);
    }
}

ReportLines build(const ReportLiterals& lit, const AnalysisResult& run,
                  const Manuscript& manuscript) {
    const AnalysisState& state = run.state;
    const VariableState& vars = run.variables;
    Writer writer;
    const std::string& name = manuscript.name;
    writer.raw(toCp1252(lit.titlePrefix) + name.substr(0, name.find('.')) +
               toCp1252(lit.titleSuffix));
    writer.blank();

    const AnalysisOptions& o = run.options;
    if (o.interpretMargins || o.interpretDirection) {
        writer.text(lit.generalities);
        writer.blank();
    }
    if (o.interpretMargins) marginRemarks(writer, lit, state, vars, manuscript);
    if (o.interpretDirection) directionRemark(writer, lit, state.meanDirectionDegrees);

    const TraitTable& traits = traitTexts().*lit.traits;
    for (size_t g = 0; g < kProfiles.size(); ++g) {
        if (g > 0) writer.blank();
        writer.text(lit.headings[g]);
        writer.blank();
        for (int var : kProfiles[g]) {
            if (var == 0) continue;
            for (int c = 1; c <= kClasses; ++c)
                writer.raw(markedLine(traits[var][c], vars.table.byClass[var][c]));
        }
    }
    writer.blank();
    writer.text(lit.headings[4]);
    writer.blank();
    closingLines(writer, lit, vars.table);
    return writer.take();
}

}  // namespace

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

int marginPercentage(double numerator, double denominator) {
    return static_cast<int>(round2(numerator / denominator) * 100.0);
}

ReportLines buildFrenchReport(const AnalysisResult& run, const Manuscript& m) {
    return build(kFrench, run, m);
}

ReportLines buildEnglishReport(const AnalysisResult& run, const Manuscript& m) {
    return build(kEnglish, run, m);
}

ReportLines buildReport(bool french, const AnalysisResult& run, const Manuscript& m) {
    return french ? buildFrenchReport(run, m) : buildEnglishReport(run, m);
}

}  // namespace scriptal
