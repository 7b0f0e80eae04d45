// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options_dialog.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/box_centring.h"
#include "platform/cp1252.h"
#include "platform/headless_desktop.h"
#include "tests/support/heights_fixtures.h"
#include "tests/support/memory_files.h"

namespace scriptal {
namespace {

using testing::MemoryFiles;

using testing::kHeightsPath;
using testing::named;

// Checks how a box is centred on the desk, and the options dialog that precedes an analysis. For
// the dialog, a test queues a responder that plays the user, calls askAnalysisOptions on a
// headless desktop, and compares the form shown, the options returned, the manuscript's height,
// the stored options and the text of the heights file, which is kept in memory. The manuscript,
// the options and the flag for the unreadable-file notice carry over from one run to the next
// within a test, so the order of runs matters.
TEST(BoxCentring, CentresOnTheDeskWithinTheScreen) {
    // The expected place is origin + (deskSize - size) div 2, then moved so that the box ends
    // within the screen and starts no lower than 0. For the third case, 100 + 299 div 2 = 100 +
    // 149 = 249. When the box is wider than the screen both limits cannot hold, and starting at 0
    // wins.
    struct Case {
        int origin, deskSize, screen, size;
        int expected;
    } cases[] = {
        {0, 1024, 1024, 323, 350},  // (1024 - 323) div 2
        {20, 748, 768, 190, 299},   // 279 + 20
        {100, 400, 1024, 101, 249},
        {300, 700, 800, 600, 200},  // would end at 950: pushed back to end at 800
        {0, 200, 300, 301, 0},      // wider than the screen: at 0
        {-50, 100, 1024, 200, 0},   // would start at -100
    };
    for (const Case& k : cases) {
        // The same numbers are run on both axes. The 7 and 9 fill the other axis, so a function
        // that read the wrong side of the rectangle would give another result.
        EXPECT_EQ(centredBoxX(Rect{k.origin, 7, k.deskSize, 9}, k.screen, k.size), k.expected);
        EXPECT_EQ(centredBoxY(Rect{7, k.origin, 9, k.deskSize}, k.screen, k.size), k.expected);
    }
}

// Holds the state one test shares between its dialogs: the desktop, the files, the stored options
// and the manuscript. A test usually calls answer() to queue the reply, then run() to show the
// dialog, then looks at shown() and the members.
class OptionsDialogTest : public ::testing::Test {
  protected:
    HeadlessDesktop desk;
    MemoryFiles files;
    // Built from files, which must stay declared above it because members are initialised in order
    // of declaration.
    HeightsFile heights{files, kHeightsPath};
    // Kept as 0 or 1 integers, while the confirmed options in chosen are booleans.
    StoredAnalysisOptions options;
    std::optional<AnalysisOptions> chosen;  // what the last dialog confirmed
    // Handed to each call and set once the unreadable file has been reported, so that later calls
    // stay silent.
    bool heightsUnreadableTold = false;
    Manuscript m = named("LETTRE.BMP");

