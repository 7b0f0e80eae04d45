// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_builder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/cp1252.h"
#include "report/trait_texts.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

// The three remarks on one side margin: narrow (p <= 20), very narrow (p <= 5), wide (p > 20).
struct SideMarginTexts {
    // The braces of the literals fill these by position. A margin of 5 % or less gets both the
    // narrow and the very narrow remark, so the two must be able to stand one after the other.
    std::string_view narrow, veryNarrow, wide;
};

// Everything in which the French and the English report differ. UTF-8; converted when written.
struct ReportLiterals {
    // The manuscript's name goes between the two with nothing added, so the spaces at the prefix's
    // end and the suffix's start belong to the literals.
    std::string_view titlePrefix, titleSuffix;
    std::string_view generalities;
    SideMarginTexts left, right;
    // A top margin from 26 % to 32 % gets neither remark.
    std::string_view topNarrow, topWide;
    std::array<std::string_view, 4> leftMarginCode;  // by leftMarginShape
    std::string_view rightIrregular;
    std::string_view steady, rising, falling;
    // Entry i becomes heading i + 1 in partHeadings, whose entry 0 is the generalities;
    // profileHeadings reads the first four alone.
    std::array<std::string_view, 5> headings;  // four profiles, then the operational capacity
    std::string_view above, autonomy, below;
    std::string_view rigid, fluctuating, weakEfficiency;
    std::string_view automatisms, balanced, principles, littleWeight;
};

// Filled by position: most members are plain string views, so two lines swapped here would still
// compile and give remarks the wrong words. The order must be that of ReportLiterals.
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
};

// The same order as kFrench. PartWriter::add applies one pick to both objects, so a member has to
// hold the same remark in each language.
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
};

// The variables of the four profiles, 0 closing a shorter row; 7 and 13 are never shown.
const auto& kProfiles = kProfileVariables;

// Rounded to two decimals, ties to even.
double round2(double value) {
    // std::nearbyint follows the current rounding mode, which is ties to even unless changed:
    // 0.125 becomes 12.5, then 12, and gives 0.12. Dividing a whole number by 100 gives the same
    // double as the written literal, so closingLines can compare its results with 0.23 or 0.45
    // exactly.
    return std::nearbyint(value * 100.0) / 100.0;
}

int floorToInt(double value) {
    // The floor goes down for negative values too, where a bare cast would cut towards zero: -0.5
    // gives -1, not 0.
    return static_cast<int>(std::floor(value));
}

// Mark of a rising or falling direction, bounded to 1..100.
int directionMark(double value) {
    // Just past the threshold the formula can floor to 0, and steep lines pass 100: 1.51 degrees
    // gives 0.29, raised to 1, and 6 degrees gives 128, cut to 100.
    return std::clamp(floorToInt(value), 1, 100);
}

// The items of one part, each with its words taken from both languages' literals.
class PartWriter {
  public:
    explicit PartWriter(ReportPart& part) : part_(part) {}
    template <class Pick>
    void add(std::string_view name, Pick pick, std::optional<int> mark, ItemOrigin origin) {
        // The pick is called once for each language, so the item carries both texts and the
        // language can be chosen when the report is written. The name is joined to the part's key
        // by appendKey.
        ReportItem& item = part_.items.emplace_back();
        item.partKey = part_.key;
        item.name = name;
        item.ownFrench = toCp1252(pick(kFrench));
        item.ownEnglish = toCp1252(pick(kEnglish));
        item.mark = mark;
        item.origin = origin;
    }

  private:
    // A reference into the report's vector of parts, which a reallocation would leave dangling.
    // buildReportModel makes the writer once its part is in the vector and has finished with it
    // before adding another.
    ReportPart& part_;
};

// The six parts' headings, Windows-1252, converted once.
struct PartHeadings {
    std::array<std::string, 6> french, english;  // general, four profiles, potentiality
};

// Built at the first call and kept until the program ends. The parts hold pointers to these
// strings, so they must neither move nor change.
const PartHeadings& partHeadings() {
    static const PartHeadings headings = [] {
        PartHeadings h;
        for (const auto& [literals, texts] :
             {std::pair{&kFrench, &h.french}, std::pair{&kEnglish, &h.english}}) {
            (*texts)[0] = toCp1252(literals->generalities);
            for (size_t i = 0; i < 5; ++i) (*texts)[i + 1] = toCp1252(literals->headings[i]);
        }
        return h;
    }();
    return headings;
}

