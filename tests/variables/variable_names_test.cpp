// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/variable_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/committed_pictures.h"
#include "variables/analysis_run.h"

namespace scriptal {
namespace {

// The class that a variable's limits and rule give a value kept.
int classByLimits(const MeasuredUnit& unit, double value) {
    int c = 1;
    for (const double limit : unit.limits) {
        const bool beyond = unit.rule == LimitsRule::AtMost  ? value > limit
                            : unit.rule == LimitsRule::Below ? value >= limit
                                                             : value < limit;
        c += beyond;
    }
    return c;
}

TEST(VariableNames, KeysAreTheEnglishNamesAndUnique) {
    std::set<std::string> keys;
    for (int v = 1; v <= kVariables; ++v) {
        const VariableName& name = variableName(v);
        EXPECT_TRUE(keys.insert(name.key).second) << name.key;
        if (!isMeasuredVariable(v)) continue;
        std::string english = name.words.en;
        for (char& c : english) c = c == ' ' || c == '-' ? '_' : static_cast<char>(std::tolower(c));
        EXPECT_EQ(english, name.key);
    }
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The guides and the glossary call each variable by its one name in their language.
TEST(VariableNames, GuidesAndGlossaryUseTheNames) {
    const std::filesystem::path source = std::filesystem::path(SCRIPTAL_TEST_DATA) / ".." / "..";
    const std::string english = fileText(source / "app" / "help" / "scriptae.html");
    const std::string french = fileText(source / "app" / "help" / "scriptaf.html");
    const std::string glossary = fileText(source / "docs" / "GLOSSARY.md");
    ASSERT_FALSE(english.empty() || french.empty() || glossary.empty());
    for (int v = 1; v <= kVariables; ++v) {
        if (!isMeasuredVariable(v)) continue;
        const VariableName& name = variableName(v);
        EXPECT_NE(english.find(std::string("<td>") + name.words.en + "</td>"), std::string::npos)
            << name.key;
        EXPECT_NE(french.find(std::string("<td>") + name.words.fr + "</td>"), std::string::npos)
            << name.key;
        EXPECT_NE(glossary.find(std::string(name.words.en) + " (`" + name.key + "`)"),
                  std::string::npos)
            << name.key;
    }
}

// The limits and rule written beside each variable give, for every value a run kept, the class
// its own rule counted: on every committed picture, the classes of the kept values are the
// run's class counts.
TEST(VariableNames, LimitsGiveTheClassesTheRulesCounted) {
    int analysed = 0;
    for (const std::filesystem::path& path : testing::committedPictures(SCRIPTAL_TEST_DATA)) {
        LoadedPicture loaded = testing::loadedPicture(path);
        if (!loaded.raster) continue;
        AnalysisOptions options;
        options.realHeightCm = 12.5;
        options.keepMeasuredValues = true;
        NullFeedback feedback;
        const AnalysisResult run = runAnalysis(*loaded.raster, options, feedback);
        if (run.outcome != AnalysisOutcome::Report) continue;
        ++analysed;
        SCOPED_TRACE(path.filename().string());
        for (int v = 1; v <= kVariables; ++v) {
            const MeasuredUnit& unit = measuredUnit(v);
            const std::vector<double>& values = run.variables.table.values[v];
            if (!*unit.unit) {
                EXPECT_TRUE(values.empty()) << v;
                continue;
            }
            EXPECT_EQ(values.size(), static_cast<size_t>(run.variables.table.measurementCount[v]))
                << v;
            std::array<int32_t, kClasses + 1> classes{};
            for (const double value : values) ++classes[classByLimits(unit, value)];
            EXPECT_EQ(classes, run.record.classCounts[v]) << "variable " << v;
        }
        // The lengths that the letter length and the word spacing divide, one a measurement.
        EXPECT_EQ(run.variables.table.letterLengthsPx.size(),
                  static_cast<size_t>(run.variables.table.measurementCount[kLetterLength]));
        EXPECT_EQ(run.variables.table.wordGapsPx.size(),
                  static_cast<size_t>(run.variables.table.measurementCount[kWordSpacing]));
    }
    EXPECT_GE(analysed, 7);
}

}  // namespace
}  // namespace scriptal
