// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/slots_and_windows.h"
#include "tests/shell/shell_fixture.h"

namespace scriptal::testing {
namespace {

// The headless desktop's decoration: borders 4 px, caption 20 px.
constexpr int kExtraW = 2 * 4;
// Comes to 27, so a picture of 100 by 80 needs an outer window of 108 by 107.
constexpr int kExtraH = 2 * 4 + 20 - 1;

// Windows are numbered by slot: slot k shows its picture in window 2k - 2 and its report in the
// next one, so slot 2 owns windows 2 and 3, and slot 3 owns 4 and 5.
class WindowsTest : public ShellTest {
  protected:
    // Opens slot k's report window with `lines` as its report.
    void openReport(int k, std::vector<std::string> lines = {"A report", " "}) {
        // The lines are captured by value because the function stays in the shell's state after
        // openReport has returned. It ignores the slot asked for, so a second openReport replaces
        // the text for both.
        s.reportLines = [lines](ShellState&, int) { return lines; };
        // Stored in French whatever s.french says; the title test expects this exact text back
        // after a restore.
        s.windowTitles[reportWindowOf(k)] = "Analyse de " + namePart(s.slot[k].manuscript.name);
        openDocumentWindow(s, d, reportWindowOf(k));
    }
    // at() throws for a window missing from the table, where operator[] would quietly add an empty
    // entry.
    Rect outer(int w) { return d.windowTable.at(w).outer; }
};

TEST_F(WindowsTest, ThirteenSlotsThenRefusalAndTheLowestFreedSlotIsReused) {
    start();
    for (int i = 0; i < 13; ++i) load(picture("P" + std::to_string(i) + ".BMP"));
    for (int k = 2; k <= 14; ++k) {
        EXPECT_TRUE(s.slot[k].loaded()) << k;
        EXPECT_EQ(s.slot[k].manuscript.imageWindow, 2 * k - 2);
        EXPECT_TRUE(d.exists(2 * k - 2)) << k;
    }
    const size_t dialogs = d.fileDialogsShown.size();
    command(kLoadCommand);
    EXPECT_EQ(d.fileDialogsShown.size(), dialogs);  // refused before the dialog
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Sorry, 14 files maximum ..."}));

    d.messageAnswers.push_back(MessageAnswer::Yes);
    // Window 8 is 2 * 5 - 2. The other twelve slots stay taken, so the next load can only go to
    // slot 5 and open this window again.
    event(EventKind::CloseRequest, 8);  // slot 5's image window
    EXPECT_FALSE(s.slot[5].loaded());
    EXPECT_EQ(s.slot[5].manuscript.name, "");
    load(picture("NEW.BMP"));
    EXPECT_EQ(s.slot[5].manuscript.name, "NEW.BMP");
    EXPECT_TRUE(d.exists(8));
    EXPECT_EQ(d.windowTable[8].title, "NEW.BMP");
}

TEST_F(WindowsTest, ImageWindowOpensAtItsPictureSizeOrTheDesk) {
    // Smaller than the second picture, so 400 by 300 is held to 300 by 200, while 100 by 80 still
    // fits with its frame.
    d.desk = Rect{0, 20, 300, 200};
    start();
    load(picture("SMALL.BMP", 100, 80));
    load(picture("LARGE.BMP", 400, 300));
    EXPECT_EQ(outer(2), (Rect{0, 0, 100 + kExtraW, 80 + kExtraH}));
    EXPECT_EQ(outer(4), (Rect{0, 0, 300, 200}));
    openReport(2);
    EXPECT_EQ(outer(3), (Rect{0, 0, 300, 200}));
    EXPECT_EQ(d.windowTable[3].lines, (std::vector<std::string>{"A report", " "}));
    // The line holding a single space counts too.
    EXPECT_EQ(s.slot[2].reportLineCount, 2);
}

TEST_F(WindowsTest, AnImageWindowNeverGrowsBeyondItsPicture) {
    start();
    load(picture("A.BMP", 100, 80));
    const Rect fit{0, 0, 100 + kExtraW, 80 + kExtraH};
    // Passing the fit of 108 by 107 in one direction resets both: 109 by 50 becomes 108 by 107,
    // not 108 by 50.
    const struct {
        const char* what;
        EventKind kind;
        int width, height;
        int expectW, expectH;
    } cases[] = {
        {"wider only", EventKind::Resized, fit.width + 1, 50, fit.width, fit.height},
        {"taller only", EventKind::Resized, 60, fit.height + 1, fit.width, fit.height},
        {"maximized", EventKind::Maximized, 1024, 748, fit.width, fit.height},
        {"smaller", EventKind::Resized, 60, 50, 60, 50},
        {"exactly the picture", EventKind::Resized, fit.width, fit.height, fit.width, fit.height},
    };
    for (const auto& c : cases) {
        // The size changes on the desktop first, and the event then lets the shell correct it.
        // Each case sets both sides, so the previous one leaves no trace.
        d.resize(2, c.width, c.height);
        event(c.kind, 2);
        EXPECT_EQ(outer(2).width, c.expectW) << c.what;
        EXPECT_EQ(outer(2).height, c.expectH) << c.what;
    }
    // Report windows are left as the user sizes them.
    openReport(2);
    d.resize(3, 2000, 2000);
    event(EventKind::Resized, 3);
    EXPECT_EQ(outer(3).width, 2000);
}

TEST_F(WindowsTest, TitlesShortWhileIconizedAndFullOnRepaint) {
    start();
    load(picture("SCAN.BMP"));
    openReport(2);
    // The short title follows the language current when the window is iconized.
    for (bool french : {true, false}) {
        SCOPED_TRACE(french);
        s.french = french;
        const std::string shortReport = french ? "Analyse SCAN" : "Analysis SCAN";
        d.minimize(3);
        event(EventKind::Minimized, 3);
        EXPECT_EQ(d.windowTable[3].title, shortReport);
        event(EventKind::Repaint, 3);  // still iconized: the short title stays
        EXPECT_EQ(d.windowTable[3].title, shortReport);
        d.restore(3);
        // The repaint after the restore brings the stored title back, in French even in the
        // English round.
        event(EventKind::Repaint, 3);
        EXPECT_EQ(d.windowTable[3].title, "Analyse de SCAN");
    }
    d.minimize(2);
    event(EventKind::Minimized, 2);
    EXPECT_EQ(d.windowTable[2].title, "SCAN.BMP");
}

TEST_F(WindowsTest, RepaintDrawsThePictureOnlyWhenOpen) {
    start();
    load(picture("A.BMP"));
    event(EventKind::Repaint, 2);
    EXPECT_EQ(countLog("draw picture 2"), 1);
    d.minimize(2);
    event(EventKind::Repaint, 2);
    // The log adds up over the whole test, so a count still at 1 means the iconized window drew
    // nothing.
    EXPECT_EQ(countLog("draw picture 2"), 1);
    event(EventKind::Repaint, 4);  // no such window
    EXPECT_EQ(countLog("draw picture 4"), 0);
}

TEST_F(WindowsTest, ClosingAsksAndAnImageWindowTakesItsReportAlong) {
    start();
    load(picture("A.BMP"));
    load(picture("B.BMP"));
    openReport(2);
    openReport(3);

    // With no answer queued, the headless desktop's reply counts as No and the window stays.
    event(EventKind::CloseRequest, 3);  // answered No
    EXPECT_TRUE(d.exists(3));
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_EQ(d.messages[0].text, "The window contents will be lost.");
    EXPECT_EQ(d.messages[0].kind, MessageKind::Confirmation);

    d.messageAnswers.push_back(MessageAnswer::Yes);
    event(EventKind::CloseRequest, 3);  // the report window alone
    EXPECT_FALSE(d.exists(3));
    EXPECT_TRUE(s.slot[2].loaded());

    d.messageAnswers.push_back(MessageAnswer::Yes);
    // A single Yes is queued for both windows: the report must go with its picture, without
    // needing a second confirmation.
    event(EventKind::CloseRequest, 4);  // slot 3's image window, its report too
    EXPECT_FALSE(d.exists(4));
    EXPECT_FALSE(d.exists(5));
    EXPECT_FALSE(s.slot[3].loaded());
    EXPECT_EQ(d.pictures.count(4), 0u);
    EXPECT_TRUE(d.exists(2));
}

TEST_F(WindowsTest, CloseAllAsksWaitsForTheMouseAndEmptiesEverySlot) {
    start();
    load(picture("A.BMP"));
    load(picture("B.BMP"));
    openReport(3);
    command(kCloseAllCommand);  // answered No
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"All the datas will be lost."}));
    EXPECT_EQ(d.messages[0].kind, MessageKind::Confirmation);
    EXPECT_TRUE(d.exists(2) && d.exists(4) && d.exists(5));

    d.messageAnswers.push_back(MessageAnswer::Yes);
    d.mouseCalls = 0;
    // The button is down at calls 1 and 2, so the command has to ask a third time before it goes
    // on. The counter is reset above because these are call numbers.
    d.mousePressAt = {1, 2};
    command(kCloseAllCommand);
    EXPECT_EQ(d.mouseCalls, 3);
    for (int w = 2; w <= 28; ++w) EXPECT_FALSE(d.exists(w)) << w;
    for (int k = 2; k <= 14; ++k) EXPECT_FALSE(s.slot[k].loaded()) << k;
    EXPECT_TRUE(d.pictures.empty());
}

}  // namespace
}  // namespace scriptal::testing