    // Queues the user's answer: `button`, the height typed (unchanged when null), the three
    // boxes (unchanged when -1).
    void answer(int button, const char* height = nullptr, int margins = -1, int direction = -1,
                int cleaning = -1) {
        // Captures by value because the responder runs only when the dialog is shown, after
        // answer() has returned. The height is kept as a pointer, so the text it points to must
        // live until then; string literals do.
        desk.dialogResponders.push_back([=](const DialogSpec& form) {
            // Starts from the form as shown, so whatever the caller did not set comes back
            // unchanged.
            DialogResult r = DialogResult::untouched(form, button);
            if (height) r.edits[kOptionsHeightEdit] = height;
            if (margins >= 0) r.checks[kOptionsMarginsBox] = margins;
            if (direction >= 0) r.checks[kOptionsDirectionBox] = direction;
            if (cleaning >= 0) r.checks[kOptionsCleaningBox] = cleaning;
            return r;
        });
    }
    // Replaces chosen with this run's result, which is empty after a cancel. The popup number
    // selects the output named in the title: 1 screen, 2 printer, 3 disk, 4 clipboard.
    void run(bool french = false, int popup = 1) {
        chosen =
            askAnalysisOptions(options, m, desk, &heights, french, popup, heightsUnreadableTold);
    }
    // Needs at least one dialog shown before, since back() on an empty list is undefined.
    const DialogSpec& shown() const { return desk.dialogsShown.back(); }
};

TEST_F(OptionsDialogTest, DialogLayoutInBothLanguages) {
    // Rows follow the order of the controls in the form, which is checked too. The height of 5 and
    // the two ticked boxes are the defaults of a fresh fixture.
    struct Expected {
        int id;
        ControlKind kind;
        const char* french;
        const char* english;
        int x, y, width, height;
        unsigned flags;
    } controls[] = {
        {kOptionsLabel, ControlKind::StaticText, "Hauteur réelle de l'image en cm :",
         "True height of the picture in cm :", 5, 10, 225, 20, 0},
        {kOptionsHeightEdit, ControlKind::Edit, "5", "5", 240, 5, 64, 24, kBorder | kTabStop},
        {kOptionsMarginsBox, ControlKind::CheckBox, "Interpréter les marges", "Interpret margins",
         5, 35, 215, 25, kTabStop | kChecked},
        {kOptionsDirectionBox, ControlKind::CheckBox, "Interpréter la direction des lignes",
         "Interpret lines inclination", 5, 65, 245, 25, kTabStop | kChecked},
        {kOptionsCleaningBox, ControlKind::CheckBox, "Eliminer les pixels isolés de l'image",
         "Clean isolated pixels", 5, 95, 265, 25, kTabStop},
        {kOptionsConfirm, ControlKind::PushButton, "Confirmer", "Ok", 235, 135, 75, 25,
         kTabStop | kDefaultButton},
        {kOptionsCancel, ControlKind::PushButton, "Annuler", "Cancel", 5, 135, 75, 25,
         kTabStop | kCancelButton},
    };
    for (bool french : {true, false}) {
        SCOPED_TRACE(french ? "French" : "English");
        run(french);
        const DialogSpec& form = shown();
        EXPECT_EQ(form.box, 0);
        EXPECT_EQ(form.x, 350);  // centred on the headless desk (0, 20) 1024 x 748
        EXPECT_EQ(form.y, 299);
        EXPECT_EQ(form.width, 323);
        EXPECT_EQ(form.height, 190);
        // Both lists are walked with one index below, so a different length must stop the test.
        ASSERT_EQ(form.controls.size(), std::size(controls));
        for (size_t i = 0; i < form.controls.size(); ++i) {
            const DialogControl& c = form.controls[i];
            const Expected& e = controls[i];
            SCOPED_TRACE(e.id);
            EXPECT_EQ(c.id, e.id);
            EXPECT_EQ(c.kind, e.kind);
            // The expected texts are converted because the dialog holds its texts in code page
            // 1252, where an accented letter is a single byte.
            EXPECT_EQ(c.text, toCp1252(french ? e.french : e.english));
            EXPECT_EQ((Rect{c.x, c.y, c.width, c.height}), (Rect{e.x, e.y, e.width, e.height}));
            // The whole flag word is compared, so an extra flag fails as well as a missing one.
            EXPECT_EQ(c.flags, e.flags);
        }
    }
}

TEST_F(OptionsDialogTest, TitleNamesTheFileAndTheOutput) {
    // The title keeps the name up to its first dot, so A.B.PCX becomes A, and a name without a dot
    // is used whole.
    struct Case {
        const char* name;
        bool french;
        int popup;
        const char* title;
    } cases[] = {
        {"LETTRE.BMP", true, 1, "Analyse de LETTRE sur l'écran"},
        {"LETTRE.BMP", true, 2, "Analyse de LETTRE sur l'imprimante"},
        {"LETTRE.BMP", true, 3, "Analyse de LETTRE sur disque"},
        {"LETTRE.BMP", true, 4, "Analyse de LETTRE dans le Presse-papiers"},
        {"LETTRE.BMP", false, 1, "Analysis of LETTRE on screen"},
        {"LETTRE.BMP", false, 2, "Analysis of LETTRE on printer"},
        {"LETTRE.BMP", false, 3, "Analysis of LETTRE on disk"},
        {"LETTRE.BMP", false, 4, "Analysis of LETTRE on clipboard"},
        {"A.B.PCX", false, 1, "Analysis of A on screen"},
        {"NOTE", true, 3, "Analyse de NOTE sur disque"},
    };
    for (const Case& k : cases) {
        m.name = k.name;
        run(k.french, k.popup);
        EXPECT_EQ(shown().title, toCp1252(k.title));
    }
}

TEST_F(OptionsDialogTest, ConfirmingSetsHeightAndOptions) {
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number, so "  12.5cm" gives 12.5. Zero, a negative number, plain text and an empty field all
    // give 5.
    struct Case {
        const char* typed;
        double height;
        int margins, direction, cleaning;
    } cases[] = {
        {"  12.5cm", 12.5, 0, 1, 1}, {"0", 5, 1, 0, 0}, {"-3", 5, 0, 0, 1},
        {"x", 5, 1, 1, 0},           {"", 5, 0, 0, 0},  {"0.5", 0.5, 1, 1, 1},
    };
    // The manuscript is kept between cases. The "0" typed after 12.5 therefore shows that a bad
    // entry falls back to the default and not to the previous height.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        answer(kOptionsConfirm, k.typed, k.margins, k.direction, k.cleaning);
        run();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(m.realHeightCm, k.height);
        EXPECT_EQ(options, (StoredAnalysisOptions{k.margins, k.direction, k.cleaning}));
        EXPECT_EQ(*chosen,
                  (AnalysisOptions{k.height, k.margins == 1, k.direction == 1, k.cleaning == 1}));
    }
}

TEST_F(OptionsDialogTest, BoxesShowTheCurrentOptions) {
    // Margins and cleaning are the reverse of their defaults, so a dialog that ignored the stored
    // options would fail.
    options = {0, 1, 1};
    run();
    EXPECT_EQ(shown().control(kOptionsMarginsBox)->flags & kChecked, 0u);
    EXPECT_NE(shown().control(kOptionsDirectionBox)->flags & kChecked, 0u);
    EXPECT_NE(shown().control(kOptionsCleaningBox)->flags & kChecked, 0u);
}

TEST_F(OptionsDialogTest, CancelKeepsOptionsAndTheDefaultHeight) {
    // A result of 0, which is no control's button, must count as a cancel just like the Cancel
    // button.
    for (int button : {static_cast<int>(kOptionsCancel), 0}) {
        SCOPED_TRACE(button);
        // A new manuscript for each pass, because the pass before has already given the old one
        // its default height.
        m = named("LETTRE.BMP");
        options = {1, 0, 1};
        // Every field is changed before the cancel, so anything taken over by mistake would show
        // below.
        answer(button, "9", 0, 1, 0);
        run();
        EXPECT_FALSE(chosen);
        EXPECT_EQ(m.realHeightCm, 5);  // the default stays even though cancelled
        EXPECT_EQ(options, (StoredAnalysisOptions{1, 0, 1}));
        EXPECT_FALSE(files.exists(kHeightsPath));
    }
}

TEST_F(OptionsDialogTest, RecordsAHeightOnlyWhenAConfirmChangesIt) {
    // First analysis of a picture not in the file: the default is proposed and recorded.
    answer(kOptionsConfirm);
    // A fresh manuscript has height 0, so confirming the proposed 5 is already a change and is
    // written to the file.
    run();
    EXPECT_EQ(shown().control(kOptionsHeightEdit)->text, "5");
    EXPECT_EQ(files.content[kHeightsPath], "\"LETTRE.BMP\",5\r\n");

    // The same height again: nothing appended.
    answer(kOptionsConfirm);
    run();
    EXPECT_EQ(files.content[kHeightsPath], "\"LETTRE.BMP\",5\r\n");

    // A new height: appended; cancelling afterwards appends nothing.
    answer(kOptionsConfirm, "21");
    run();
    // The 30 is dropped with the cancel, and the manuscript keeps the 21 confirmed before.
    answer(kOptionsCancel, "30");
    run();
    EXPECT_EQ(files.content[kHeightsPath], "\"LETTRE.BMP\",5\r\n\"LETTRE.BMP\",21\r\n");
    EXPECT_EQ(m.realHeightCm, 21);
}

TEST_F(OptionsDialogTest, HeightFromTheFileIsProposedAndRecordedOnFirstConfirm) {
    // Two records carry the same name, and the later one, 29.7, is the height proposed.
    files.content[kHeightsPath] = "\"LETTRE.BMP\",12.5\r\n\"LETTRE.BMP\",29.7\r\n";
    answer(kOptionsConfirm);
    run();
    EXPECT_EQ(desk.dialogsShown[0].control(kOptionsHeightEdit)->text, "29.7");
    EXPECT_TRUE(m.heightsLookedUp);
    // The old height was 0 before the file was read.
    EXPECT_EQ(files.content[kHeightsPath],
              "\"LETTRE.BMP\",12.5\r\n\"LETTRE.BMP\",29.7\r\n\"LETTRE.BMP\",29.7\r\n");

    // The file is read once per loaded manuscript: later records are not seen.
    files.content[kHeightsPath] += "\"LETTRE.BMP\",8\r\n";
    answer(kOptionsCancel);
    run();
    // The 8 is ignored because heightsLookedUp is already set on this manuscript.
    EXPECT_EQ(desk.dialogsShown[1].control(kOptionsHeightEdit)->text, "29.7");
}

TEST_F(OptionsDialogTest, WithoutAHeightsFile) {
    answer(kOptionsConfirm, "14");
    // A null heights file is allowed: the typed height still applies, the lookup counts as done,
    // and nothing is reported.
    chosen = askAnalysisOptions(options, m, desk, nullptr, true, 1, heightsUnreadableTold);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->realHeightCm, 14);
    EXPECT_EQ(m.realHeightCm, 14);
    EXPECT_TRUE(m.heightsLookedUp);
    EXPECT_TRUE(desk.messages.empty());
}

