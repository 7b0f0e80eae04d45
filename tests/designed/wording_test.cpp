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

}  // namespace
}  // namespace scriptal
