// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/refusal_text.h"

#include <gtest/gtest.h>

#include "platform/cp1252.h"

namespace scriptal {
namespace {

// A refused run whose busiest row crosses `runs` strokes over 100 columns of ink.
AnalysisResult refusedFor(int runs) {
    AnalysisResult run;
    run.outcome = AnalysisOutcome::Rejected;
    run.state.inkDensity = 0.1;
    run.state.firstInkColumn = 1;
    run.state.lastInkColumn = 100;
    run.state.pageMostInkRunsPerRow = runs;
    return run;
}

// A prepared page is told what helps a prepared page, and what its preparation saw; a picture
// analysed as it is keeps its words.
TEST(RefusalText, APreparedPageSaysWhatThePreparationSaw) {
    PagePreparation prepared;
    prepared.xHeightPx = 19.94;
    prepared.scale = 0.386;
    prepared.windows = {{0, 0, 640, 400}, {0, 400, 640, 300}};
    PagePreparation blank = prepared;
    blank.xHeightPx = 0;
    const struct {
        int runs;
        const PagePreparation* preparation;
        bool french;
        std::string text;
    } cases[] = {
        {17, nullptr, false,
         "Up to 17.0 strokes cross a row per 100 columns; 5 to 15 is expected. Crop the picture "
         "to fewer lines of writing."},
        {17, &prepared, false,
         "Up to 17.0 strokes cross a row per 100 columns; 5 to 15 is expected. Crop the picture "
         "to a narrower part of the writing: a line must fit the analysis' 640 columns. The page "
         "was prepared: the writing's median zone measured 19.9 px, brought to 39 % of its size; "
         "windows read: 2."},
        {3, &blank, false,
         "Up to 3.0 strokes cross a row per 100 columns; 5 to 15 is expected. A picture of whole "
         "lines of writing, not of a few words, may help. The page was prepared: no writing was "
         "found on it."},
        {17, &prepared, true,
         toCp1252(
             "Jusqu'à 17,0 traits coupent une rangée de pixels par 100 colonnes ; de 5 à 15 "
             "sont attendus. Recadrez l'image sur une partie moins large de l'écriture : une "
             "ligne doit tenir dans les 640 colonnes de l'analyse. La page a été préparée : la "
             "zone médiane de l'écriture mesurait 19,9 px, ramenée à 39 % de sa taille ; "
             "fenêtres lues : 2.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusalReasonText(refusedFor(c.runs), c.french, c.preparation), c.text);
    }
    // A picture analysed as it is has a preparation without windows.
    const PagePreparation none;
    EXPECT_EQ(refusalReasonText(refusedFor(17), false, &none), cases[0].text);
}

}  // namespace
}  // namespace scriptal
