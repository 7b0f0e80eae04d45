// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/trait_texts.h"

#include <cstddef>
#include <string_view>

#include "platform/cp1252.h"

namespace scriptal {
namespace {

// The variables that carry texts, in the order of the list.
constexpr std::array<int, 18> kVariablesWithTexts = {1,  2,  3,  4,  5,  6,  8,  9,  10,
                                                     11, 12, 14, 15, 16, 17, 18, 19, 20};
// 18 variables with 7 classes each make 126 texts. Both the size of kTexts and the point where its
// English half starts follow from this number, so adding a variable to the list above means adding
// seven texts to each half, at the matching position.
constexpr std::size_t kTextsPerLanguage = kVariablesWithTexts.size() * 7;

// All texts (UTF-8 here, Windows-1252 in the tables): 126 French, then the 126 English ones,
// each half by variable and within a variable by class 1 to 7.
constexpr std::array<std::string_view, 2 * kTextsPerLanguage> kTexts = {
    // French.
    // Variable 1, classes 1 to 7.
    "Anxiété",
    "Recherche de la nuance",
    "Tendance à la cérébralisation",
    "Sensorialité normale",
    "Bonne perception sensorielle",
    "Influençabilité",
    "Faible autonomie",
    // Variable 2, classes 1 to 7.
    "Energie incontrôlée",
    "Caractère intransigeant",
    "Forte autonomie",
    "Energie normale",
    "Energie détendue",
    "Comportement malléable",
    "Dépendance",
    // Variable 3, classes 1 to 7.
    "Tendance à l'isolement",
    "Difficulté à communiquer",
    "Vie intérieure",
    "Bon auto-contrôle",
    "Réceptivité aux stimuli sensoriels",
    "Jugement fluctuant",
    "Pensée confuse",
    // Variable 4, classes 1 to 7.
    "Personnalité affirmée",
    "Recherche du pouvoir",
    "Volonté résolue",
    "Subtilité",
    "Manque de créativité",
    "Inhibition",
    "Faible vitalité",
    // Variable 5, classes 1 to 7.
    "Amoralité",
    "Autorité",
    "Effort sur soi",
    "Utilisation efficace de l'energie",
    "Tension",
    "Affirmation de soi",
    "Agressivité",
    // Variable 6, classes 1 to 7.
    "Esprit noyé dans les détails",
    "Esprit tatillon",
    "Minutie",
    "Pensée claire",
    "Tendance à la simplification",
    "Manque de rigueur analytique",
    "Pensée floue",
    // Variable 8, classes 1 to 7.
    "Réactions imprévisibles",
    "Attitude défensive",
    "Conformisme",
    "Attitude socialisée",
    "Comportement conventionnel",
    "Esprit de conciliation",
    "Diplomatie",
    // Variable 9, classes 1 to 7.
    "Personnalité faible",
    "Egocentrisme",
    "Attitude circonspecte",
    "Maturité",
    "Mollesse",
    "Difficulté à décider",
    "Pensée imprécise",
    // Variable 10, classes 1 to 7.
    "Manque de discernement",
    "Désir de sécurité",
    "Maturité du jugement",
    "Esprit de synthèse",
    "Sens déductif",
    "Volonté de s'exprimer",
    "Tendance au monologue",
    // Variable 11, classes 1 to 7.
    "Doute de soi",
    "Prudence",
    "Réceptivité",
    "Bonne assise du sentiment de soi",
    "Fort sentiment de soi",
    "Tendance narcissique",
    "Hypertrophie du moi",
    // Variable 12, classes 1 to 7.
    "Désirs compulsifs",
    "Avidité",
    "Matérialisme",
    "Ambition raisonnée",
    "Préoccupations intellectuelles",
    "Manque de mesure",
    "Tendance au déséquilibre",
    // Variable 14, classes 1 to 7.
    "Incapacité à réagir",
    "Difficulté à prendre du recul",
    "Impulsion spontanée réfrénée",
    "Bonne maîtrise de la ligne de conduite",
    "Spontanéité émotive",
    "Tendance à s'épancher",
    "Réactions impulsives et violentes",
    // Variable 15, classes 1 to 7.
    "Peur du réel",
    "Manque de sens pratique",
    "Tendance à l'abstraction",
    "Comportement bien adapté",
    "Intelligence pragmatique",
    "Besoin de contact",
    "Entêtement passif",
    // Variable 16, classes 1 to 7.
    "Repli sur soi",
    "Refus de contact",
    "Retenue par convention",
    "Modération",
    "Adaptabilité",
    "Manque d'égard pour autrui",
    "Crainte du contact",
    // Variable 17, classes 1 to 7.
    "Doute de soi d'origine affective",
    "Manque d'autonomie",
    "Confiance en soi variable",
    "Confiance en soi équilibrée",
    "Dépendance affective",
    "Besoin de plaire",
    "Recherche affective de compensation",
    // Variable 18, classes 1 to 7.
    "Impulsivité",
    "Attitude défensive",
    "Jugement analytique",
    "Comportement raisonnable",
    "Attitude conformiste",
    "Empressement à se plier aux usages",
    "Tendance à se laisser manipuler",
    // Variable 19, classes 1 to 7.
    "Incapacité d'adaptation",
    "Rigidité",
    "Faible capacité d'écoute",
    "Souplesse",
    "Sens adaptatif empirique",
    "Instabilité",
    "Personnalité destructurée",
    // Variable 20, classes 1 to 7.
    "Fuite du contact",
    "Communication discontinue",
    "Contacts sélectifs",
    "Bonne présence sociale",
    "Charisme",
    "Attrait pour le travail en équipe",
    "Appréhension du travail solitaire",
    // English.
    // Variable 1, classes 1 to 7.
    "Anxiety",
    "Quest of nuance",
    "Propensity for brain-work",
    "Normal sensoriality",
    "Good sensorial perception",
    "Susceptible to influence",
    "Low autonomy",
    // Variable 2, classes 1 to 7.
    "Uncontrollable energy",
    "Intransigent personality",
    "High autonomy",
    "Normal energy",
    "Relaxed energy",
    "Malleable behaviour",
    "Dependence",
    // Variable 3, classes 1 to 7.
    "Susceptible to loneliness",
    "Difficulty in communication",
    "Inner life",
    "Good self-control",
    "Receptivity to sensorial stimuli",
    "Fluctuating judgment",
    "Confused mind",
    // Variable 4, classes 1 to 7.
    "Asserted individuality",
    "Power-seeking",
    "Resolute will",
    "Subtlety",
    "Breach of creativeness",
    "Inhibition",
    "Low vitality",
    // Variable 5, classes 1 to 7.
    "Amorality",
    "Power",
    "Self-effort",
    "Effective use of energy",
    "Stress",
    "Self assurance",
    "Agressivity",
    // Variable 6, classes 1 to 7.
    "Drowned in details mind",
    "Meddlesome mind",
    "Meticulousness",
    "Limpid mind",
    "Susceptible to simplification",
    "Breach of analytical closeness",
    "Blurred mind",
    // Variable 8, classes 1 to 7.
    "Unforeseeable reactions",
    "Defensive behaviour",
    "Conformity",
    "Sociability",
    "Treaty behaviour",
    "Conciliating behaviour",
    "Tact",
    // Variable 9, classes 1 to 7.
    "Low individuality",
    "Egocentrism",
    "Circumspect behaviour",
    "Maturity",
    "Laxity",
    "Difficulty in decision",
    "Imprecise mind",
    // Variable 10, classes 1 to 7.
    "Breach of discernment",
    "Wish to be secure",
    "Maturity of judgment",
    "Synthetical mind",
    "Deductive reasoning",
    "Will of voicing",
    "Susceptible to monologue",
    // Variable 11, classes 1 to 7.
    "Self-mistrusting",
    "Prudence",
    "Receptivity",
    "Good conscience",
    "High conscience",
    "Narcissism",
    "Hypertrophy of the ego",
    // Variable 12, classes 1 to 7.
    "Susceptible to compulsion",
    "Avidity",
    "Materialism",
    "Reasonable ambition",
    "Intellectual cares",
    "Breach of bounds",
    "Susceptible to emotional maladjustment",
    // Variable 14, classes 1 to 7.
    "Incapability of reacting",
    "Susceptible to act rashly",
    "Restrained spontaneous impulses",
    "Good mastery of the line of conduct",
    "Emotive spontaneity",
    "Susceptible to unbosom oneself",
    "Impulsive and violent reactions",
    // Variable 15, classes 1 to 7.
    "Fear of reality",
    "Breach of practical common sense",
    "Susceptible to abstraction",
    "Adaptability",
    "Pragmatic understanding",
    "Need of contacts",
    "Passive obstinacy",
    // Variable 16, classes 1 to 7.
    "Susceptible to retire within oneself",
    "Refusal of contact",
    "Conventional reserve",
    "Moderation",
    "Pliability",
    "Susceptible to slight everybody",
    "Fear of contact",
    // Variable 17, classes 1 to 7.
    "Doubt of oneself originated with affectivity",
    "Breach of autonomy",
    "Changeable self-confidence",
    "Well balanced self-confidence",
    "Affective subordination",
    "Need to please everybody",
    "Affective quest of compensation",
    // Variable 18, classes 1 to 7.
    "Impulsivity",
    "Defensive behaviour",
    "Analytical judgment",
    "Reasonable behaviour",
    "Orthodoxy",
    "Alacrity to bow to customs",
    "Susceptible to influence",
    // Variable 19, classes 1 to 7.
    "Unadaptability",
    "Rigidity",
    "Low ability to listen in",
    "Pliability",
    "Empirical sense of adaptability",
    "Instability",
    "Unstructured personality",
    // Variable 20, classes 1 to 7.
    "Running away from contacts",
    "Discontinuous communication",
    "Selective contacts",
    "Good social presence",
    "Charity",
    "Inclination for team-work",
    "Dread of lonely work",
};
// An array given too few initialisers fills its tail with empty views, and one given too many does
// not compile. A single forgotten text therefore moves all later ones up and leaves the last cell
// empty, which this line turns into a build error. It checks the number of texts only: two texts
// in the wrong order, or one missing in one half and one too many in the other, still pass.
static_assert(!kTexts.back().empty(), "every cell of the list holds a text");

// Spreads the flat list over the two tables by walking it once from start to end, so the nesting
// of the loops has to follow the order of the list: language, then variable, then class. The place
// of a text is 126 for English or 0 for French, plus 7 times the variable's position in
// kVariablesWithTexts, plus the class minus 1. Variable 8 is at position 6, so its class 1 text is
// number 42 in French, "Réactions imprévisibles", and number 168 in English, "Unforeseeable
// reactions".
TraitTexts fill() {
    // The tables are indexed directly by variable and class, both counted from 1. Row 0, column 0
    // and the rows of variables 7 and 13 are never written and keep their empty strings, so a
    // lookup there gives an empty label rather than an error.
    TraitTexts texts;
    // Declared outside all three loops because it must run on from one variable to the next and
    // from the French half into the English one.
    std::size_t next = 0;
    // French has to come first, as in the list. Swapping these two pointers would still compile
    // and would put each language's texts into the other's table.
    for (auto* table : {&texts.frenchTraits, &texts.englishTraits})
        for (int variable : kVariablesWithTexts)
            for (int c = 1; c <= 7; ++c) (*table)[variable][c] = toCp1252(kTexts[next++]);
    return texts;
}

}  // namespace

// Gives access to one shared set of tables for both languages. Callers get a reference to a
// constant object that lasts until the program's static objects are destroyed, so they can keep
// the reference and need not copy the strings.
const TraitTexts& traitTexts() {
    // Filled on the first call and not before, so a program that never builds a report skips the
    // 252 conversions. The language guarantees that a local static is initialised once, even when
    // several threads make the first call together; later calls only return it.
    static const TraitTexts texts = fill();
    return texts;
}

}  // namespace scriptal
