// SPDX-License-Identifier: GPL-3.0-or-later
// The report as a structure, built once from a run: its sections and their items, each with a
// key that does not depend on the language, its words in both languages, its mark and what the
// mark comes from. The text report, the JSON, the CSV and the designed reports are all written
// from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/manuscript.h"
#include "variables/analysis_run.h"

namespace scriptal {

// What an item of the report is drawn from.
enum class ItemSource {
    VariableClass,     // a trait: the class share of one variable
    LeftMargin,        // the left margin's width, % of the picture's width
    RightMargin,       // the right margin's width, % of the picture's width
    TopMargin,         // the top margin's height, % of the picture's height
    LeftMarginShape,   // the left margin's course down the page (leftMarginShape)
    RightMarginShape,  // the right margin's evenness (rightMarginRegular)
    Direction,         // the mean line direction, degrees, positive rising
    Potentiality,      // the closing rule over the class shares of all variables
};

struct ItemOrigin {
    ItemSource source = ItemSource::VariableClass;
    int variable = 0;       // 1..20, of a trait
    int variableClass = 0;  // 1..7, of a trait
    // What the rule read: % of a margin, degrees of the direction, the left margin's shape
    // code, 1 for a regular right margin; for the closing rule the centre ratio (value) and the
    // low-high balance (secondValue), both rounded to 2 decimals.
    double value = 0;
    double secondValue = 0;
};

struct ReportItem {
    std::string_view partKey;  // the key of its part, a constant
    // A remark's name within its part, a constant ("left_margin.narrow"); empty for a trait,
    // which its variable and class name.
    std::string_view name;
    // Windows-1252: a trait's texts in the trait tables (traitTexts()), a remark's its own.
    const std::string* traitFrench = nullptr;
    const std::string* traitEnglish = nullptr;
    std::string ownFrench, ownEnglish;
    // Out of 100 as the text prints it (a wide top margin of 33 % gives -1); none for a remark.
    std::optional<int> mark;
    ItemOrigin origin;

    // ASCII, "part.name", e.g. "ego.median_zone_height.2", "general.top_margin.wide".
    std::string key() const;
    void appendKey(std::string& to) const;
    const std::string& text(bool inFrench) const {
        if (traitFrench) return inFrench ? *traitFrench : *traitEnglish;
        return inFrench ? ownFrench : ownEnglish;
    }
};

struct ReportPart {
    std::string_view key;  // "general", "pulsional", "rational", "ego", "social", "potentiality"
    const std::string* french = nullptr;  // the heading, Windows-1252, a constant
    const std::string* english = nullptr;
    std::vector<ReportItem> items;

    const std::string& heading(bool inFrench) const { return inFrench ? *french : *english; }
};

struct ReportModel {
    std::string french, english;  // the title line, Windows-1252
    // The general remarks' part exists when either option is on; the direction, when
    // interpreted, takes a line of its own even when it says nothing (exactly +-1.5 degrees).
    bool marginsInterpreted = false, directionInterpreted = false;
    std::vector<ReportPart> parts;  // general (when interpreted), 4 profiles, potentiality
};

// The report of a run that ended with one. The manuscript gives the file name (Windows-1252,
// its part before the first "." goes into the title) and the picture's width and height in px.
ReportModel buildReportModel(const AnalysisResult& run, const Manuscript& manuscript);

// The text report's lines in one language, Windows-1252, 144 to 157 lines.
std::vector<std::string> reportLinesOf(const ReportModel& report, bool french);

// The key of every item that may carry a mark, in report order: the general remarks' marks,
// then the four profiles' traits.
const std::vector<std::string>& markableItemKeys();

// The keys of the general remarks' part and of the closing one.
inline constexpr const char* kGeneralKey = "general";
inline constexpr const char* kPotentialityKey = "potentiality";

}  // namespace scriptal