// The index is that of PartHeadings: 0 for the generalities, 1 to 4 for the profiles, 5 for the
// potentiality. Only pointers to the static headings are stored, which stay valid when the part is
// moved or copied.
ReportPart part(std::string_view key, size_t heading) {
    ReportPart p;
    p.key = key;
    p.french = &partHeadings().french[heading];
    p.english = &partHeadings().english[heading];
    return p;
}

// Remarks on a side margin of `percent` of the picture's width; 5 % or less gives two. The
// percentage is raised to 1 before the marks of narrow margins, so they never pass 95 and 80.
// The names of one side margin's three remarks.
struct SideMarginNames {
    std::string_view narrow, veryNarrow, wide;
};

template <class Side>
void sideMargin(PartWriter& writer, const SideMarginNames& names, ItemSource source, Side side,
                int percent) {
    // Taken before the percentage is raised to 1: a margin of 0 % keeps 0 as its origin while its
    // marks, 95 and 80, are worked out from 1.
    const ItemOrigin origin{source, 0, 0, static_cast<double>(percent), 0};
    // The narrower the margin, the higher the mark: 3 % gives 85 here and 40 in the very narrow
    // remark below, and 20 % gives 0.
    if (percent <= 20) {
        percent = std::max(percent, 1);
        writer.add(
            names.narrow, [&](const ReportLiterals& l) { return side(l).narrow; },
            100 - 5 * percent, origin);
    }
    if (percent <= 5)
        writer.add(
            names.veryNarrow, [&](const ReportLiterals& l) { return side(l).veryNarrow; },
            100 - 20 * percent, origin);
    // Starts where the narrow remark ends, so a margin is either narrow or wide. The mark grows
    // from 1 at 21 % (1.25 floored) to 100 at 100 %.
    if (percent > 20)
        writer.add(
            names.wide, [&](const ReportLiterals& l) { return side(l).wide; },
            floorToInt(1.25 * percent - 25), origin);
}

// The names of the left margin's four shapes, by leftMarginShape, and of the side margins'
// remarks.
constexpr std::array<std::string_view, 4> kLeftMarginShapeNames = {
    "left_margin_shape.rational", "left_margin_shape.fancy", "left_margin_shape.impatient",
    "left_margin_shape.suspicious"};
// These names end up in the items' keys, and markableItemKeys reads the same constants, which
// keeps its list in step with the items made here.
constexpr SideMarginNames kLeftMarginNames = {"left_margin.narrow", "left_margin.very_narrow",
                                              "left_margin.wide"};
constexpr SideMarginNames kRightMarginNames = {"right_margin.narrow", "right_margin.very_narrow",
                                               "right_margin.wide"};

void marginRemarks(PartWriter& writer, const AnalysisState& state, const VariableState& variables,
                   const Manuscript& manuscript) {
    const int width = manuscript.raster.width();
    sideMargin(
        writer, kLeftMarginNames, ItemSource::LeftMargin,
        [](const ReportLiterals& l) -> const SideMarginTexts& { return l.left; },
        marginPercentage(state.firstInkColumn, width));
    // The distance from the last ink column to the picture's right edge. With a width of 1000 and
    // the last ink at 870, the margin is 13 % and its narrow remark gets the mark 35.
    sideMargin(
        writer, kRightMarginNames, ItemSource::RightMargin,
        [](const ReportLiterals& l) -> const SideMarginTexts& { return l.right; },
        marginPercentage(width - state.lastInkColumn, width));

    int topPercent = marginPercentage(state.firstInkRow, manuscript.raster.height());
    // As for the side margins, the origin keeps the percentage before it is raised to 1.
    const ItemOrigin top{ItemSource::TopMargin, 0, 0, static_cast<double>(topPercent), 0};
    // A top margin of 10 % gives 60 and one of 25 % gives 0; an empty margin counts as 1 % and
    // gives 96.
    if (topPercent <= 25) {
        topPercent = std::max(topPercent, 1);
        writer.add(
            "top_margin.narrow", [](const ReportLiterals& l) { return l.topNarrow; },
            100 - 4 * topPercent, top);
    } else if (topPercent >= 33) {
        // At 40 % the mark is 10. At 33 % the formula gives -0.5, which floors to -1.
        writer.add(
            "top_margin.wide", [](const ReportLiterals& l) { return l.topWide; },
            floorToInt(1.5 * topPercent - 50), top);
    }

    // Names and words both have four entries; a higher shape code would read past their end, so it
    // falls back on the last one.
    const int shape = std::min<int>(variables.leftMarginShape, 3);
    writer.add(kLeftMarginShapeNames[static_cast<size_t>(shape)],
               [&](const ReportLiterals& l) { return l.leftMarginCode[shape]; }, std::nullopt,
               {ItemSource::LeftMarginShape, 0, 0, static_cast<double>(shape), 0});
    // An even right margin is passed over in silence; this remark has no opposite.
    if (!variables.rightMarginRegular)
        writer.add("right_margin_shape.irregular",
                   [](const ReportLiterals& l) { return l.rightIrregular; }, std::nullopt,
                   {ItemSource::RightMarginShape, 0, 0, 0, 0});
}

