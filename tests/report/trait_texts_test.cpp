// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/trait_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace scriptal {
namespace {

// Checks the French and English text tables that traitTexts() hands out, both indexed by variable
// 0 to 20 and then by 0 to 7. The tests only read these tables, so they can run in any order. Some
// compare chosen cells with known texts, others walk whole tables for empty cells, lengths,
// duplicates and byte values. hasTexts() holds the rule for the two variables without texts, and
// both the test for empty cells and the count of distinct texts rely on it.
bool hasTexts(int variable) {
    return variable != 7 && variable != 13;
}

// Cells at the ends of each half and on both sides of the two unmeasured variables, so a
// list shifted by one text or a table filled in the wrong order shows. Windows-1252 bytes.
TEST(TraitTexts, CellsFollowTheOrderOfTheList) {
    struct Cell {
        int variable, c;
        const char* french;
        const char* english;
    };
    // A literal is split where a letter from a to f follows an escape, because \x takes every hex
    // digit after it: "\xE9bralisation" would read on into the b. An r or an l ends the escape by
    // itself, so "c\xE9r" stays whole.
    const Cell cells[] = {
        {1, 1, "Anxi\xE9t\xE9", "Anxiety"},
        {1, 3,
         "Tendance \xE0 la c\xE9r\xE9"
         "bralisation",
         "Propensity for brain-work"},
        {2, 1,
         "Energie incontr\xF4l\xE9"
         "e",
         "Uncontrollable energy"},
        {2, 2, "Caract\xE8re intransigeant", "Intransigent personality"},
        {6, 7,
         "Pens\xE9"
         "e floue",
         "Blurred mind"},
        {8, 1,
         "R\xE9"
         "actions impr\xE9visibles",
         "Unforeseeable reactions"},
        {12, 7, "Tendance au d\xE9s\xE9quilibre", "Susceptible to emotional maladjustment"},
        {14, 1,
         "Incapacit\xE9 \xE0 r\xE9"
         "agir",
         "Incapability of reacting"},
        {15, 7, "Ent\xEAtement passif", "Passive obstinacy"},
        {20, 5, "Charisme", "Charity"},
        {20, 7, "Appr\xE9hension du travail solitaire", "Dread of lonely work"},
    };
    const TraitTexts& texts = traitTexts();
    for (const Cell& cell : cells) {
        EXPECT_EQ(texts.frenchTraits[cell.variable][cell.c], cell.french)
            << cell.variable << "," << cell.c;
        EXPECT_EQ(texts.englishTraits[cell.variable][cell.c], cell.english)
            << cell.variable << "," << cell.c;
    }
}

TEST(TraitTexts, OnlyVariablesSevenAndThirteenAndIndexZeroAreEmpty) {
    const TraitTexts& texts = traitTexts();
    // Equality works both ways here: a missing text fails, and so does a stray text in a cell that
    // must be empty. That leaves 18 variables of 7 texts, 126 in each language.
    for (const auto* table : {&texts.frenchTraits, &texts.englishTraits})
        for (int variable = 0; variable <= 20; ++variable)
            for (int c = 0; c <= 7; ++c)
                EXPECT_EQ((*table)[variable][c].empty(),
                          variable == 0 || c == 0 || !hasTexts(variable))
                    << variable << "," << c;
}

// The longest texts, one byte a character; every text leaves room for the dot leader.
TEST(TraitTexts, LongestTextsAndLengthLimit) {
    const TraitTexts& texts = traitTexts();
    EXPECT_EQ(texts.frenchTraits[14][4], "Bonne ma\xEEtrise de la ligne de conduite");
    // The size counts bytes, so the \xEE counts once. In UTF-8 that letter would take two and the
    // size would be 39.
    EXPECT_EQ(texts.frenchTraits[14][4].size(), 38u);
    EXPECT_EQ(texts.englishTraits[17][1], "Doubt of oneself originated with affectivity");
    EXPECT_EQ(texts.englishTraits[17][1].size(), 44u);
    size_t longestFrench = 0, longestEnglish = 0;
    // The empty cells of variables 7 and 13 have length 0 and cannot change a maximum, so they
    // need no exception.
    for (int variable = 1; variable <= 20; ++variable)
        for (int c = 1; c <= 7; ++c) {
            longestFrench = std::max(longestFrench, texts.frenchTraits[variable][c].size());
            longestEnglish = std::max(longestEnglish, texts.englishTraits[variable][c].size());
        }
    EXPECT_EQ(longestFrench, 38u);
    EXPECT_EQ(longestEnglish, 44u);
    // With 44 as the longest text, 12 bytes of the limit are still free. A longer text needs new
    // numbers above, but this limit stays.
    EXPECT_LE(std::max(longestFrench, longestEnglish), 56u);
}

// The texts that occur twice are equal, and no other two cells are: 125 distinct French
// texts and 123 distinct English ones among 126 each.
TEST(TraitTexts, DuplicatesStayInTheirOwnCells) {
    const TraitTexts& texts = traitTexts();
    EXPECT_EQ(texts.frenchTraits[8][2],
              "Attitude d\xE9"
              "fensive");
    EXPECT_EQ(texts.frenchTraits[18][2], texts.frenchTraits[8][2]);
    EXPECT_EQ(texts.englishTraits[8][2], "Defensive behaviour");
    EXPECT_EQ(texts.englishTraits[18][2], texts.englishTraits[8][2]);
    EXPECT_EQ(texts.englishTraits[1][6], "Susceptible to influence");
    EXPECT_EQ(texts.englishTraits[18][7], texts.englishTraits[1][6]);
    EXPECT_EQ(texts.englishTraits[16][5], "Pliability");
    EXPECT_EQ(texts.englishTraits[19][4], texts.englishTraits[16][5]);

    std::set<std::string> french, english;
    for (int variable = 1; variable <= 20; ++variable)
        for (int c = 1; c <= 7; ++c)
            if (hasTexts(variable)) {
                // Empty cells are kept out, since together they would add one more distinct string
                // to each set.
                french.insert(texts.frenchTraits[variable][c]);
                english.insert(texts.englishTraits[variable][c]);
            }
    // Of 126 insertions, the one French pair costs one entry and the three English pairs cost
    // three.
    EXPECT_EQ(french.size(), 125u);
    EXPECT_EQ(english.size(), 123u);
}

// One byte a character: no UTF-8 sequence and no unconvertible character slipped through.
TEST(TraitTexts, TextsAreSingleByteWindows1252) {
    const TraitTexts& texts = traitTexts();
    // Seven letters in seven bytes; in UTF-8 the two accented letters would make it nine.
    EXPECT_EQ(texts.frenchTraits[1][1].size(), 7u);
    EXPECT_EQ(static_cast<unsigned char>(texts.frenchTraits[1][1][4]), 0xE9);
    for (const auto* table : {&texts.frenchTraits, &texts.englishTraits})
        for (const auto& row : *table)
            for (const std::string& text : row)
                for (char ch : text) {
                    // Where char is signed, 0xE9 is negative and would fail the comparison with
                    // 0x20, hence the cast.
                    const auto byte = static_cast<unsigned char>(ch);
                    // UTF-8 continuation bytes lie in 0x80 to 0xBF, so an accented letter stored
                    // as C3 A9 fails on its second byte. The question mark is what converters
                    // commonly put for a character they cannot map. A text with a Windows-1252
                    // character from that same range would fail too.
                    EXPECT_TRUE(byte >= 0x20 && byte != '?' && (byte < 0x80 || byte >= 0xC0))
                        << text;
                }
}

}  // namespace
}  // namespace scriptal
