// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp1252.h"

namespace scriptal {
namespace {

// Checks the texts in kMessages, which are stored as UTF-8 French and English pairs, in two ways.
// The first test picks a language and compares the result with hand-written Windows-1252 bytes, so
// a wrong language and a wrong encoding both show. The second converts texts to Windows-1252 and
// back and expects them unchanged. In the expected strings a hex escape takes in every hex digit
// after it, so a "c" or "e" that follows \xE9 is itself written as \x63 or \x65.
TEST(MessageCatalogue, GivesTheChosenLanguageInWindows1252) {
    const struct {
        const Bilingual& text;
        bool french;
        const char* expected;
    } cases[] = {
        {kMessages.memoryFull, true, "D\xE9sol\xE9, m\xE9moire pleine."},
        {kMessages.memoryFull, false, "No more memory available."},
        {kMessages.alreadyLoaded, true, "Fichier d\xE9j\xE0 charg\xE9."},
        {kMessages.fileNotWritten, true, "Impossible d'\xE9\x63rire le fichier."},
        {kMessages.onScreen, true, "sur l'\xE9\x63ran"},
        {kMessages.quitQuestion, false, "Would you really quit ? "},
        {kMessages.menuItems[11], true, "&Mosa\xEFque"},
        {kMessages.menuItems[25], false, ""},
        {kMessages.resumedScanningAndCleaningNotice, true,
         "Digitalisation et d\xE9pixelisation (abandon=clic)..."},
        {kMessages.stopScanQuestion, true, "Souhaitez-vous interrompre la num\xE9risation ?"},
        {kMessages.heightNotRecorded, true, "La hauteur n'a pas pu \xEAtre enregistr\xE9\x65."},
        {kMessages.heightsFileUnreadable, false, "The heights file could not be read."},
    };
    // The flag picks the language: true gives French, false English. menuItems[25] expects an
    // empty string, so an entry without text must come out empty too.
    for (const auto& c : cases) EXPECT_EQ(inLanguage(c.text, c.french), c.expected);
    // Both sentences are plain ASCII, so their bytes are the same in UTF-8 and Windows-1252 and
    // need no escapes.
    EXPECT_EQ(analysisImpossibleText(true), "Analyse graphologique de ce document impossible.");
    EXPECT_EQ(analysisImpossibleText(false),
              "Graphological analysis of this picture not possible.");
}

// Every text has both languages and survives the way to Windows-1252 and back: no character
// that the printer and the report files cannot hold.
TEST(MessageCatalogue, EveryTextFitsWindows1252) {
    // A fatal assertion in this lambda ends only the current call, so the loops below still go on
    // to the remaining texts.
    const auto check = [](const Bilingual& text) {
        for (const char* utf8 : {text.fr, text.en}) {
            // Must come before the conversions and the std::string constructions below, which need
            // a real string.
            ASSERT_NE(utf8, nullptr);
            // A character that is dropped or replaced on the way to Windows-1252 does not come
            // back, so the two strings differ.
            EXPECT_EQ(fromCp1252(toCp1252(utf8)), utf8);
        }
        // A text may be empty only in both languages at once; one filled and one empty means a
        // missing translation.
        EXPECT_EQ(std::string(text.fr).empty(), std::string(text.en).empty()) << text.en;
    };
    // Single texts are listed by hand: a new member of kMessages gets this check only once its
    // address is added here.
    for (const Bilingual* text : {&kMessages.savingSetupNotice,
                                  &kMessages.scanningAndCleaningNotice,
                                  &kMessages.fileMissing,
                                  &kMessages.analysisImpossible,
                                  &kMessages.reportCopied,
                                  &kMessages.cleaningLabel,
                                  &kMessages.occupiedMemoryLabel,
                                  &kMessages.outputMenuEntries,
                                  &kMessages.resumedScanningAndCleaningNotice,
                                  &kMessages.stopScanQuestion,
                                  &kMessages.heightNotRecorded,
                                  &kMessages.heightsFileUnreadable,
                                  &kMessages.oneHeightAssumed,
                                  &kMessages.heightsAssumed,
                                  &kMessages.heightsFileTooLarge,
                                  &kMessages.listTooLarge,
                                  &kMessages.listUnreadable,
                                  &kMessages.outDirNotMade,
                                  &kMessages.heightOutOfRange,
                                  &kMessages.recordOutOfRange,
                                  &kMessages.listNulByte,
                                  &kMessages.folderUnreadable,
                                  &kMessages.nameTooLong,
                                  &kMessages.inkDensityRefusal,
                                  &kMessages.lowInkAdvice,
                                  &kMessages.highInkAdvice,
                                  &kMessages.strokesRefusal,
                                  &kMessages.fewStrokesAdvice,
                                  &kMessages.manyStrokesAdvice,
                                  &kMessages.noTextLineFound,
                                  &kMessages.commandLineHelp,
                                  &kMessages.recentFilesMenu,
                                  &kMessages.welcomeLine})
        check(*text);
    // The arrays are walked whole, so added entries are checked without a change here.
    for (const Bilingual& item : kMessages.menuItems) check(item);
    for (const Bilingual& hint : kMessages.menuHints) check(hint);
    // frenchLabel is one string and not a pair, so it takes the round trip directly instead of
    // going through check.
    EXPECT_EQ(fromCp1252(toCp1252(kMessages.frenchLabel)), kMessages.frenchLabel);
}

}  // namespace
}  // namespace scriptal
