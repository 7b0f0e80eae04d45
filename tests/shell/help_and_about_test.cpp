// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include "shell/help_and_about.h"
#include "tests/shell/shell_fixture.h"

namespace scriptal::testing {
namespace {

// Puts the French and English guides in the program's directory, or takes them away.
void placeGuides(const std::string& directory, bool french, bool english) {
    // Each guide is removed before it is perhaps written again, so a case gets exactly the pair it
    // asks for, whatever the case before left behind. Removing a file that isn't there is no error
    // for std::filesystem::remove; it just returns false.
    for (const auto& [name, present] :
         {std::pair{"/scriptaf.html", french}, {"/scriptae.html", english}}) {
        std::filesystem::remove(directory + name);
        if (present) std::ofstream(directory + name) << "<html></html>";
    }
}

// The help command picks its guide from s.french alone. In the two missing cases the guide of the
// other language is present, and the test holds that it isn't shown in place of the missing one:
// the user gets a message with the path instead.
TEST_F(ShellTest, HelpShowsTheGuideOfTheLanguageInTheHelpWindow) {
    start();
    // A missing guide is named with the path looked at.
    const std::string frenchMissing =
        "Guide de l'utilisateur introuvable. Cherch\xE9 ici : " + programDir() + "/scriptaf.html";
    const std::string englishMissing =
        "The user guide was not found. Looked for it here: " + programDir() + "/scriptae.html";
    // A viewer that would start is in place, so an empty d.started proves that the command passed
    // it over for the help window, not that there was no viewer to start.
    d.programs["xdg-open"] = StartResult::Started;
    const struct {
        const char* what;
        bool french;
        bool frGuide, enGuide;
        std::vector<std::string> messages;
        std::string shown;  // the guide the help window shows
    } cases[] = {
        {"English", false, true, true, {}, "scriptae.html"},
        {"French", true, true, true, {}, "scriptaf.html"},
        {"French guide missing", true, false, true, {frenchMissing}, ""},
        {"English guide missing", false, true, false, {englishMissing}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        placeGuides(programDir(), c.frGuide, c.enGuide);
        // The desktop's records grow with each command, so those compared whole are emptied for
        // each case. d.started is left alone because it has to stay empty through all four cases.
        d.guidesShown.clear();
        d.messages.clear();
        s.french = c.french;
        command(kHelpCommand);
        EXPECT_EQ(messageTexts(), c.messages);
        EXPECT_TRUE(d.started.empty()) << "no viewer beside the help window";
        if (c.shown.empty()) {
            EXPECT_TRUE(d.guidesShown.empty());
        } else {
            // The record pairs the full path with the language flag, so a right file shown under
            // the wrong language would fail too.
            EXPECT_EQ(d.guidesShown, (std::vector<HeadlessDesktop::ShownGuide>{
                                         {programDir() + "/" + c.shown, c.french}}));
        }
    }
}

// With no help window the guide goes to xdg-open. The guide is looked for first: when it is
// missing nothing is started, even though the viewer in those cases would start. When it is there,
// the outcome of the viewer decides whether a message follows.
TEST_F(ShellTest, HelpWithoutAHelpWindowOpensTheGuideOfTheLanguageOrSaysWhatIsMissing) {
    start();
    const std::string frenchMissing =
        "Guide de l'utilisateur introuvable. Cherch\xE9 ici : " + programDir() + "/scriptaf.html";
    const std::string englishMissing =
        "The user guide was not found. Looked for it here: " + programDir() + "/scriptae.html";
    d.hasHelpWindow = false;
    const struct {
        const char* what;
        bool french;
        bool frGuide, enGuide;
        std::optional<StartResult> viewer;  // none: not installed
        std::vector<std::string> messages;
        std::string opened;  // the guide handed to the viewer
    } cases[] = {
        {"French guide missing", true, false, true, StartResult::Started, {frenchMissing}, ""},
        {"English guide missing", false, true, false, StartResult::Started, {englishMissing}, ""},
        {"no viewer", false, false, true, std::nullopt, {"XDG-OPEN matchless."}, "scriptae.html"},
        {"no viewer, French",
         true,
         true,
         false,
         std::nullopt,
         {"XDG-OPEN introuvable."},
         "scriptaf.html"},
        {"viewer failed otherwise", false, false, true, StartResult::Failed, {}, "scriptae.html"},
        {"French guide", true, true, false, StartResult::Started, {}, "scriptaf.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        placeGuides(programDir(), c.frGuide, c.enGuide);
        // An entry absent from d.programs stands for a program that is not installed, so the entry
        // of the previous case must go before this one is set. Absence leads to the message that
        // names XDG-OPEN, whereas StartResult::Failed leads to no message.
        d.programs.clear();
        if (c.viewer) d.programs["xdg-open"] = *c.viewer;
        d.started.clear();
        d.messages.clear();
        s.french = c.french;
        command(kHelpCommand);
        EXPECT_EQ(messageTexts(), c.messages);
        if (c.opened.empty()) {
            EXPECT_TRUE(d.started.empty());
        } else {
            // The attempt is recorded whether or not it succeeds, so the cases without a viewer
            // and with a failing one also expect one entry. The size is asserted first because the
            // next check indexes the list.
            ASSERT_EQ(d.started.size(), 1u);
            EXPECT_EQ(d.started[0],
                      std::make_pair(std::string("xdg-open"), programDir() + "/" + c.opened));
        }
    }
}

// Units are decimal. Below 1,000,000,000 bytes the size is in whole megabytes, rounded to the
// nearest: 499,999 bytes give 0 and 999,499,999 give 999. From there on it is in gigabytes with
// one decimal, so 12,345,678,901 gives 12.3. French takes a decimal comma, and the Latin-1
// no-break space A0 both between thousands and before the unit. The last French literal is split
// after that escape, since a hex escape would otherwise swallow the digits that follow.
TEST(ByteSize, MegabytesAndGigabytesWithTheLanguagesSeparators) {
    const struct {
        int64_t bytes;
        const char* english;
        const char* french;
    } cases[] = {
        {0, "0 MB", "0\xA0Mo"},
        {-5, "0 MB", "0\xA0Mo"},  // never negative
        {499'999, "0 MB", "0\xA0Mo"},
        {812'400'000, "812 MB", "812\xA0Mo"},
        {999'499'999, "999 MB", "999\xA0Mo"},
        {1'000'000'000, "1.0 GB", "1,0\xA0Go"},
        {12'345'678'901, "12.3 GB", "12,3\xA0Go"},
        {1'234'567'890'123, "1,234.6 GB",
         "1\xA0"
         "234,6\xA0Go"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byteSize(c.bytes, false), c.english) << c.bytes;
        EXPECT_EQ(byteSize(c.bytes, true), c.french) << c.bytes;
    }
}

TEST_F(ShellTest, MemoryBoxShowsFreeSpaceAndTheProgramsOwnMemory) {
    d.freeBlock = 1'000'000'000;
    start();
    // Taking the fall in free memory since start-up as the program's own would give 1.0 - 1.5 GB,
    // a negative size. The box must show the 85 MB of d.resident instead, and as free memory the
    // 1.5 GB of this moment, not the 1.0 GB of the start.
    d.freeBlock = 1'500'000'000;  // more free than at start-up: the program's memory stays apart
    d.freeDisk = 123'456'789'012;
    d.resident = 85'000'000;
    for (bool french : {false, true}) {
        s.french = french;
        d.dialogsShown.clear();
        // The log is emptied so that the comparison at the end of the loop sees just what this one
        // command wrote.
        d.log.clear();
        command(kMemoryInfoCommand);
        ASSERT_EQ(d.dialogsShown.size(), 1u);
        const DialogSpec& box = d.dialogsShown[0];
        EXPECT_EQ(box.box, 0);
        EXPECT_EQ(box.title,
                  french ? "Scriptal - Informations m\xE9moire" : "SCRIPTAL - Memory informations");
        // The box is centred in an area 1024 wide and 748 high that begins 20 below the top: x is
        // 342 and y is 20 + 311 = 331.
        EXPECT_EQ((Rect{box.x, box.y, box.width, box.height}),
                  (Rect{(1024 - 340) / 2, 20 + (748 - 126) / 2, 340, 126}));
        EXPECT_EQ(box.control(100)->text, french ? "Espace libre sur disque : 123,5\xA0Go"
                                                 : "Free space on disk : 123.5 GB");
        EXPECT_EQ(box.control(101)->text,
                  french ? "M\xE9moire vive disponible : 1,5\xA0Go" : "Free R.A.M. : 1.5 GB");
        EXPECT_EQ(box.control(102)->text, french ? "M\xE9moire vive occup\xE9"
                                                   "e : 85\xA0Mo"
                                                 : "Occupied R.A.M. : 85 MB");
        EXPECT_EQ(box.control(101)->y, 30);
        EXPECT_TRUE(box.control(103)->flags & kDefaultButton);
        EXPECT_EQ(d.log, (std::vector<std::string>{"3d off", "3d on"}));
    }
}

TEST_F(ShellTest, AboutBoxIsBoxOneWithTheIconAndOk) {
    start();
    command(kAboutCommand);
    ASSERT_EQ(d.dialogsShown.size(), 1u);
    const DialogSpec& box = d.dialogsShown[0];
    EXPECT_EQ(box.box, 1);
    // A search from the end that may only match at position 0 is a prefix test. What follows the
    // name is left open here and compared with the first text line below.
    EXPECT_EQ(box.title.rfind("Scriptal ", 0), 0u);
    EXPECT_EQ((Rect{box.x, box.y, box.width, box.height}),
              (Rect{(1024 - 414) / 2, 20 + (748 - 210) / 2, 414, 210}));
    const auto icon =
        std::find_if(box.controls.begin(), box.controls.end(),
                     [](const DialogControl& c) { return c.kind == ControlKind::Icon; });
    // The iterator is dereferenced next, so a box without an icon has to stop the test here.
    ASSERT_NE(icon, box.controls.end());
    EXPECT_EQ(std::make_pair(icon->x, icon->y), std::make_pair(185, 10));
    const DialogControl* ok = box.control(103);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ((Rect{ok->x, ok->y, ok->width, ok->height}), (Rect{170, 150, 70, 20}));
    // Name and version, what it does, its licence, where the guides are.
    std::vector<std::string> texts;
    // The texts are gathered in the order of the controls, so the indexes below check their order
    // as well as their wording.
    for (const DialogControl& c : box.controls)
        if (c.kind == ControlKind::StaticText) texts.push_back(c.text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], box.title);
    EXPECT_EQ(texts[1], "Graphological analysis of scanned handwritten pages.");
    EXPECT_EQ(texts[2], "Free software under the GPL-3.0-or-later licence.");
    EXPECT_EQ(texts[3], "User guides (F1): " + s.programDirectory);
}

TEST_F(ShellTest, SplashPicturesShowInWindowOneBeforeTheFrame) {
    const auto here = std::filesystem::current_path();
    // The splash pictures are looked for in the current directory, so the test moves there just
    // for the start. It moves back before the checks, or the directory would stay changed for the
    // tests that run after it.
    std::filesystem::current_path(pagesDir());
    picture("SCRIPTAL.BMP", 40, 30);
    start();
    std::filesystem::current_path(here);
    const std::vector<std::string> splash = {"cursor busy",    "open 1 ",           "picture 1",
                                             "draw picture 1", "release picture 1", "close 1",
                                             "cursor normal",  "open 1 Scriptal"};
    // The size is asserted first because the next line builds a range from the log's second entry
    // to the end of the splash entries, which must not run past the log.
    ASSERT_GE(d.log.size(), splash.size() + 1);
    EXPECT_EQ(std::vector<std::string>(d.log.begin() + 1, d.log.begin() + 1 + splash.size()),
              splash);  // after "3d on", with VELM.BMP missing

    // A second start, from the original directory and with a fresh desktop and state, finds no
    // splash picture: the frame is then the first window opened, right after the log's first
    // entry.
    HeadlessDesktop none;
    none.ownPath = d.ownPath;
    ShellState st;
    st.settingsFile = s.settingsFile;
    startShell(st, none);
    EXPECT_EQ(none.log[1], "open 1 Scriptal");
}

}  // namespace
}  // namespace scriptal::testing
