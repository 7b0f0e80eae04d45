// SPDX-License-Identifier: GPL-3.0-or-later
// The report's words as the designed reports print them: French as French, English as it is.
#include <gtest/gtest.h>

#include "designed/wording.h"
#include "platform/cp1252.h"

namespace scriptal {
namespace {

TEST(DesignedWording, WritesFrenchAsFrench) {
    const struct {
        const char* report;  // UTF-8, as the text report's line
        const char* designed;
    } cases[] = {
        {"GENERALITES", "GÉNÉRALITÉS"},
        {"CAPACITE OPERATIONNELLE", "CAPACITÉ OPÉRATIONNELLE"},
        {"Energie incontrôlée", "Énergie incontrôlée"},
        {"Egocentrisme", "Égocentrisme"},
        {"Utilisation efficace de l'energie", "Utilisation efficace de l'énergie"},
        {"Au dessus de la moyenne", "Au-dessus de la moyenne"},
        // Already French, or not to be touched.
        {"En dessous de la moyenne", "En dessous de la moyenne"},
        {"PROFIL DU MOI INTIME", "PROFIL DU MOI INTIME"},
        {"Effort sur soi", "Effort sur soi"},
        {"Prudence, réserve", "Prudence, réserve"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designedWording(toCp1252(c.report), true).toStdString(), c.designed) << c.report;
}

TEST(DesignedWording, LeavesEnglishAsItIs) {
    for (const char* line : {"GENERALITIES", "Egocentrism", "POTENTIALITY", "Above par"})
        EXPECT_EQ(designedWording(toCp1252(line), false).toStdString(), line);
    // Only French words change: an English line that holds one stays as it is.
    EXPECT_EQ(designedWording("GENERALITES", false).toStdString(), "GENERALITES");
}

// The designed reports' own words: French keeps a no-break space before its high punctuation
// and before %, never before a placeholder; English keeps its words as they are.
TEST(DesignedWording, FrenchSpacesItsPunctuationWithoutBreaks) {
    const struct {
        Bilingual words;
        const char* en;
        const char* fr;
    } cases[] = {
        {{"Marges : gauche", "Margins: left"}, "Margins: left", "Marges\u00a0: gauche"},
        {{"5 % ; 6 %", "5 %; 6 %"}, "5 %; 6 %", "5\u00a0%\u00a0; 6\u00a0%"},
        {{"classe %1 sur %2 %", "class %1"}, "class %1", "classe %1 sur %2\u00a0%"},
        {{"Vraiment ? Oui !", "Really? Yes!"}, "Really? Yes!", "Vraiment\u00a0? Oui\u00a0!"},
        {{"déjà\u00a0: là", "there"}, "there", "déjà\u00a0: là"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(designedText(c.words, false).toStdString(), c.en);
        EXPECT_EQ(designedText(c.words, true).toStdString(), c.fr);
    }
    EXPECT_EQ(designedDecimal(-0.001, 2, false).toStdString(), "0.00");
    EXPECT_EQ(designedDecimal(12.25, 1, true).toStdString(), "12,3");
    EXPECT_EQ(designedDecimal(-0.84, 2, true).toStdString(), "-0,84");
}

}  // namespace
}  // namespace scriptal