// Degrees, positive = rising. Exactly +1.5 or -1.5 meets no test and gives no item.
void directionRemark(PartWriter& writer, double meanDirectionDegrees) {
    const double degrees = meanDirectionDegrees;
    const ItemOrigin origin{ItemSource::Direction, 0, 0, degrees, 0};
    // A steady direction is a remark without a mark: there is no degree of steadiness to grade.
    if (degrees > -1.5 && degrees < 1.5) {
        writer.add(
            "direction.steady", [](const ReportLiterals& l) { return l.steady; }, std::nullopt,
            origin);
    } else if (degrees > 1.5) {
        // The mark climbs from about 0 at 1.5 degrees to about 100 at 5; 3 degrees gives 42.86,
        // floored to 42. The falling branch mirrors it, so -3 degrees gives 42 as well.
        writer.add(
            "direction.rising", [](const ReportLiterals& l) { return l.rising; },
            directionMark(28.57 * degrees - 42.85), origin);
    } else if (degrees < -1.5) {
        writer.add(
            "direction.falling", [](const ReportLiterals& l) { return l.falling; },
            directionMark(-28.57 * degrees - 42.85), origin);
    }
}

// The closing assessment from the class percentages of all twenty variables.
void closingLines(PartWriter& writer, const VariableTable& table) {
    int centre = 0, low = 0, high = 0;  // sums of percentages, at most 20 x 300
    for (int variable = 1; variable <= kVariables; ++variable) {
        // Classes count from 1 here, so entry 0 of the row is not read.
        const auto& byClass = table.byClass[variable];
        centre += byClass[4];
        low += byClass[1] + byClass[2] + byClass[3];
        high += byClass[5] + byClass[6] + byClass[7];
    }
    // Without any measurement outside class 4 the division is skipped and the ratio is 0, which
    // leads to the below-par and weak-efficiency remarks. Otherwise it is at least 0.2. Sums of
    // 800 centre, 600 low and 600 high give 0.67 + 0.2, so 0.87.
    const double ratio =
        low + high != 0 ? round2(static_cast<double>(centre) / (low + high) + 0.2) : 0.0;
    // The cast keeps the division from being a whole-number one. Equal low and high sums give 0.2,
    // not 0; the balance is 0 when the high sum leads by 360, as with 500 low and 860 high.
    const double balance = round2(static_cast<double>(low - high) / 1800 + 0.2);
    const ItemOrigin origin{ItemSource::Potentiality, 0, 0, ratio, balance};
    // Takes a pointer to a member, so one argument names the words in both languages. All closing
    // remarks share one origin with both figures, whichever of the two chose them.
    const auto remark = [&](std::string_view name, std::string_view ReportLiterals::*words) {
        writer.add(
            name, [&](const ReportLiterals& l) { return l.*words; }, std::nullopt, origin);
    };

    if (ratio >= 0.45) {
        remark("above_par", &ReportLiterals::above);
        remark("autonomy", &ReportLiterals::autonomy);
    } else {
        remark("below_par", &ReportLiterals::below);
    }
    // Both ends belong to the band. A ratio from 0.28 to 0.44 gets no remark beyond below par.
    if (ratio >= 0.23 && ratio <= 0.27)
        balance >= 0 ? remark("rigid", &ReportLiterals::rigid)
                     : remark("fluctuating", &ReportLiterals::fluctuating);
    if (ratio < 0.23) remark("weak_efficiency", &ReportLiterals::weakEfficiency);
    // The three branches cover every balance, with 0.02 and -0.02 falling in the first, so the
    // closing part always ends with a remark on it.
    if (std::fabs(balance) <= 0.02) {
        remark("automatisms", &ReportLiterals::automatisms);
        remark("balanced", &ReportLiterals::balanced);
    } else if (balance > 0.02) {
        remark("principles", &ReportLiterals::principles);
    } else if (balance < -0.02) {
        remark("little_weight", &ReportLiterals::littleWeight);
    }
}

