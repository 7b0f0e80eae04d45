// SPDX-License-Identifier: GPL-3.0-or-later
// What each mark of a designed report comes from, in words, in both languages.
#include <gtest/gtest.h>

#include "designed/mark_origin.h"

namespace scriptal {
namespace {

// Fixes the wording that explains a mark's origin, the rule for when two origins are the same, and
// the heading of a variable's group of traits. The tests are independent and share no state: each
// builds its origins by hand and compares exact strings, so a changed space or decimal sign fails.
TEST(MarkOrigin, SaysWhatEachKindOfMarkComesFrom) {
    const struct {
        // The values after the source are the variable, its class and two figures. {VariableClass,
        // 8, 3, 0, 0} reads as variable 8, class 3, while a margin uses only the first figure and
        // Potentiality uses both.
        ItemOrigin origin;
        const char* en;
        const char* fr;
    } cases[] = {
        {{ItemSource::VariableClass, 8, 3, 0, 0},
         "Segment width, class 3",
         "Largeur des segments, classe 3"},
        {{ItemSource::LeftMargin, 0, 0, 3, 0},
         "from the left margin: 3 % of the width",
         "d'après la marge gauche\u00a0: 3\u00a0% de la largeur"},
        {{ItemSource::RightMargin, 0, 0, 49, 0},
         "from the right margin: 49 % of the width",
         "d'après la marge droite\u00a0: 49\u00a0% de la largeur"},
        {{ItemSource::TopMargin, 0, 0, 33, 0},
         "from the top margin: 33 % of the height",
         "d'après la marge du haut\u00a0: 33\u00a0% de la hauteur"},
        {{ItemSource::LeftMarginShape, 0, 0, 2, 0},
         "from the course of the left margin down the lines",
         "d'après le tracé de la marge gauche le long des lignes"},
        {{ItemSource::RightMarginShape, 0, 0, 0, 0},
         "from the evenness of the right margin",
         "d'après la régularité de la marge droite"},
        {{ItemSource::Direction, 0, 0, -0.84, 0},
         "from the mean direction of the lines: -0.84°",
         "d'après la direction moyenne des lignes\u00a0: -0,84°"},
        {{ItemSource::Direction, 0, 0, -0.0, 0},
         "from the mean direction of the lines: 0.00°",
         "d'après la direction moyenne des lignes\u00a0: 0,00°"},
        {{ItemSource::Potentiality, 0, 0, 0.56, 0.16},
         "from the classes of the 20 variables: centre against ends 0.56, low against high 0.16",
         "d'après les classes des 20 variables\u00a0: centre contre extrêmes 0,56, basses contre "
         "hautes 0,16"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(originText(c.origin, false).toStdString(), c.en);
        // French takes a decimal comma and a no-break space before the colon and the percent sign.
        // In both languages a direction of -0.0 must print without its minus sign.
        EXPECT_EQ(originText(c.origin, true).toStdString(), c.fr);
    }
}

TEST(MarkOrigin, TellsOriginsApart) {
    const ItemOrigin left{ItemSource::LeftMargin, 0, 0, 3, 0};
    EXPECT_TRUE(sameOrigin(left, left));
    // Same figure, other margin: the source alone is enough to tell two origins apart, and in the
    // next check the figure alone is.
    EXPECT_FALSE(sameOrigin(left, {ItemSource::RightMargin, 0, 0, 3, 0}));
    EXPECT_FALSE(sameOrigin(left, {ItemSource::LeftMargin, 0, 0, 4, 0}));
    EXPECT_FALSE(sameOrigin({ItemSource::VariableClass, 8, 3, 0, 0},
                            {ItemSource::VariableClass, 8, 4, 0, 0}));
}

TEST(MarkOrigin, NamesAVariablesTraitsWithItsMeasurements) {
    EXPECT_EQ(variableGroupText(8, 113, false).toStdString(), "8 Segment width (113 measurements)");
    EXPECT_EQ(variableGroupText(8, 113, true).toStdString(),
              "8 Largeur des segments (113 mesures)");
    // A count of 1 takes the singular in both languages.
    EXPECT_EQ(variableGroupText(10, 1, false).toStdString(), "10 Forced breaks (1 measurement)");
    EXPECT_EQ(variableGroupText(10, 1, true).toStdString(), "10 Coupures forcées (1 mesure)");
}

}  // namespace
}  // namespace scriptal