TEST_F(OptionsDialogTest, AHeightThatCannotBeRecordedIsToldAfterTheDialogAndTheRunGoesOn) {
    const struct {
        bool french;
        // Written directly in code page 1252. The e after \xE9 appears as \x65 because a hex
        // escape would otherwise take in the following e as another digit.
        const char* notice;
    } cases[] = {
        {true, "La hauteur n'a pas pu \xEAtre enregistr\xE9\x65."},
        {false, "The height could not be recorded."},
    };
    files.failWrites = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        desk.messages.clear();
        // Starts at a value the count cannot plausibly have, so the later check for 0 also proves
        // that the responder ran.
        size_t messagesAtDialog = 99;
        desk.dialogResponders.push_back([&](const DialogSpec& form) {
            messagesAtDialog = desk.messages.size();
            DialogResult r = DialogResult::untouched(form, kOptionsConfirm);
            // Each pass types another height, because an unchanged one would not be written and
            // the failure would never arise.
            r.edits[kOptionsHeightEdit] = c.french ? "21" : "22";
            return r;
        });
        run(c.french);
        ASSERT_TRUE(chosen);
        // The typed height is used for the analysis even though it could not be recorded.
        EXPECT_EQ(chosen->realHeightCm, c.french ? 21 : 22);
        EXPECT_EQ(messagesAtDialog, 0u);
        ASSERT_EQ(desk.messages.size(), 1u);
        EXPECT_EQ(desk.messages[0].text, c.notice);
        EXPECT_EQ(desk.messages[0].kind, MessageKind::Notice);
    }
    // The same height again is not written, so nothing is told.
    desk.messages.clear();
    // The manuscript already took over 22 in the last pass despite the failed write, so this
    // confirm changes nothing.
    answer(kOptionsConfirm);
    run();
    EXPECT_TRUE(desk.messages.empty());
    EXPECT_FALSE(files.exists(kHeightsPath));
}