// In the order of kProfileVariables' rows and of headings 1 to 4: the same index reads all three.
constexpr std::array<const char*, 4> kProfileKeys = {"pulsional", "rational", "ego", "social"};

}  // namespace

// The order of rows and entries is the order of the report. The loops over it skip a 0, which only
// pads a row to five.
const std::array<std::array<int, 5>, 4> kProfileVariables = {{
    {kStrokeThickness, kStrokeEvenness, kUndersideRise, kStrokeCloseness, kUndersideAngle},
    {kLetterIntricacy, kSegmentWidth, kWordGaps, kForcedBreaks, 0},
    {kMedianZoneHeight, kMedianZonePosition, kLowerEdgeSinuosity, kLineSpacing, 0},
    {kLetterLength, kLetterEyeShape, kSlant, kSlantRegularity, kWordSpacing},
}};

std::string ReportItem::key() const {
    std::string key;
    appendKey(key);
    return key;
}

// Appends without clearing, so a caller can put text before the key or reuse a buffer. A named
// remark gives the part's key and its name; a trait, whose name is empty, gives the part's key,
// the variable's key and the class.
void ReportItem::appendKey(std::string& to) const {
    to += partKey;
    to += '.';
    if (!name.empty()) {
        to += name;
        return;
    }
    to += variableName(origin.variable).key;
    to += '.';
    // Writes a single digit, which holds as long as classes stay below 10.
    to += static_cast<char>('0' + origin.variableClass);
}

// Lists the keys of items that can carry a mark, whatever a given run produces. The margin shapes,
// the steady direction and the closing remarks are left out because they are added without one.
// The strings must match what appendKey builds, since they are put together here separately.
const std::vector<std::string>& markableItemKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        const std::string general = std::string(kGeneralKey) + ".";
        for (const SideMarginNames& side : {kLeftMarginNames, kRightMarginNames})
            for (const std::string_view name : {side.narrow, side.veryNarrow, side.wide})
                all.push_back(general + std::string(name));
        for (const char* name :
             {"top_margin.narrow", "top_margin.wide", "direction.rising", "direction.falling"})
            all.push_back(general + name);
        // The class loop's condition also tests the variable, so a padding 0 adds no key.
        for (size_t profile = 0; profile < kProfiles.size(); ++profile)
            for (int variable : kProfiles[profile])
                for (int c = 1; variable != 0 && c <= kClasses; ++c)
                    all.push_back(std::string(kProfileKeys[profile]) + "." +
                                  variableName(variable).key + "." + std::to_string(c));
        return all;
    }();
    return keys;
}

ReportModel buildReportModel(const AnalysisResult& run, const Manuscript& manuscript) {
    const AnalysisState& state = run.state;
    const VariableState& variables = run.variables;
    ReportModel report;
    const std::string& name = manuscript.name;
    // Cut at the first dot: "page.2.png" gives "page". Without a dot, find returns npos and the
    // whole name is kept.
    const std::string stem = name.substr(0, name.find('.'));
    report.french = toCp1252(kFrench.titlePrefix) + stem + toCp1252(kFrench.titleSuffix);
    report.english = toCp1252(kEnglish.titlePrefix) + stem + toCp1252(kEnglish.titleSuffix);

    const AnalysisOptions& options = run.options;
    // Kept in the model because the layout in reportLinesOf depends on the direction option, and
    // the run is not at hand there.
    report.marginsInterpreted = options.interpretMargins;
    report.directionInterpreted = options.interpretDirection;
    report.parts.reserve(6);
    // With both options off the report starts with the first profile. The direction remark is
    // added after the margins, an order reportLinesOf relies on.
    if (options.interpretMargins || options.interpretDirection) {
        report.parts.push_back(part(kGeneralKey, 0));
        PartWriter writer(report.parts.back());
        if (options.interpretMargins) marginRemarks(writer, state, variables, manuscript);
        if (options.interpretDirection) directionRemark(writer, state.meanDirectionDegrees);
    }

    const TraitTexts& traits = traitTexts();
    for (size_t profile = 0; profile < kProfiles.size(); ++profile) {
        ReportPart& traitsPart =
            report.parts.emplace_back(part(kProfileKeys[profile], profile + 1));
        traitsPart.items.reserve(5 * kClasses);
        for (int variable : kProfiles[profile]) {
            // Every shown variable gets an item for each class, even one with a mark of 0. The
            // texts are pointers into traitTexts() and not copies, so the model needs those tables
            // to stay alive.
            if (variable == 0) continue;
            for (int c = 1; c <= kClasses; ++c) {
                ReportItem& item = traitsPart.items.emplace_back();
                item.partKey = traitsPart.key;
                item.traitFrench = &traits.frenchTraits[variable][c];
                item.traitEnglish = &traits.englishTraits[variable][c];
                item.mark = variables.table.byClass[variable][c];
                item.origin = {ItemSource::VariableClass, variable, c, 0, 0};
            }
        }
    }
    report.parts.push_back(part(kPotentialityKey, 5));
    PartWriter closing(report.parts.back());
    closingLines(closing, variables.table);
    return report;
}

