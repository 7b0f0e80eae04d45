// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the designed reports and of their charts, in French and in English (UTF-8):
// the chart's labels and legend, the title block and the closing paragraph, drawn from the
// user guides' reading advice and limits of graphology. The variables' names are those of
// variables/variable_names.h.
#pragma once

#include <array>

#include "platform/message_catalogue.h"
#include "variables/variable_table.h"

namespace scriptal {

// What a mark comes from, beside it in the designed reports.
struct OriginTexts {
    // %1 the variable's name, %2 the class.
    Bilingual variableClass{"%1, classe %2", "%1, class %2"};
    // %1 the variable's number, %2 its name, %3 its measurements.
    Bilingual variableGroup{"%1 %2 (%3 mesures)", "%1 %2 (%3 measurements)"};
    // The singular of variableGroup: the count is written into the words, so this text takes only
    // %1 and %2, and a third value has no place to go.
    Bilingual variableGroupOne{"%1 %2 (1 mesure)", "%1 %2 (1 measurement)"};
    // %1 the margin in % of the picture's width or height.
    Bilingual leftMargin{"d'après la marge gauche : %1 % de la largeur",
                         "from the left margin: %1 % of the width"};
    // For an item whose origin is RightMargin, the report model keeps the distance from the last
    // ink column to the picture's right edge as a share of the width. With a width of 1000 and the
    // last ink at 870, that is 13.
    Bilingual rightMargin{"d'après la marge droite : %1 % de la largeur",
                          "from the right margin: %1 % of the width"};
    // The one margin given as a share of the height: the model divides the first ink row by the
    // raster's height. A share of the width filled in here would be a different measure.
    Bilingual topMargin{"d'après la marge du haut : %1 % de la hauteur",
                        "from the top margin: %1 % of the height"};
    // There is no number to fill in: the value kept with this item is the shape's index, 0 to 3,
    // which is no quantity a reader could use.
    Bilingual leftMarginShape{"d'après le tracé de la marge gauche le long des lignes",
                              "from the course of the left margin down the lines"};
    // The report model makes an item for the right margin's evenness only when the margin is
    // irregular, so this line goes with that single remark. Its origin holds zeros and offers no
    // figure.
    Bilingual rightMarginShape{"d'après la régularité de la marge droite",
                               "from the evenness of the right margin"};
    // %1 the mean direction in degrees, positive rising.
    Bilingual direction{"d'après la direction moyenne des lignes : %1°",
                        "from the mean direction of the lines: %1°"};
    // %1 the centre classes against the others, %2 the low classes against the high ones.
    Bilingual potentiality{
        "d'après les classes des 20 variables : centre contre extrêmes %1, basses contre hautes %2",
        "from the classes of the 20 variables: centre against ends %1, low against high %2"};
    // Above the list of the report's items.
    Bilingual listNote{
        "La note de chaque trait est la part des mesures de sa variable dans la classe du carré "
        "à côté, aux couleurs du graphique ; les lignes grises disent d'où viennent les autres "
        "notes et remarques.",
        "Each trait's mark is the share of its variable's measurements in the class of the "
        "square beside it, in the chart's colours; the grey lines say what the other marks and "
        "remarks come from."};
};

// What a variable's measured values are of, in French, variable 1 first: the English is
// MeasuredUnit::of (variables/variable_names.h); "" where the unit says it all.
inline constexpr std::array<const char*, kVariables> kMeasuredOfFrench = {{
    "",
    "du plus long passage de la paire",
    "des pas horizontaux de la trace du dessous (ses pas montants)",
    "des passages d'encre d'une rangée (ceux qui ne suivent pas un blanc de 2 à 3 px)",
    "",
    "",
    "",
    "de la hauteur de la zone médiane",
    "des segments de lettres du mot (ses blancs)",
    "",
    "",
    "de la hauteur de la ligne (le retrait de la zone médiane sous son haut)",
    "",
    "",
    "de la hauteur de la zone médiane",
    "de la hauteur de la zone médiane",
    "de la hauteur de l'œil (sa largeur)",
    "",
    "des inclinaisons gardées de la ligne (le plus grand groupe à 7 degrés près)",
    "de la longueur moyenne des lettres du mot",
}};

// The table of the values the variables measured.
struct MeasuredTexts {
    Bilingual title{"Valeurs mesurées", "Measured values"};
    Bilingual variable{"Variable", "Variable"};
    Bilingual mean{"Moyenne", "Mean"};
    Bilingual median{"Médiane", "Median"};
    Bilingual sd{"Écart type", "SD"};
    Bilingual unit{"Unité", "Unit"};
    // Six limits for each rule part the seven classes; the note below explains how a value equal
    // to a limit is placed, depending on the sign used.
    Bilingual limits{"Limites des classes", "Class limits"};
    // For the rules that do not read one value a measurement. The note names them: forced breaks
    // read a pattern of breaks, and the lower-edge sinuosity reads a pair of values.
    Bilingual noValue{"règle sans valeur", "rule without a value"};
    // The units as the table writes them.
    Bilingual mm{"mm", "mm"};
    // The bare sign, for use without naming what the share is of. The next percentage text,
    // percentOf, names it: its French form adds no preposition because the entries of
    // kMeasuredOfFrench bring their own "de la", "du" or "des", while the English form supplies
    // "of" itself.
    Bilingual percent{"%", "%"};
    Bilingual degrees{"degrés", "degrees"};
    Bilingual inkRuns{"passages d'encre", "ink runs"};
    // %1 is what the percentage is of.
    Bilingual percentOf{"% %1", "% of %1"};
    // The counts, the class numbers and the two variables without a value are written out in the
    // words, so a change to the class rules has to be made here in both languages. The signs ≤ and
    // ≥ have no code in Windows-1252; this text has to stay in UTF-8 to be shown whole.
    Bilingual note{
        "Chaque règle de classe lit une valeur par mesure : en voici la moyenne, la médiane et "
        "l'écart type, dans son unité. Ses six limites séparent les sept classes : la classe 1 "
        "tient les valeurs jusqu'à la première (≤), sous elle (<) ou à partir d'elle (≥), la "
        "classe 2 jusqu'à la deuxième, et ainsi de suite ; la classe 7 tient le reste. Les "
        "coupures forcées et la sinuosité du bas de ligne lisent une suite de coupures et une "
        "paire de valeurs : elles n'ont pas de valeur à donner.",
        "Each class rule reads one value a measurement: here are their mean, median and "
        "standard deviation, in its unit. Its six limits part the seven classes: class 1 holds "
        "the values up to the first (≤), below it (<) or from it up (≥), class 2 up to the "
        "second, and so on; class 7 holds the rest. Forced breaks and the lower-edge sinuosity "
        "read a pattern of breaks and a pair of values: they have no value to give."};
};

// Each member holds its words as a default initialiser, French first, so a new text needs nothing
// but a new member. Both languages must carry the same % marks, since one set of values fills
// either. These texts are UTF-8, while the report model's own words are converted to Windows-1252:
// joining the two takes a conversion.
struct DesignTexts {
    OriginTexts origins;
    MeasuredTexts measured;
    // The percentages are those of the variable table, which also become the traits' marks in the
    // report model. A class holding 40 % of a variable's measurements therefore shows as a mark of
    // 40 under marksTitle.
    Bilingual classesTitle{"Psychogramme : les classes de chaque variable (% des mesures)",
                           "Psychogram: the classes of each variable (% of the measurements)"};
    Bilingual marksTitle{"Les profils : notes des traits sur 100",
                         "The outlines: the traits' marks out of 100"};
    // %1 is the class number 1..7.
    Bilingual classLabel{"classe %1", "class %1"};
    Bilingual dominantClass{"cadre épais : classe dominante", "thick frame: dominant class"};
    // Class 4 has three classes on each side, and closingLines weighs it in the same way: class 4
    // as the centre, 1 to 3 as low, 5 to 7 as high.
    Bilingual classScale{"classes 1 et 7 : extrémités de l'échelle, classe 4 : milieu",
                         "classes 1 and 7: the ends of the scale, class 4: its middle"};
    // The French is feminine to agree with "variable"; it would not fit beside a masculine noun.
    Bilingual notMeasured{"non mesurée", "not measured"};
    Bilingual pageTitle{"La page et ses lignes", "The page and its lines"};
    Bilingual baseLine{"ligne de base : la ligne où repose l'écriture",
                       "base line: the line the writing stands on"};
    Bilingual upperFront{"front supérieur : le haut de la ligne d'écriture",
                         "upper front: the top of the text line"};
    Bilingual undersideTrace{"trace du dessous : le long du dessous des traits",
                             "underside trace: along the underside of the strokes"};
    // The margin remarks start from these bounds: the first and last ink columns and the first ink
    // row. No remark is made on the bottom margin.
    Bilingual inkBounds{"cadre de l'encre (marges)", "ink bounds (margins)"};
    Bilingual medianZone{"centre de la zone médiane, coupures de segment",
                         "median zone's centre line, segment marks"};
    Bilingual wordEnds{"fin de mot", "end of a word"};
    // Counting from the bottom runs against the reading order: the line read first carries the
    // highest number.
    Bilingual lineNumbers{"numéros des lignes, comptées depuis le bas",
                          "line numbers, counted from the bottom"};
    // %1 is the file name; French sets a no-break space before the colon.
    Bilingual title{"Analyse graphologique\u00a0: %1", "Graphological analysis: %1"};
    Bilingual file{"Fichier", "File"};
    Bilingual writer{"Scripteur", "Writer"};
    Bilingual date{"Date de l'analyse", "Date of the analysis"};
    Bilingual realHeight{"Hauteur réelle", "Real height"};
    // This and the next three texts tell where the real height came from. They stand as short
    // notes beside the height, hence the small first letters and the French feminine, which agrees
    // with "hauteur".
    Bilingual heightTyped{"donnée", "given"};
    Bilingual heightRecorded{"fichier des hauteurs", "heights file"};
    Bilingual heightFromResolution{"résolution de l'image", "the picture's resolution"};
    Bilingual heightDefault{"valeur par défaut", "default"};
    // The 5 cm is part of the words and not a % mark, so a change of the default height must be
    // made in both languages here. The advice also names the --height option as it is typed.
    Bilingual heightWarning{
        "Hauteur réelle non donnée : la page est lue comme haute de 5 cm. Les tailles en mm, et "
        "les classes qui en dépendent, peuvent être fausses. Mesurez la hauteur de l'écriture et "
        "donnez-la (--height, le fichier des hauteurs, ou la boîte des options).",
        "Real height not given: the page is read as 5 cm high. The sizes in mm, and the classes "
        "that depend on them, may be wrong. Measure the writing's height and give it (--height, "
        "the heights file, or the options dialog)."};
    Bilingual options{"Options", "Options"};
    // The options come in pairs, one text for on and one for off. With margins off, the report
    // model leaves out all remarks on margins; with direction off as well, it has no general part.
    Bilingual margins{"marges interprétées", "margins interpreted"};
    Bilingual noMargins{"marges non interprétées", "margins not interpreted"};
    Bilingual direction{"direction interprétée", "direction interpreted"};
    Bilingual noDirection{"direction non interprétée", "direction not interpreted"};
    // Unlike margins and direction, this option has no text for the case where it is off.
    Bilingual cleaned{"points isolés enlevés", "isolated pixels removed"};
    Bilingual lineCount{"Lignes d'écriture", "Text lines"};
    // The sign explained in directionValue is the one directionRemark tests: above 1.5 degrees the
    // lines rise, below -1.5 they fall.
    Bilingual lineDirection{"Direction des lignes", "Line direction"};
    // %1 is the angle in degrees.
    Bilingual directionValue{"%1° (positif : les lignes montent vers la droite)",
                             "%1° (positive: the lines rise to the right)"};
    // Here the margins are in mm, while the origin texts above give them as shares of the picture.
    Bilingual marginsMm{"Marges", "Margins"};
    // %1 to %3 are the left, right and top margins in mm.
    Bilingual marginsValue{"gauche %1 mm, droite %2 mm, haut %3 mm",
                           "left %1 mm, right %2 mm, top %3 mm"};
    // Being means over lines, these figures need not match the percentages beside the margin
    // remarks, which the report model takes from the outermost ink.
    Bilingual marginsMeans{"moyennes des lignes mesurées", "means of the lines measured"};
    Bilingual version{"Version", "Version"};
    Bilingual measurementsColumn{"n", "n"};
    Bilingual measurementsNote{"n : mesures de la variable", "n: the variable's measurements"};
    Bilingual refusedTitle{"Pourquoi la page n'a pas donné d'étude", "Why the page gave no report"};
    // For a page without a text line, refusalReasonText returns a single message and appends no
    // separate advice as it does for a rejected page; this sentence can supply some.
    Bilingual noTextLineAdvice{
        "Une image de lignes d'écriture entières, droite, nette et recadrée sur le texte, peut "
        "aider.",
        "A picture of whole lines of writing, straight, sharp and cropped to the text, may help."};
    // The wording allows for a missing frame, so one caption serves whether or not the ink bounds
    // were found.
    Bilingual refusedPage{
        "La page telle que l'analyse l'a lue : réduite, en noir et blanc, avec le cadre de son "
        "encre quand elle l'a trouvé.",
        "The page as the analysis read it: reduced, in black and white, with its ink bounds when "
        "they were found."};
    Bilingual report{"L'étude", "The report"};
    Bilingual readingTitle{"Lire l'étude", "Reading the report"};
    // The paragraph has no % marks and can be printed as it stands. Its reading rule in numbers:
    // 80 % of the measurements in classes 3 and 4 make a clear trait, while about 14 % in each of
    // the seven classes show none. The two languages follow each other sentence by sentence, so
    // edit them together.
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

// The empty braces take every default initialiser above. As an inline constexpr object it is one
// shared constant, whichever source includes the header.
inline constexpr DesignTexts kDesignTexts{};

}  // namespace scriptal
