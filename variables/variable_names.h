// SPDX-License-Identifier: GPL-3.0-or-later
// The 20 graphological variables by name, and the one vocabulary that every output uses for
// them: the key of the CSV's columns and of the JSON's "name", and the words of the chart, the
// designed reports and the guides in each language.
#pragma once

#include <array>

#include "platform/message_catalogue.h"

namespace scriptal {

// The variables by their number in the variable table (1..20).
enum Variable : int {
    kStrokeThickness = 1,
    kStrokeEvenness = 2,
    kUndersideRise = 3,
    kStrokeCloseness = 4,
    kUndersideAngle = 5,
    kLetterIntricacy = 6,
    kUnmeasured7 = 7,
    kSegmentWidth = 8,
    kWordGaps = 9,
    kForcedBreaks = 10,
    kMedianZoneHeight = 11,
    kMedianZonePosition = 12,
    kUnmeasured13 = 13,
    kLowerEdgeSinuosity = 14,
    kLineSpacing = 15,
    kLetterLength = 16,
    kLetterEyeShape = 17,
    kSlant = 18,
    kSlantRegularity = 19,
    kWordSpacing = 20,
};

// Variables 7 and 13 have a place in the table but no measurement and no trait texts.
constexpr bool isMeasuredVariable(int variable) {
    return variable != kUnmeasured7 && variable != kUnmeasured13;
}

struct VariableName {
    const char* key;  // ASCII, the English name in lower case with underscores
    Bilingual words;  // UTF-8
};

// Variable 1 first.
inline constexpr std::array<VariableName, 20> kVariableVocabulary = {{
    {"stroke_thickness", {"Épaisseur du trait", "Stroke thickness"}},
    {"stroke_evenness", {"Régularité du trait", "Stroke evenness"}},
    {"underside_rise", {"Montée du dessous", "Underside rise"}},
    {"stroke_closeness", {"Serrage des traits", "Stroke closeness"}},
    {"underside_angle", {"Angle du dessous", "Underside angle"}},
    {"letter_intricacy", {"Complication des lettres", "Letter intricacy"}},
    {"unmeasured_7", {"(non mesurée)", "(not measured)"}},
    {"segment_width", {"Largeur des segments", "Segment width"}},
    {"word_gaps", {"Blancs dans les mots", "Word gaps"}},
    {"forced_breaks", {"Coupures forcées", "Forced breaks"}},
    {"median_zone_height", {"Hauteur de la zone médiane", "Median-zone height"}},
    {"median_zone_position", {"Place de la zone médiane", "Median-zone position"}},
    {"unmeasured_13", {"(non mesurée)", "(not measured)"}},
    {"lower_edge_sinuosity", {"Sinuosité du bas de ligne", "Lower-edge sinuosity"}},
    {"line_spacing", {"Interligne", "Line spacing"}},
    {"letter_length", {"Longueur des lettres", "Letter length"}},
    {"letter_eye_shape", {"Forme de l'œil des lettres", "Letter eye shape"}},
    {"slant", {"Inclinaison", "Slant"}},
    {"slant_regularity", {"Régularité de l'inclinaison", "Slant regularity"}},
    {"word_spacing", {"Espacement des mots", "Word spacing"}},
}};

constexpr const VariableName& variableName(int variable) {
    return kVariableVocabulary[static_cast<size_t>(variable - 1)];
}

}  // namespace scriptal