std::vector<std::string> reportLinesOf(const ReportModel& report, bool french) {
    ReportLines lines;
    lines.reserve(160);
    const std::string blank = " ";
    const auto itemLine = [&](const ReportItem& item) {
        // Not one conditional expression: its type, const std::string, would copy the marked line.
        if (item.mark)
            lines.push_back(markedLine(item.text(french), *item.mark));
        else
            lines.push_back(item.text(french));
    };
    lines.push_back(french ? report.french : report.english);
    lines.push_back(blank);
    for (size_t i = 0; i < report.parts.size(); ++i) {
        const ReportPart& p = report.parts[i];
        // The title's blank line, or the one closing the generalities when the direction is
        // interpreted, already stands before the first profile.
        const bool general = p.key == kGeneralKey;
        // A blank line before each part but the first profile and the closing one's own.
        if (!general && i > 0 && report.parts[i - 1].key != kGeneralKey) lines.push_back(blank);
        lines.push_back(p.heading(french));
        lines.push_back(blank);
        for (const ReportItem& item : p.items) itemLine(item);
        if (general && report.directionInterpreted) {
            // The direction remark, when there is one, is the part's last item, so looking at the
            // last is enough. A mean of exactly 1.5 or -1.5 degrees gives none.
            const bool said =
                !p.items.empty() && p.items.back().origin.source == ItemSource::Direction;
            if (!said) lines.push_back(blank);  // the direction's line, kept when it says nothing
            lines.push_back(blank);
        }
    }
    return lines;
}

std::vector<ReportSection> reportSections(const ReportModel& report, bool french) {
    std::vector<ReportSection> sections;
    for (const ReportPart& p : report.parts) {
        ReportSection& section = sections.emplace_back();
        section.heading = p.heading(french);
        // The designed reports show a mark below 0 (a wide top margin of 33 %) as a remark.
        for (const ReportItem& item : p.items)
            section.lines.push_back({item.text(french), std::max(item.mark.value_or(-1), -1)});
    }
    return sections;
}

std::array<std::string, 4> profileHeadings(bool french) {
    const auto& headings = (french ? kFrench : kEnglish).headings;
    std::array<std::string, 4> texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = toCp1252(headings[i]);
    return texts;
}

// Pads with dots so that the marks line up: a label of 20 characters gets a space, 37 dots and a
// space, and its mark starts in column 60. A label of 58 or more gets no dots and pushes the mark
// right. Sizes are counted in bytes, so the label has to be in a one-byte encoding such as
// Windows-1252.
std::string markedLine(const std::string& label, int mark) {
    constexpr size_t kMarkColumn = 60, kWidth = 70;  // columns counted from 1
    // An int takes at most 11 characters with its sign; std::to_chars writes no closing zero,
    // hence the length kept beside it.
    char digits[12];
    const size_t markLength =
        static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, mark).ptr - digits);
    const size_t dotted = std::max(label.size() + 1, kMarkColumn - 2);
    const size_t marked = dotted + 1 + markLength;
    // One allocation of the whole line: the lines are the report's most part.
    std::string line;
    line.reserve(std::max(marked, kWidth));
    // The dots' count cannot wrap below zero, as the dotted width is at least the label's size
    // plus 1.
    line.append(label).append(1, ' ').append(dotted - label.size() - 1, '.').append(1, ' ');
    line.append(digits, markLength);
    if (marked < kWidth) line.append(kWidth - marked, ' ');
    return line;
}

int marginPercentage(double numerator, double denominator) {
    // The parameters are doubles, so pixel counts are not divided as whole numbers: 130 of 1000
    // gives 0.13, then 13. The denominator must not be 0, since the cast needs a finite value.
    return static_cast<int>(round2(numerator / denominator) * 100.0);
}

ReportLines buildReport(bool french, const AnalysisResult& run, const Manuscript& manuscript) {
    // The model holds both languages, so a caller that wants both can build it once and call
    // reportLinesOf twice.
    return reportLinesOf(buildReportModel(run, manuscript), french);
}

}  // namespace scriptal
