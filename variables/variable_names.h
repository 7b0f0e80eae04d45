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

// How a class rule reads its 6 limits, in class order: class k holds the values up to limit k
// (AtMost), below it (Below) or from it up (AtLeast); class 7 holds the rest.
enum class LimitsRule { AtMost, Below, AtLeast };

// What the values a variable keeps (VariableTable::values) measure, and its class limits.
struct MeasuredUnit {
    const char* unit = "";           // of the values written; "" for a variable that keeps none
    const char* of = "";             // what a percentage is of, English; "" for a plain unit
    double perKeptUnit = 1;          // units written per unit kept (1/100 mm kept, mm written)
    std::array<double, 6> limits{};  // in the unit kept, class 1 | 2 first
    LimitsRule rule = LimitsRule::AtMost;
};

// Variable 1 first.
inline constexpr std::array<MeasuredUnit, 20> kMeasuredUnits = {{
    {"mm", "", 0.01, {5, 10, 20, 30, 40, 80}, LimitsRule::AtMost},
    {"%", "the longer run of the pair", 1, {29, 39, 49, 59, 69, 89}, LimitsRule::AtMost},
    {"%",
     "the underside trace's horizontal steps (its upward steps)",
     1,
     {14, 28, 42, 56, 70, 84},
     LimitsRule::Below},
    {"%",
     "a row's ink runs (those not after a white gap of 2-3 px)",
     1,
     {84, 70, 56, 42, 28, 14},
     LimitsRule::AtLeast},
    {"degrees", "", 1, {72, 60, 48, 36, 24, 12}, LimitsRule::AtLeast},
    {"ink runs", "", 1, {7, 6, 5, 4, 3, 2}, LimitsRule::AtLeast},
    {},
    {"%", "the median-zone height", 1, {10, 49, 74, 100, 125, 150}, LimitsRule::AtMost},
    {"%",
     "the word's letter segments (its white gaps)",
     1,
     {84, 70, 56, 42, 28, 14},
     LimitsRule::AtLeast},
    {},
    {"mm", "", 0.1, {5, 13, 22, 30, 42, 51}, LimitsRule::AtMost},
    {"%",
     "the line's height (the median zone's offset below its top)",
     1,
     {14, 28, 42, 56, 70, 84},
     LimitsRule::Below},
    {},
    {},
    {"%", "the median-zone height", 1, {300, 200, 110, 90, 60, 30}, LimitsRule::AtLeast},
    {"%", "the median-zone height", 1, {25, 50, 75, 100, 125, 150}, LimitsRule::AtMost},
    {"%", "the eye's height (its width)", 1, {10, 49, 74, 100, 125, 150}, LimitsRule::AtMost},
    {"degrees", "", 1, {121, 106, 96, 85, 60, 30}, LimitsRule::AtLeast},
    {"%",
     "the line's slants kept (the largest cluster within 7 degrees)",
     1,
     {76, 66, 56, 44, 30, 16},
     LimitsRule::AtLeast},
    {"%", "the word's mean letter length", 1, {500, 400, 300, 200, 150, 130}, LimitsRule::AtLeast},
}};

constexpr const MeasuredUnit& measuredUnit(int variable) {
    return kMeasuredUnits[static_cast<size_t>(variable - 1)];
}

}  // namespace scriptal
