// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include "tests/shell/shell_fixture.h"

namespace scriptal::testing {
namespace {

// Puts the French and English guides in the program's directory, or takes them away.
void placeGuides(const std::string& directory, bool french, bool english) {
    for (const auto& [name, present] :
         {std::pair{"/scriptaf.html", french}, {"/scriptae.html", english}}) {
        std::filesystem::remove(directory + name);
        if (present) std::ofstream(directory + name) << "<html></html>";
    }
}

TEST_F(ShellTest, HelpShowsTheGuideOfTheLanguageInTheHelpWindow) {
    start();
    // A missing guide is named with the path looked at.
    const std::string frenchMissing =
        "Guide de l'utilisateur introuvable. Cherch\xE9 ici : " + programDir() + "/scriptaf.html";
    const std::string englishMissing =
        "The user guide was not found. Looked for it here: " + programDir() + "/scriptae.html";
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
        d.guidesShown.clear();
        d.messages.clear();
        s.french = c.french;
        command(kHelpCommand);
        EXPECT_EQ(messageTexts(), c.messages);
        EXPECT_TRUE(d.started.empty()) << "no viewer beside the help window";
        if (c.shown.empty()) {
            EXPECT_TRUE(d.guidesShown.empty());
        } else {
            EXPECT_EQ(d.guidesShown, (std::vector<HeadlessDesktop::ShownGuide>{
                                         {programDir() + "/" + c.shown, c.french}}));
        }
    }
}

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
            ASSERT_EQ(d.started.size(), 1u);
            EXPECT_EQ(d.started[0],
                      std::make_pair(std::string("xdg-open"), programDir() + "/" + c.opened));
        }
    }
}

TEST_F(ShellTest, MemoryBoxReportsFreeAndOccupiedBytes) {
    d.freeBlock = 1000;
    start();
    d.freeBlock = 1500;  // more free than at start-up: occupied is negative
    d.freeDisk = 123456789012;
    for (bool french : {false, true}) {
        s.french = french;
        d.dialogsShown.clear();
        d.log.clear();
        command(kMemoryInfoCommand);
        ASSERT_EQ(d.dialogsShown.size(), 1u);
        const DialogSpec& box = d.dialogsShown[0];
        EXPECT_EQ(box.box, 0);
        EXPECT_EQ(box.title,
                  french ? "Scriptal - Informations m\xE9moire" : "SCRIPTAL - Memory informations");
        EXPECT_EQ((Rect{box.x, box.y, box.width, box.height}),
                  (Rect{(1024 - 279) / 2, 20 + (748 - 126) / 2, 279, 126}));
        EXPECT_EQ(box.control(100)->text, french ? "Espace libre sur disque : 123456789012"
                                                 : "Free space on disk : 123456789012");
        EXPECT_EQ(box.control(101)->text,
                  french ? "M\xE9moire vive disponible : 1500" : "Free R.A.M. : 1500");
        EXPECT_EQ(box.control(102)->text, french ? "M\xE9moire vive occup\xE9"
                                                   "e : -500"
                                                 : "Occupied R.A.M. : -500");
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
    EXPECT_EQ(box.title.rfind("Scriptal ", 0), 0u);
    EXPECT_EQ((Rect{box.x, box.y, box.width, box.height}),
              (Rect{(1024 - 414) / 2, 20 + (748 - 150) / 2, 414, 150}));
    const auto icon =
        std::find_if(box.controls.begin(), box.controls.end(),
                     [](const DialogControl& c) { return c.kind == ControlKind::Icon; });
    ASSERT_NE(icon, box.controls.end());
    EXPECT_EQ(std::make_pair(icon->x, icon->y), std::make_pair(185, 20));
    const DialogControl* ok = box.control(103);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ((Rect{ok->x, ok->y, ok->width, ok->height}), (Rect{170, 100, 70, 20}));
}

TEST_F(ShellTest, SplashPicturesShowInWindowOneBeforeTheFrame) {
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(pagesDir());
    picture("SCRIPTAL.BMP", 40, 30);
    start();
    std::filesystem::current_path(here);
    const std::vector<std::string> splash = {"cursor busy",    "open 1 ",           "picture 1",
                                             "draw picture 1", "release picture 1", "close 1",
                                             "cursor normal",  "open 1 Scriptal"};
    ASSERT_GE(d.log.size(), splash.size() + 1);
    EXPECT_EQ(std::vector<std::string>(d.log.begin() + 1, d.log.begin() + 1 + splash.size()),
              splash);  // after "3d on", with VELM.BMP missing

    HeadlessDesktop none;
    none.ownPath = d.ownPath;
    ShellState st;
    st.settingsFile = s.settingsFile;
    startShell(st, none);
    EXPECT_EQ(none.log[1], "open 1 Scriptal");
}

}  // namespace
}  // namespace scriptal::testing
