// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <functional>
#include <map>

#include "platform/cp1252.h"
#include "shell/menus.h"
#include "shell/slots_and_windows.h"
#include "tests/shell/shell_fixture.h"

namespace scriptal::testing {
namespace {

// Covers the start of the shell, its menu bar and the way events reach commands. The tests send
// events through the fixture or straight to handleEvent, then look at which items are enabled,
// what was logged and which windows and pictures remain. The two lists here split the menu items
// for the greying checks: these follow the open windows. The analysis item is in neither list,
// because it can be enabled with no window open. Where quitting is tested, each case has its own
// shell, since a shell that has quit handles nothing more.
constexpr int kWindowsItems[] = {kRowsCommand,    kColumnsCommand,    kTileCommand,
                                 kCascadeCommand, kIconizeAllCommand, kRestoreAllCommand,
                                 kCloseAllCommand};
// Items that must be enabled right after the start, before anything is loaded.
constexpr int kNeverGreyed[] = {kLoadCommand,       kQuitCommand,     kHelpCommand,
                                kMemoryInfoCommand, kLanguageCommand, kSaveSetupCommand,
                                kAboutCommand};

TEST_F(ShellTest, StartsInEnglishWithTheFrameAndGreyedItems) {
    start();
    EXPECT_FALSE(s.french);
    EXPECT_EQ(s.options, (StoredAnalysisOptions{1, 1, 0}));
    EXPECT_EQ(s.programDirectory, programDir());
    EXPECT_EQ(s.pictureDirectory, programDir());
    EXPECT_EQ(s.reportFileDirectory, "");  // no text file saved yet
    ASSERT_TRUE(d.exists(1));
    EXPECT_EQ(d.windowTable[1].kind, WindowKind::Frame);
    EXPECT_EQ(d.windowTable[1].outer, (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(d.windowTable[1].title, "Scriptal");
    EXPECT_EQ((Rect{s.deskLeft, s.deskTop, s.deskWidth, s.deskHeight}), d.desk);
    EXPECT_EQ(d.menuBar[kLoadCommand], "&Load...");
    EXPECT_FALSE(d.itemEnabled(kAnalyseCommand));
    for (int item : kWindowsItems) EXPECT_FALSE(d.itemEnabled(item)) << item;
    for (int item : kNeverGreyed) EXPECT_TRUE(d.itemEnabled(item)) << item;
    // The start must install this handler, since it is what keeps windows painted while a dialog
    // waits.
    EXPECT_TRUE(d.modalHandler);
}

TEST(MenuArray, HasFourMenusInBothLanguagesInWindows1252) {
    for (bool french : {false, true}) {
        const auto menu = menuArray(french);
        // An empty text closes each of the four menus, so the next title follows directly: the
        // ends at 4, 7 and 16 put titles at 5, 8 and 17.
        for (int end : {4, 7, 16, 25}) EXPECT_EQ(menu[end], "") << end;
        for (int sep : {2, 20, 22}) EXPECT_EQ(menu[sep], "-") << sep;
        for (int title : {0, 5, 8, 17}) EXPECT_NE(menu[title].find('&'), std::string::npos);
    }
    const auto fr = menuArray(true);
    EXPECT_EQ(fr[8], "Fen\xEA&tres");
    EXPECT_EQ(fr[kTileCommand], "&Mosa\xEFque");
    EXPECT_EQ(fr[kMemoryInfoCommand], "&Informations m\xE9moire...");
    EXPECT_EQ(fr[kAboutCommand], "A &propos de ...");
    const auto en = menuArray(false);
    EXPECT_EQ(en[kCloseAllCommand], "Close &all windows...");
    EXPECT_EQ(en[kAboutCommand], "&About Scriptal  ...");
    EXPECT_EQ(en[kHelpCommand], "&Help ...");
}

TEST_F(ShellTest, TheMenuBarIsInstalledInTheLanguageAsked) {
    start();
    for (bool french : {true, false}) {
        // The state is given the opposite language on purpose, so the result can only come from
        // the argument.
        s.french = !french;
        installMenuBar(s, d, french);
        const auto expected = menuArray(french);
        EXPECT_EQ(s.menuItemTexts, expected) << french;
        EXPECT_EQ(d.menuBar, std::vector<std::string>(expected.begin(), expected.end())) << french;
        // Installing the bar enables the items without regard to what is open; greying has to be
        // applied again afterwards.
        for (int item = 0; item <= kLastMenuIndex; ++item) EXPECT_TRUE(d.itemEnabled(item)) << item;
    }
}

TEST_F(ShellTest, GreyingFollowsTheWindowsAndPicturesLeft) {
    start();
    const std::string a = picture("A.BMP");
    const std::string b = picture("B.BMP");
    const std::string bad = writeFile("BAD.BMP", "not a picture at all");
    // Queues the Yes before the request, because closing a window asks for confirmation.
    const auto closeWindow = [&](int w) {
        d.messageAnswers.push_back(MessageAnswer::Yes);
        event(EventKind::CloseRequest, w);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        // Expected state after the step, for the analysis item and for the window items together.
        bool analysis, windows;
    };
    // The steps share one shell and build on each other: windows 2 and 4 belong to the first and
    // second picture, and the later loads rely on both having been closed. Reordering them changes
    // what each one tests.
    const Step steps[] = {
        {"first load", [&] { load(a); }, true, true},
        {"second load", [&] { load(b); }, true, true},
        {"close one image window", [&] { closeWindow(2); }, true, true},
        {"close the last image window", [&] { closeWindow(4); }, false, false},
        // An unreadable file leaves the analysis item enabled, as the load enabled it before
        // reading the picture.
        {"unreadable file", [&] { load(bad); }, true, false},
        {"load again", [&] { load(a); }, true, true},
        {"close all answered No", [&] { command(kCloseAllCommand); }, true, true},
        {"close all answered Yes",
         [&] {
             d.messageAnswers.push_back(MessageAnswer::Yes);
             command(kCloseAllCommand);
         },
         false, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(d.itemEnabled(kAnalyseCommand), step.analysis) << step.what;
        for (int item : kWindowsItems) EXPECT_EQ(d.itemEnabled(item), step.windows) << step.what;
    }
}

TEST_F(ShellTest, FrameCloseQuitsAtOnceAndQuitAsksFirst) {
    struct Case {
        const char* what;
        // Chooses the way out: true sends the Quit command, false a close request to the frame.
        bool menu;
        // An empty list leaves the question without an answer, which counts as No.
        std::vector<MessageAnswer> answers;
        bool quits;
        size_t questions;
    };
    const Case cases[] = {
        {"frame close box", false, {}, true, 0},
        {"Quit answered No", true, {}, false, 1},
        {"Quit answered Yes", true, {MessageAnswer::Yes}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessDesktop fresh;
        fresh.ownPath = d.ownPath;
        ShellState st;
        st.settingsFile = s.settingsFile;
        startShell(st, fresh);
        fresh.fileChoices.push_back(picture("A.BMP"));
        handleEvent(st, fresh, Event{EventKind::MenuCommand, 1, kLoadCommand, 0});
        // Assigned after the load, so that the answers are there for the question about quitting.
        fresh.messageAnswers.assign(c.answers.begin(), c.answers.end());
        handleEvent(st, fresh,
                    c.menu ? Event{EventKind::MenuCommand, 1, kQuitCommand, 0}
                           : Event{EventKind::CloseRequest, 1, 0, 0});
        EXPECT_EQ(st.quitting, c.quits);
        ASSERT_EQ(fresh.messages.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(fresh.messages[0].text, "Would you really quit ? ");
            EXPECT_EQ(fresh.messages[0].kind, MessageKind::Question);
        }
        // Windows, pictures and the loaded slot go together: gone after a quit, untouched after a
        // No.
        EXPECT_EQ(fresh.windowTable.empty(), c.quits);
        EXPECT_EQ(fresh.pictures.empty(), c.quits);
        EXPECT_EQ(st.slot[2].loaded(), !c.quits);
        if (c.quits) {
            EXPECT_EQ(fresh.log.back(), "3d off");
            // Nothing is handled once the program has quit.
            handleEvent(st, fresh, Event{EventKind::MenuCommand, 1, kLoadCommand, 0});
            // The one dialog is that of the load before the quit; a second would mean the late
            // command was still handled.
            EXPECT_EQ(fresh.fileDialogsShown.size(), 1u);
        }
    }
}

TEST_F(ShellTest, OutputMenuHandsTheChosenEntryToTheAnalysisCommand) {
    start();
    load(picture("A.BMP"));
    std::vector<int> outputs;
    // Stands in for the analysis and just records the entry it is given.
    s.analysisOutput = [&](ShellState&, Desktop&, int entry) { outputs.push_back(entry); };
    // The platform answers with positions from 1: 1 is the heading "Output device".
    const struct {
        int answer;
        int popup;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 0}};
    // A valid answer loses one for the heading, so 4 becomes entry 3. Dismissal (0), the heading
    // (1) and a position past the last entry (8) all become 0.
    for (const auto& c : cases) {
        d.popupChoices.push_back(c.answer);
        command(kAnalyseCommand);
        EXPECT_EQ(s.chosenOutput, c.popup) << c.answer;
        EXPECT_EQ(d.log.back(), "popup 120,120 7");
    }
    // Nine answers but six calls: those that became 0 must not reach the analysis.
    EXPECT_EQ(outputs, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ShellTest, F1OpensTheHelpWhateverTheWindow) {
    start();
    load(picture("A.BMP"));
    std::ofstream(programDir() + "/scriptae.html") << "<html></html>";
    // Window 1 is the frame and window 2 the picture just loaded.
    for (int w : {1, 2}) {
        Event key;
        key.kind = EventKind::KeyDown;
        key.window = w;
        // 0x3B is the PC scan code of F1. The next one, 0x3C, is F2 and must open nothing, which
        // is why two guides are expected and not three.
        key.scanCode = 0x3B;
        handleEvent(s, d, key);
    }
    Event other;
    other.kind = EventKind::KeyDown;
    other.window = 1;
    other.scanCode = 0x3C;
    handleEvent(s, d, other);
    ASSERT_EQ(d.guidesShown.size(), 2u);
    EXPECT_EQ(d.guidesShown[0].path, programDir() + "/scriptae.html");
}

TEST_F(ShellTest, PendingEventsAreHandledInOrderUntilTheProgramQuits) {
    start();
    d.fileChoices.push_back(picture("A.BMP"));
    // The close request comes third, so the load and the repaint are handled and the last command
    // stays in the queue.
    d.events = {Event{EventKind::MenuCommand, 1, kLoadCommand, 0},
                Event{EventKind::Repaint, 2, 0, 0}, Event{EventKind::CloseRequest, 1, 0, 0},
                Event{EventKind::MenuCommand, 1, kMemoryInfoCommand, 0}};
    processPendingEvents(s, d);
    EXPECT_TRUE(s.quitting);
    EXPECT_EQ(countLog("draw picture 2"), 1);  // the window was open when its repaint came
    ASSERT_EQ(d.events.size(), 1u);            // nothing is taken after the quit
    EXPECT_TRUE(d.dialogsShown.empty());
}

TEST_F(ShellTest, ModalWaitsRepaintDocumentWindowsAndDropEverythingElse) {
    start();
    load(picture("A.BMP"));
    const size_t dialogs = d.fileDialogsShown.size();
    // The same sort of queue as in normal running, but here it is drained by the desktop as during
    // a dialog: the load and the close request must be lost, not postponed.
    d.events = {Event{EventKind::MenuCommand, 1, kLoadCommand, 0},
                Event{EventKind::Repaint, 2, 0, 0}, Event{EventKind::CloseRequest, 1, 0, 0},
                Event{EventKind::Repaint, 9, 0, 0}};
    for (int i = 0; i < 4; ++i) d.processOneEvent();
    EXPECT_EQ(d.fileDialogsShown.size(), dialogs);
    EXPECT_FALSE(s.quitting);
    // Window 9 does not exist, and its repaint must pass without drawing or failing.
    EXPECT_EQ(countLog("draw picture 2"), 1);
    EXPECT_TRUE(d.events.empty());
}

TEST_F(ShellTest, ShortcutsReachTheOutputsAndCloseTheActiveWindow) {
    start();
    // The whole table is compared, so a shortcut added to the shell has to be added here as well.
    EXPECT_EQ(d.shortcuts, (std::map<int, std::string>{{kLoadCommand, "Ctrl+O"},
                                                       {kQuitCommand, "Ctrl+Q"},
                                                       {kHelpCommand, "F1"},
                                                       {kPrintCommand, "Ctrl+P"},
                                                       {kSaveTextCommand, "Ctrl+S"},
                                                       {kCopyReportCommand, "Ctrl+Shift+C"},
                                                       {kCloseWindowCommand, "Ctrl+W"}}));
    std::vector<int> outputs;
    s.analysisOutput = [&](ShellState&, Desktop&, int entry) { outputs.push_back(entry); };
    command(kPrintCommand);  // nothing loaded: nothing to analyse
    EXPECT_TRUE(outputs.empty());
    load(picture("A.BMP"));
    for (int c : {kPrintCommand, kSaveTextCommand, kCopyReportCommand}) command(c);
    // The shortcuts go straight to entries 2, 3 and 4 without showing the output menu.
    EXPECT_EQ(outputs, (std::vector<int>{2, 3, 4}));

    event(EventKind::MenuCommand, 1, kCloseWindowCommand);  // the frame: nothing to close
    EXPECT_TRUE(d.messages.empty());
    d.messageAnswers.push_back(MessageAnswer::Yes);
    // The window number of the event decides what is closed, so the same command that did nothing
    // on the frame now asks about the picture.
    event(EventKind::MenuCommand, 2, kCloseWindowCommand);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"The window contents will be lost."}));
    EXPECT_FALSE(d.exists(2));
    EXPECT_FALSE(s.slot[2].loaded());
}

TEST_F(ShellTest, RecentFilesKeepTheLastTenLatestFirst) {
    start();
    EXPECT_EQ(d.recentTitle, "&Recent files");
    EXPECT_TRUE(d.recentPaths.empty());
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) paths.push_back(picture("P" + std::to_string(i) + ".BMP", 20, 20));
    for (const std::string& path : paths) {
        load(path);
        // Called directly, so no question is asked, and slot 2 is free for the next of the twelve
        // loads.
        closeDocumentWindow(s, d, 2);  // the slot free again
    }
    ASSERT_EQ(d.recentPaths.size(), 10u);
    EXPECT_EQ(d.recentPaths.front(), paths[11]);
    // Twelve loads with room for ten: P11 comes first, P2 last, and P0 and P1 have dropped out.
    EXPECT_EQ(d.recentPaths.back(), paths[2]);
    EXPECT_EQ(d.firstRecentCommand, kFirstRecentCommand);

    // Loading again moves a file first, once; a file gone is greyed; an entry loads it.
    std::filesystem::remove(paths[5]);
    // P3 was already in the list, so it moves to the front without pushing another out, and the
    // length stays at ten.
    load(paths[3]);
    ASSERT_EQ(d.recentPaths.size(), 10u);
    EXPECT_EQ(d.recentPaths[0], paths[3]);
    EXPECT_EQ(d.recentPaths[1], paths[11]);
    EXPECT_EQ(std::count(d.recentPaths.begin(), d.recentPaths.end(), paths[3]), 1);
    const auto gone = std::find(d.recentPaths.begin(), d.recentPaths.end(), paths[5]);
    ASSERT_NE(gone, d.recentPaths.end());
    // The flags run parallel to the paths, so the position found in one list serves for the other.
    EXPECT_FALSE(d.recentPresent[gone - d.recentPaths.begin()]);
    EXPECT_TRUE(d.recentPresent[0]);
    command(kFirstRecentCommand + 1);
    // The entry after the first is P11, since P3 now heads the list. P3 still occupies slot 2, so
    // P11 goes into slot 3.
    EXPECT_EQ(s.slot[3].manuscript.name, "P11.BMP");
    EXPECT_EQ(d.recentPaths[0], paths[11]);
}

}  // namespace
}  // namespace scriptal::testing
