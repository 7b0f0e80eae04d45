// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the designed reports and of their charts, in French and in English (UTF-8):
// the variables' names, the chart's labels and legend, the title block and the closing
// paragraph, drawn from the user guides' reading advice and limits of graphology.
#pragma once

#include <array>

#include "platform/message_catalogue.h"
#include "variables/variable_table.h"

namespace scriptal {

// The variables' short names, variable 1 first.
inline constexpr std::array<Bilingual, kVariables> kVariableLabels = {{
    {"Épaisseur du trait", "Stroke thickness"},
    {"Régularité du trait", "Stroke evenness"},
    {"Montées du dessous", "Underside rises"},
    {"Serrage des traits", "Stroke tightness"},
    {"Angle du dessous", "Underside angle"},
    {"Complication des lettres", "Letter intricacy"},
    {"(non mesurée)", "(not measured)"},
    {"Largeur des segments", "Segment width"},
    {"Liaison des lettres", "Letter connection"},
    {"Coupures des groupes", "Breaks in groups"},
    {"Hauteur des petites lettres", "Small-letter height"},
    {"Place des petites lettres", "Small-letter place"},
    {"(non mesurée)", "(not measured)"},
    {"Sinuosité du bas de ligne", "Lower-edge waviness"},
    {"Interligne", "Line spacing"},
    {"Longueur des lettres", "Letter length"},
    {"Forme des boucles", "Loop shape"},
    {"Inclinaison", "Slant"},
    {"Constance de l'inclinaison", "Slant steadiness"},
    {"Espacement des mots", "Word spacing"},
}};

struct DesignTexts {
    Bilingual classesTitle{"Psychogramme : les classes de chaque variable (% des mesures)",
                           "Psychogram: the classes of each variable (% of the measurements)"};
    Bilingual marksTitle{"Les profils : notes des traits sur 100",
                         "The outlines: the traits' marks out of 100"};
    // %1 is the class number 1..7.
    Bilingual classLabel{"classe %1", "class %1"};
    Bilingual dominantClass{"cadre épais : classe dominante", "thick frame: dominant class"};
    Bilingual classScale{"classes 1 et 7 : extrémités de l'échelle, classe 4 : milieu",
                         "classes 1 and 7: the ends of the scale, class 4: its middle"};
    Bilingual notMeasured{"non mesurée", "not measured"};
    Bilingual pageTitle{"La page et ses lignes", "The page and its lines"};
    Bilingual inkBounds{"cadre de l'encre (marges)", "ink bounds (margins)"};
    Bilingual baseLines{"ligne de base, front supérieur, dessous de l'écriture",
                        "base line, upper front, underside of the writing"};
    Bilingual medianZone{"zone médiane (ligne du centre)", "median zone (centre line)"};
    Bilingual segmentMarks{"coupure de segment", "segment mark"};
    Bilingual wordEnds{"fin de mot", "end of a word"};
    Bilingual title{"Analyse graphologique", "Graphological analysis"};
    Bilingual file{"Fichier", "File"};
    Bilingual writer{"Scripteur", "Writer"};
    Bilingual date{"Date de l'analyse", "Date of the analysis"};
    Bilingual realHeight{"Hauteur réelle", "Real height"};
    Bilingual heightTyped{"donnée", "given"};
    Bilingual heightRecorded{"fichier des hauteurs", "heights file"};
    Bilingual heightFromResolution{"résolution de l'image", "the picture's resolution"};
    Bilingual heightDefault{"valeur par défaut", "default"};
    Bilingual options{"Options", "Options"};
    Bilingual margins{"marges interprétées", "margins interpreted"};
    Bilingual noMargins{"marges non interprétées", "margins not interpreted"};
    Bilingual direction{"direction interprétée", "direction interpreted"};
    Bilingual noDirection{"direction non interprétée", "direction not interpreted"};
    Bilingual cleaned{"points isolés enlevés", "isolated pixels removed"};
    Bilingual report{"L'étude", "The report"};
    Bilingual readingTitle{"Lire l'étude", "Reading the report"};
    Bilingual reading{
        "Regardez d'abord où tombent la plupart des mesures d'une variable, puis si elles se "
        "groupent dans une ou deux classes (un trait net) ou s'étalent sur l'échelle (un trait "
        "qui ne se montre pas clairement dans cette écriture). La graphologie est une "
        "interprétation, non une mesure de la personnalité : ses liens entre la forme de "
        "l'écriture et le caractère n'ont pas été confirmés par des études scientifiques "
        "contrôlées. Lisez l'étude comme un ensemble d'hypothèses à discuter, jamais comme un "
        "jugement ; une page montre un moment, et une mauvaise numérisation ou une hauteur réelle "
        "fausse changent les chiffres. N'analysez l'écriture d'une personne qu'avec son "
        "consentement.",
        "Look first at where most of a variable's measurements lie, then at whether they are "
        "gathered in one or two classes (a clear trait) or spread over the scale (a trait that "
        "does not show clearly in this writing). Graphology is an interpretation, not a "
        "measurement of personality: its links between the shape of writing and character have "
        "not been confirmed by controlled scientific studies. Read the report as a set of "
        "hypotheses to talk about, never as a judgement; one page shows one moment, and a poor "
        "scan or a wrong real height change the figures. Analyse a person's writing only with "
        "that person's consent."};
};

inline constexpr DesignTexts kDesignTexts{};

}  // namespace scriptal