// A heights file that is there but cannot be read.
class UnreadableFiles : public MemoryFiles {
  public:
    // An empty result stands for a failed read; everything else behaves as in MemoryFiles.
    std::optional<std::string> readAll(const std::string&) const override { return std::nullopt; }
};

TEST_F(OptionsDialogTest, AnUnreadableHeightsFileIsToldOnceBeforeTheDialog) {
    UnreadableFiles unreadable;
    unreadable.content[kHeightsPath] = "\"LETTRE.BMP\",12\r\n";
    HeightsFile file(unreadable, kHeightsPath);
    size_t messagesAtDialog = 0;
    // Set as the default responder because it has to serve all three dialogs. It notes how many
    // messages had appeared by the time each one opened.
    desk.defaultResponder = [&](const DialogSpec& form) {
        messagesAtDialog = desk.messages.size();
        return DialogResult::untouched(form, kOptionsConfirm);
    };
    for (const char* name : {"LETTRE.BMP", "NOTE.BMP", "LETTRE.BMP"}) {
        SCOPED_TRACE(name);
        // Each fresh manuscript looks up its height again, so the read fails three times; only the
        // shared flag keeps the notice from repeating.
        m = named(name);
        chosen = askAnalysisOptions(options, m, desk, &file, true, 1, heightsUnreadableTold);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->realHeightCm, 5);
        // On the first pass this shows that the notice came before the dialog, on later passes
        // that no second one followed.
        EXPECT_EQ(messagesAtDialog, 1u);
    }
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_EQ(desk.messages[0].text, "Le fichier des hauteurs n'a pas pu \xEAtre lu.");
    EXPECT_EQ(desk.messages[0].kind, MessageKind::Notice);
    EXPECT_TRUE(heightsUnreadableTold);
}

}  // namespace
}  // namespace scriptal
