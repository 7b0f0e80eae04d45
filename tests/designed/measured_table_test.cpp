// SPDX-License-Identifier: GPL-3.0-or-later
// The table of what the variables measured: their values summed up in their units, in both
// languages, the class limits each rule applies, and no table of a run that kept no values.
#include <gtest/gtest.h>

#include <cstring>

#include "designed/measured_table.h"
#include "report/design_texts.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

// Checks the table of measured values from both ends: measuredRows, which turns summed-up values
// and counts into formatted rows, and measuredValues, which sums up the values a run kept. The row
// tests feed the hand-made figures of someValues and someCounts to measuredRows and pick out
// single rows with rowOf; the last test starts from an analysis result instead.
MeasuredValues someValues() {
    MeasuredValues values{};
    // The first three figures are the count, mean and median. Variables not set here keep a count
    // of 0 and stand for those without values.
    values[1] = {4, 0.7425, 0.76, 0.14};
    values[8] = {3, 160.6667, 94, 199.2};
    values[18] = {2, 91.94, 90.5, 15.5};
    return values;
}

std::array<int, kVariables + 1> someCounts() {
    std::array<int, kVariables + 1> n{};
    // Each variable gets its own count, 80 for variable 8, so a row that took another variable's
    // count would show. Place 0 is unused.
    for (int var = 1; var <= kVariables; ++var) n[static_cast<size_t>(var)] = 10 * var;
    return n;
}

// The result refers into rows, so the caller has to keep that vector alive while it uses the row.
const MeasuredRow& rowOf(const std::vector<MeasuredRow>& rows, int variable) {
    for (const MeasuredRow& row : rows)
        if (row.variable == variable) return row;
    // Static, so that the reference returned for a missing row stays valid after the failure has
    // been recorded.
    static const MeasuredRow none;
    ADD_FAILURE() << "no row of variable " << variable;
    return none;
}

TEST(MeasuredTable, GivesEachMeasuredVariableInItsUnit) {
    const struct {
        bool french;
        int variable;
        const char* name;
        const char* mean;
        const char* median;
        const char* unit;
        const char* limits;
    } cases[] = {
        {false, 1, "1 Stroke thickness", "0.74", "0.76", "mm",
         "≤ 0.05 · 0.1 · 0.2 · 0.3 · 0.4 · 0.8"},
        {true, 1, "1 Épaisseur du trait", "0,74", "0,76", "mm",
         "≤ 0,05 · 0,1 · 0,2 · 0,3 · 0,4 · 0,8"},
        {false, 8, "8 Segment width", "160.7", "94", "% of the median-zone height",
         "≤ 10 · 49 · 74 · 100 · 125 · 150"},
        {true, 8, "8 Largeur des segments", "160,7", "94", "% de la hauteur de la zone médiane",
         "≤ 10 · 49 · 74 · 100 · 125 · 150"},
        {false, 18, "18 Slant", "91.9", "90.5", "degrees", "≥ 121 · 106 · 96 · 85 · 60 · 30"},
        {true, 18, "18 Inclinaison", "91,9", "90,5", "degrés", "≥ 121 · 106 · 96 · 85 · 60 · 30"},
        // A variable that kept no value in this run: its unit and limits, no figures.
        {false, 3, "3 Underside rise", "", "",
         "% of the underside trace's horizontal steps (its upward steps)",
         "< 14 · 28 · 42 · 56 · 70 · 84"},
    };
    for (const auto& c : cases) {
        const std::vector<MeasuredRow> rows = measuredRows(someValues(), someCounts(), c.french);
        const MeasuredRow& row = rowOf(rows, c.variable);
        EXPECT_EQ(row.name.toStdString(), c.name);
        // Comes from the counts, not from the number of kept values: variable 1 shows 10 although
        // its values say 4.
        EXPECT_EQ(row.measurements, 10 * c.variable);
        // The decimals depend on the variable: 0.7425 mm becomes 0.74, but 160.6667 % becomes
        // 160.7.
        EXPECT_EQ(row.mean.toStdString(), c.mean) << c.name;
        EXPECT_EQ(row.median.toStdString(), c.median) << c.name;
        EXPECT_EQ(row.unit.toStdString(), c.unit) << c.name;
        EXPECT_EQ(row.limits.toStdString(), c.limits) << c.name;
    }
}

TEST(MeasuredTable, LeavesOutTheUnmeasuredAndSaysWhichRulesReadNoValue) {
    const std::vector<MeasuredRow> rows = measuredRows(someValues(), someCounts(), false);
    EXPECT_EQ(rows.size(), 18u);
    for (const MeasuredRow& row : rows) EXPECT_TRUE(isMeasuredVariable(row.variable));
    // These two are measured and keep their rows, but their rules read no value, so the unit
    // column says so and the figures and limits stay empty.
    for (const int var : {10, 14}) {
        const MeasuredRow& row = rowOf(rows, var);
        EXPECT_EQ(row.unit.toStdString(), "rule without a value");
        EXPECT_TRUE(row.mean.isEmpty());
        EXPECT_TRUE(row.limits.isEmpty());
    }
}

// Every unit that is a percentage of something says of what in French as in English.
TEST(MeasuredTable, FrenchSaysWhatEachPercentageIsOf) {
    // The French texts count from 0 and measuredUnit from 1. Only emptiness is compared, so a text
    // present in one language alone fails.
    for (int var = 1; var <= kVariables; ++var)
        EXPECT_EQ(std::strlen(kMeasuredOfFrench[static_cast<size_t>(var - 1)]) == 0,
                  std::strlen(measuredUnit(var).of) == 0)
            << var;
}

TEST(MeasuredTable, ARunThatKeptNoValuesHasNone) {
    AnalysisResult run;
    EXPECT_FALSE(measuredValues(run));
    run.variables.table.keepsValues = true;
    // The kept values are in hundredths of a millimetre and the summary in millimetres: 50 and 100
    // average to 75, which is 0.75 mm.
    run.variables.table.values[1] = {50, 100};  // 1/100 mm
    const std::optional<MeasuredValues> values = measuredValues(run);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[1].count, 2u);
    EXPECT_DOUBLE_EQ((*values)[1].mean, 0.75);
    // Once a run keeps values, a variable without any still has its entry, with a count of 0.
    EXPECT_EQ((*values)[2].count, 0u);
}

}  // namespace
}  // namespace scriptal
