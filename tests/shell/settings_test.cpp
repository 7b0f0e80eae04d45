// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>

#include <filesystem>

#include "shell/settings_and_language.h"
#include "shell/slots_and_windows.h"
#include "tests/shell/shell_fixture.h"

namespace scriptal::testing {
namespace {

std::string readBytes(const std::string& path) {
    // Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A settings file as a save writes it.
std::string settingsBytes(bool french, int margins, int direction, int isolated,
                          const std::string& dir) {
    // The block is 248 bytes: the 24-character signature, the language at 64, the three options at
    // 66, 68 and 70, and the directory from 200. The directory's field has 48 bytes, so a name of
    // up to 47 characters keeps its closing zero, and one longer than 48 would lengthen the block.
    std::string b(248, '\0');
    b.replace(0, 24, "VELM_INF1.001.00SCRIPTAL");
    b[64] = french ? '\xFF' : '\0';
    b[66] = static_cast<char>(margins);
    b[68] = static_cast<char>(direction);
    b[70] = static_cast<char>(isolated);
    b.replace(200, dir.size(), dir);
    return b;
}

class SettingsTest : public ShellTest {
  protected:
    // Must come before the shell is started, since the settings are read at the start. The
    // temporary stream closes on return, so the file is complete by then.
    void writeSettings(const std::string& bytes) {
        std::ofstream(s.settingsFile, std::ios::binary) << bytes;
    }
};

TEST_F(SettingsTest, SaveAfterADefaultStartWritesTheDefaultBlock) {
    start();
    // The program's folder is what a default start saves. Beyond 47 characters it would not fit
    // the field, and the comparison below would fail for that reason alone.
    ASSERT_LE(programDir().size(), 47u);
    command(kSaveSetupCommand);
    EXPECT_EQ(readBytes(s.settingsFile), settingsBytes(false, 1, 1, 0, programDir()));
    ASSERT_EQ(d.modelessShown.size(), 1u);
    EXPECT_EQ(d.modelessShown[0].control(100)->text, " Saving setup ...");
    EXPECT_EQ(d.log.back(), "cursor normal");
    EXPECT_TRUE(d.messages.empty());
}

TEST_F(SettingsTest, ReadsLanguageOptionsAndDirectory) {
    std::string bytes = settingsBytes(false, 0, 1, 1, pagesDir());
    bytes[64] = 1;  // any nonzero byte reads as French
    bytes[30] = 'x';
    bytes[65] = 'y';
    bytes[100] = 'z';  // in the zeros from 72 to 199
    bytes[246] = 'w';  // after the directory's terminator
    writeSettings(bytes);
    start();
    EXPECT_TRUE(s.french);
    EXPECT_EQ(s.options, (StoredAnalysisOptions{0, 1, 1}));
    EXPECT_EQ(s.pictureDirectory, pagesDir());
    EXPECT_EQ(s.reportFileDirectory, "");  // no text file saved yet
    EXPECT_EQ(d.menuBar[1], "&Charger...");

    // A save writes 255 for French, zeros from 72 to 199 and keeps the bytes it never writes.
    s.options.removeIsolatedPixels = 0;
    command(kSaveSetupCommand);
    // Built from the clean block: the language byte is 255 although 1 was read, and byte 100 is
    // zero again. Only the bytes at 30, 65 and 246 are put back, as a save leaves them alone.
    std::string expected = settingsBytes(true, 0, 1, 0, pagesDir());
    expected[30] = 'x';
    expected[65] = 'y';
    expected[246] = 'w';
    EXPECT_EQ(readBytes(s.settingsFile), expected);
    EXPECT_EQ(d.modelessShown.back().control(100)->text, " Enregistrement de la configuration...");
}

TEST_F(SettingsTest, ShortFilesAndLostDirectoriesFallBack) {
    const struct {
        const char* what;
        std::string bytes;
        bool french;
    } cases[] = {
        {"shorter than 248 bytes", settingsBytes(true, 0, 0, 1, pagesDir()).substr(0, 247), false},
        {"directory no longer there", settingsBytes(true, 0, 0, 1, pagesDir() + "/gone"), true},
        {"empty directory", settingsBytes(true, 0, 0, 1, ""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.bytes);
        // Each case starts on a new desktop and state, so nothing read in one can pass for a
        // result of the next. The program's own path is carried over because the fallback folder
        // comes from it.
        HeadlessDesktop fresh;
        fresh.ownPath = d.ownPath;
        ShellState st;
        st.settingsFile = s.settingsFile;
        startShell(st, fresh);
        EXPECT_EQ(st.french, c.french);
        EXPECT_EQ(st.pictureDirectory, programDir());
        EXPECT_EQ(st.options,
                  c.french ? (StoredAnalysisOptions{0, 0, 1}) : (StoredAnalysisOptions{1, 1, 0}));
    }
}

TEST_F(SettingsTest, OnlyTheBlockOfAHugeFileIsRead) {
    writeSettings(settingsBytes(true, 0, 1, 1, pagesDir()));
    std::filesystem::resize_file(s.settingsFile, uintmax_t{2} << 30);  // sparse
    // Reading the 2 GB whole would exceed this limit.
    rlimit old{};
    ::getrlimit(RLIMIT_AS, &old);
    // The first number in statm is the size of the address space in pages. The limit is that size,
    // counted in pages of 4096 bytes, plus 512 MiB: room for a normal start, but not for 2 GiB.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (rlim_t{512} << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    // The failure is only noted here. An assertion that returned at this point would leave the
    // tight limit in force for the rest of the process, so the old limit is put back first.
    bool threw = false;
    try {
        start();
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    ::setrlimit(RLIMIT_AS, &old);
    ASSERT_FALSE(threw);
    EXPECT_TRUE(s.french);
    EXPECT_EQ(s.pictureDirectory, pagesDir());
}

TEST_F(SettingsTest, ADirectoryTooLongForItsFieldIsSavedEmpty) {
    start();
    // The last part alone has 60 characters, more than the 47 that fit. A cut path would name
    // another folder, so the field is left empty.
    s.pictureDirectory = pagesDir() + "/" + std::string(60, 'd');
    command(kSaveSetupCommand);
    const std::string bytes = readBytes(s.settingsFile);
    ASSERT_EQ(bytes.size(), 248u);
    EXPECT_EQ(bytes, settingsBytes(false, 1, 1, 0, ""));

    s.pictureDirectory = std::string(47, 'e');  // the longest that fits
    command(kSaveSetupCommand);
    // From byte 200 to the end there are 48 bytes: the 47 letters and the closing zero.
    EXPECT_EQ(readBytes(s.settingsFile).substr(200), std::string(47, 'e') + '\0');
}

TEST_F(SettingsTest, AFolderTooLongForItsFieldIsKeptWholeBesideTheSettings) {
    start();
    const std::string longFolder = pagesDir() + "/" + std::string(60, 'd');
    // The folder has to exist, since a start does not keep one that is gone.
    std::filesystem::create_directories(longFolder);
    s.pictureDirectory = longFolder;
    command(kSaveSetupCommand);
    EXPECT_EQ(readBytes(s.settingsFile), settingsBytes(false, 1, 1, 0, ""));

    // Read back when the field is empty or a prefix of it, never over another folder.
    const struct {
        const char* what;
        std::string field;
        std::string expected;
    } cases[] = {
        {"empty field", "", longFolder},
        {"a prefix", pagesDir(), longFolder},
        {"another folder", programDir(), programDir()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(settingsBytes(false, 1, 1, 0, c.field));
        HeadlessDesktop fresh;
        fresh.ownPath = d.ownPath;
        // The new desktop gets the preferences as the save left them, as a second start of the
        // program would find them.
        fresh.preferences = d.preferences;
        ShellState st;
        st.settingsFile = s.settingsFile;
        startShell(st, fresh);
        EXPECT_EQ(st.pictureDirectory, c.expected);
    }
}

TEST_F(SettingsTest, WithoutAKnownFolderLoadOpensOnTheUsersPictures) {
    const std::string pictures = (dir / "Pictures").string();
    std::filesystem::create_directories(pictures);
    // Two ways to have no known folder: no settings file at all, and one whose folder no longer
    // exists.
    for (bool settings : {false, true}) {
        SCOPED_TRACE(settings);
        std::filesystem::remove(s.settingsFile);
        if (settings) writeSettings(settingsBytes(false, 1, 1, 0, pagesDir() + "/gone"));
        HeadlessDesktop fresh;
        fresh.ownPath = d.ownPath;
        fresh.userPictures = pictures;
        ShellState st;
        st.settingsFile = s.settingsFile;
        startShell(st, fresh);
        EXPECT_EQ(st.pictureDirectory, pictures);
        Event load{EventKind::MenuCommand, 1, kLoadCommand, 0};
        // The event is handled directly with this case's state and desktop, because the fixture's
        // command helper takes neither and works on its own.
        handleEvent(st, fresh, load);
        ASSERT_EQ(fresh.fileDialogsShown.size(), 1u);
        EXPECT_EQ(fresh.fileDialogsShown[0].directory, pictures);
    }
}

// Without a pictures folder the first Load dialog opens the home folder; without either, the
// program's folder.
TEST_F(SettingsTest, WithoutAPicturesFolderLoadOpensTheHomeFolder) {
    const std::string home = (dir / "home").string();
    std::filesystem::create_directories(home);
    // The first case names a pictures folder that was never created, so the home folder is used.
    // In the last even the home folder is absent; the empty expectation there stands for the
    // program's folder.
    const struct {
        std::string pictures, home, expected;
    } cases[] = {
        {(dir / "home" / "Pictures").string(), home, home},
        {"", home, home},
        {"", (dir / "gone").string(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures + " " + c.home);
        std::filesystem::remove(s.settingsFile);
        HeadlessDesktop fresh;
        fresh.ownPath = d.ownPath;
        fresh.userPictures = c.pictures;
        fresh.userHome = c.home;
        ShellState st;
        st.settingsFile = s.settingsFile;
        startShell(st, fresh);
        // Worked out after the start, which is when the state learns the program's folder.
        const std::string expected = c.expected.empty() ? st.programDirectory : c.expected;
        Event load{EventKind::MenuCommand, 1, kLoadCommand, 0};
        handleEvent(st, fresh, load);
        ASSERT_EQ(fresh.fileDialogsShown.size(), 1u);
        EXPECT_EQ(fresh.fileDialogsShown[0].directory, expected);
    }
}

TEST_F(SettingsTest, ASaveThatFailsSaysSo) {
    // Set before the start; the parent folder does not exist, so the save cannot create the file.
    s.settingsFile = (dir / "no-such-dir" / "SCRIPTAL.INF").string();
    start();
    for (bool french : {false, true}) {
        d.messages.clear();
        s.french = french;
        command(kSaveSetupCommand);
        ASSERT_EQ(d.messages.size(), 1u);
        EXPECT_EQ(d.messages[0].text, french ? "Impossible d'enregistrer la configuration."
                                             : "The setup could not be saved.");
        EXPECT_EQ(d.messages[0].kind, MessageKind::Notice);
        EXPECT_FALSE(d.noticeUp);
    }
}

// Answers the language box by choosing English (id 100) or French (id 101) and pressing OK.
HeadlessDesktop::DialogResponder choose(bool french) {
    // The flag is captured by value because the responder is queued and runs after this function
    // has returned. Control 102 is the button that closes the box.
    return [french](const DialogSpec& box) {
        DialogResult r = DialogResult::untouched(box, 102);
        r.checks[100] = !french;
        r.checks[101] = french;
        return r;
    };
}

TEST_F(SettingsTest, LanguageBoxShowsTheCurrentLanguage) {
    start();
    d.dialogResponders.push_back(choose(false));
    command(kLanguageCommand);
    ASSERT_EQ(d.dialogsShown.size(), 1u);
    const DialogSpec& box = d.dialogsShown[0];
    EXPECT_EQ(box.box, 0);
    EXPECT_EQ(box.title, "Scriptal");
    // The box is centred in an area 1024 wide and 748 high that begins 20 below the top: x = 898 /
    // 2 = 449 and y = 20 + 562 / 2 = 301.
    EXPECT_EQ((Rect{box.x, box.y, box.width, box.height}),
              (Rect{(1024 - 126) / 2, 20 + (748 - 186) / 2, 126, 186}));
    ASSERT_NE(box.control(101), nullptr);
    EXPECT_EQ(box.control(101)->text,
              "Fran\xE7"
              "ais");
    EXPECT_TRUE(box.control(100)->flags & kChecked);
    EXPECT_FALSE(box.control(101)->flags & kChecked);
    EXPECT_TRUE(box.control(102)->flags & kDefaultButton);
    // The language already in use: the menus are not rebuilt.
    EXPECT_EQ(countLog("menu bar"), 1);
}

TEST_F(SettingsTest, LanguageSwitchRebuildsTheMenusAndKeepsOpenWindows) {
    start();
    // The text depends on the language at the time of the call, so the lines of an open window
    // show whether they were made again after the switch.
    s.reportLines = [](ShellState& st, int) {
        return std::vector<std::string>{st.french ? "Rapport" : "Report"};
    };
    load(picture("A.BMP"));
    load(picture("B.BMP"));
    // No analysis has run in this test, so the window's title is supplied by hand.
    s.windowTitles[3] = "Analysis of A";
    openDocumentWindow(s, d, 3);

    d.dialogResponders.push_back(choose(true));
    command(kLanguageCommand);
    EXPECT_TRUE(s.french);
    EXPECT_EQ(d.menuBar[kAnalyseCommand], "&Analyse...");
    // Rebuilding must give the items the state that fits the loaded pictures and the open window,
    // not the greyed state of an empty shell.
    EXPECT_TRUE(d.itemEnabled(kAnalyseCommand));
    EXPECT_TRUE(d.itemEnabled(kRowsCommand));
    // An open report keeps its language and title; new messages follow the switch.
    EXPECT_EQ(d.windowTable[3].lines, (std::vector<std::string>{"Report"}));
    EXPECT_EQ(d.windowTable[3].title, "Analysis of A");
    // No answer is queued, so this only brings up the question in the new language; the Yes queued
    // below is what closes everything.
    command(kCloseAllCommand);
    EXPECT_EQ(d.messages.back().text,
              "Toutes les donn\xE9"
              "es vont \xEAtre perdues.");

    // Back to English with no window left: the rebuilt menus grey again.
    d.messageAnswers.push_back(MessageAnswer::Yes);
    command(kCloseAllCommand);
    d.dialogResponders.push_back(choose(false));
    command(kLanguageCommand);
    EXPECT_EQ(d.menuBar[kAnalyseCommand], "&Analysis...");
    EXPECT_FALSE(d.itemEnabled(kAnalyseCommand));
    EXPECT_FALSE(d.itemEnabled(kCloseAllCommand));
    EXPECT_TRUE(d.itemEnabled(kLoadCommand));
}

TEST_F(SettingsTest, LanguageSwitchTurnsAnOpenHelpWindowToTheGuideOfTheLanguage) {
    start();
    const std::string fr = programDir() + "/scriptaf.html", en = programDir() + "/scriptae.html";
    // Only the English guide exists at first, so a switch to French has nothing to turn to.
    std::ofstream(en) << "<html></html>";
    using Shown = std::vector<HeadlessDesktop::ShownGuide>;

    // A closed help window stays closed.
    d.dialogResponders.push_back(choose(true));
    command(kLanguageCommand);
    EXPECT_TRUE(d.guidesShown.empty());

    // Back to English, so that Help opens the guide that exists.
    d.dialogResponders.push_back(choose(false));
    command(kLanguageCommand);
    command(kHelpCommand);
    // Without a French guide the English one stays, and nothing is said.
    d.dialogResponders.push_back(choose(true));
    command(kLanguageCommand);
    EXPECT_EQ(d.guidesShown, (Shown{{en, false}}));
    EXPECT_TRUE(d.messages.empty());

    std::ofstream(fr) << "<html></html>";
    // The shell is in French with the English guide still on view. Going to English and back makes
    // two real switches, now that both guides exist.
    d.dialogResponders.push_back(choose(false));
    command(kLanguageCommand);
    d.dialogResponders.push_back(choose(true));
    command(kLanguageCommand);
    // The list holds all guides since the start: the one opened by Help, the English one shown
    // again on the way back, then the French one.
    EXPECT_EQ(d.guidesShown, (Shown{{en, false}, {en, false}, {fr, true}}));
}

}  // namespace
}  // namespace scriptal::testing
