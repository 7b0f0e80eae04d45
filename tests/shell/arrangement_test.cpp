#include "shell/slots_and_windows.h"
#include "tests/shell/shell_fixture.h"

namespace scriptal::testing {
namespace {

class ArrangementTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        d.desk = Rect{0, 20, 641, 600};
        start();
        s.reportLines = [](ShellState&, int) { return std::vector<std::string>{"line"}; };
        load(picture("A.BMP", 100, 80));  // image window 2: 108 x 107 with its frame
        load(picture("B.BMP", 100, 80));  // image window 4
    }
    void openReport(int k) {
        s.windowTitles[reportWindowOf(k)] = "Analysis of " + namePart(s.slot[k].manuscript.name);
        openDocumentWindow(s, d, reportWindowOf(k));
    }
    Rect outer(int w) { return d.windowTable.at(w).outer; }
    void resizeFrame(int width, int height) {
        d.desk = Rect{0, 20, width, height};
        event(EventKind::Resized, 1);
    }
};

TEST_F(ArrangementTest, RowsGiveEqualBandsAndKeepImageWindowsToTheirPicture) {
    openReport(2);  // window 3
    command(kRowsCommand);
    EXPECT_EQ(outer(2), (Rect{0, 0, 108, 107}));
    EXPECT_EQ(outer(3), (Rect{0, 200, 641, 200}));
    EXPECT_EQ(outer(4), (Rect{0, 400, 108, 107}));
    openReport(3);  // a fourth window: bands of 150
    command(kRowsCommand);
    EXPECT_EQ(outer(3), (Rect{0, 150, 641, 150}));
    EXPECT_EQ(outer(4), (Rect{0, 300, 108, 107}));
    EXPECT_EQ(outer(5), (Rect{0, 450, 641, 150}));
}

TEST_F(ArrangementTest, ColumnsSkipIconizedWindowsAndFollowTheFrame) {
    openReport(2);
    openReport(3);
    const Rect iconized = outer(2);
    d.minimize(2);
    d.minimize(4);
    command(kColumnsCommand);
    EXPECT_EQ(outer(3), (Rect{0, 0, 320, 600}));  // 641 / 2: the last column stays free
    EXPECT_EQ(outer(5), (Rect{320, 0, 320, 600}));
    EXPECT_EQ(outer(2), iconized);

    resizeFrame(400, 300);
    EXPECT_EQ(s.deskWidth, 400);
    EXPECT_EQ(outer(3), (Rect{0, 0, 200, 300}));
    EXPECT_EQ(outer(5), (Rect{200, 0, 200, 300}));

    command(kRestoreAllCommand);
    EXPECT_FALSE(d.iconized(2));
    EXPECT_FALSE(d.iconized(4));
    EXPECT_EQ(outer(2), iconized);
    EXPECT_EQ(d.windowTable[2].title, "A.BMP");
}

TEST_F(ArrangementTest, NothingIsArrangedWithoutAnOpenWindow) {
    d.minimize(2);
    d.minimize(4);
    const Rect before = outer(2);
    for (int c : {kRowsCommand, kColumnsCommand, kTileCommand, kCascadeCommand}) {
        command(c);
        EXPECT_EQ(s.lastArrangement, c);
    }
    EXPECT_EQ(countLog("tile"), 0);
    EXPECT_EQ(countLog("cascade"), 0);
    EXPECT_EQ(outer(2), before);
}

TEST_F(ArrangementTest, FrameResizeTilesUntilAnArrangementIsChosen) {
    resizeFrame(800, 600);
    EXPECT_EQ(s.lastArrangement, kTileCommand);
    EXPECT_EQ(countLog("tile"), 1);
    command(kCascadeCommand);
    EXPECT_EQ(countLog("cascade"), 1);
    resizeFrame(700, 500);
    EXPECT_EQ(countLog("cascade"), 2);
    event(EventKind::Moved, 1);
    EXPECT_EQ(countLog("cascade"), 2);
}

TEST_F(ArrangementTest, IconizeAllGivesShortTitlesAndIsAppliedAgainOnResize) {
    openReport(2);
    command(kIconizeAllCommand);
    for (int w : {2, 3, 4}) EXPECT_TRUE(d.iconized(w)) << w;
    EXPECT_EQ(d.windowTable[3].title, "Analysis A");
    EXPECT_EQ(d.windowTable[4].title, "B.BMP");

    openReport(3);  // opened since: iconized at the next frame resize
    EXPECT_FALSE(d.iconized(5));
    resizeFrame(800, 600);
    EXPECT_TRUE(d.iconized(5));
    EXPECT_EQ(d.windowTable[5].title, "Analysis B");

    command(kRestoreAllCommand);
    for (int w : {2, 3, 4, 5}) EXPECT_FALSE(d.iconized(w)) << w;
    EXPECT_EQ(d.windowTable[3].title, "Analysis of A");
}

}  // namespace
}  // namespace scriptal::testing
