// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/arrangement.h"
#include "shell/slots_and_windows.h"
#include "tests/shell/shell_fixture.h"

namespace scriptal::testing {
namespace {

// Checks where the arrangement commands put the document windows and what a resized frame does to
// them. The fixture starts the shell on a desk of 641 x 600 with two pictures in windows 2 and 4,
// and openReport() adds their reports as windows 3 and 5. command() arranges the windows and
// leaves its choice in s.lastArrangement, which resizeFrame() then causes to be applied again.
// Report windows fill the place they are given, while image windows keep to the size of their
// picture and are cut only where the place is smaller.
class ArrangementTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The odd width leaves a remainder when halved or quartered, so rounding shows: 641 / 2
        // gives 320. The desk begins at y 20, yet window places count from its own corner, so the
        // first one is 0, 0.
        d.desk = Rect{0, 20, 641, 600};
        start();
        // No analysis is needed here; one line is enough content for a report window.
        s.reportLines = [](ShellState&, int) { return std::vector<std::string>{"line"}; };
        load(picture("A.BMP", 100, 80));  // image window 2: 108 x 107 with its frame
        load(picture("B.BMP", 100, 80));  // image window 4
    }
    void openReport(int k) {
        // The full title has to be stored as well as shown, since restoring brings it back after
        // the short one.
        s.windowTitles[reportWindowOf(k)] = "Analysis of " + namePart(s.slot[k].manuscript.name);
        openDocumentWindow(s, d, reportWindowOf(k));
    }
    Rect outer(int w) { return d.windowTable.at(w).outer; }
    void resizeFrame(int width, int height) {
        // The event carries no size, so the desk has to be changed before it is sent.
        d.desk = Rect{0, 20, width, height};
        event(EventKind::Resized, 1);
    }
};

TEST_F(ArrangementTest, RowsGiveEqualBandsAndKeepImageWindowsToTheirPicture) {
    openReport(2);  // window 3
    command(kRowsCommand);
    // 600 / 3 gives bands of 200. The picture window is smaller than its band and keeps 108 x 107.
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
    // An iconized window gets no column and keeps the place it had.
    EXPECT_EQ(outer(2), iconized);

    resizeFrame(400, 300);
    EXPECT_EQ(s.deskWidth, 400);
    // The columns are applied again without a command: 400 / 2 gives 200 for each window.
    EXPECT_EQ(outer(3), (Rect{0, 0, 200, 300}));
    EXPECT_EQ(outer(5), (Rect{200, 0, 200, 300}));

    command(kRestoreAllCommand);
    EXPECT_FALSE(d.iconized(2));
    EXPECT_FALSE(d.iconized(4));
    // Restoring returns the window to its place from before it was iconized, not to a column.
    EXPECT_EQ(outer(2), iconized);
    EXPECT_EQ(d.windowTable[2].title, "A.BMP");
}

TEST_F(ArrangementTest, NothingIsArrangedWithoutAnOpenWindow) {
    d.minimize(2);
    d.minimize(4);
    const Rect before = outer(2);
    for (int c : {kRowsCommand, kColumnsCommand, kTileCommand, kCascadeCommand}) {
        command(c);
        // The choice is remembered even though nothing moved, so a later resize can use it.
        EXPECT_EQ(s.lastArrangement, c);
    }
    EXPECT_EQ(outer(2), before);
    EXPECT_TRUE(d.iconized(2));
    EXPECT_TRUE(d.iconized(4));
}

TEST_F(ArrangementTest, FrameResizeTilesUntilAnArrangementIsChosen) {
    openReport(2);
    resizeFrame(800, 600);
    EXPECT_EQ(s.lastArrangement, kTileCommand);
    // Three windows take two columns and two rows, 400 x 300 each on this desk, and window 3 is
    // second in the first row.
    EXPECT_EQ(outer(3), (Rect{400, 0, 400, 300}));
    command(kCascadeCommand);
    EXPECT_EQ(outer(3), (Rect{20, 20, 780, 580}));
    resizeFrame(700, 500);  // applied again: the same cascade on the smaller desk
    EXPECT_EQ(outer(2), (Rect{0, 0, 108, 107}));
    EXPECT_EQ(outer(3), (Rect{20, 20, 680, 480}));
    EXPECT_EQ(outer(4), (Rect{40, 40, 108, 107}));
    // Moving the frame leaves the desk size alone, so the windows stay.
    event(EventKind::Moved, 1);
    EXPECT_EQ(outer(3), (Rect{20, 20, 680, 480}));
}

bool overlap(const Rect& a, const Rect& b) {
    // Edges that touch are no overlap: with x 0 and width 160 beside x 160, the comparison 160 <
    // 160 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(ArrangementTest, TileAndCascadeWithOneThreeAndThirteenWindows) {
    // One window: window 4 iconized.
    d.minimize(4);
    command(kTileCommand);
    EXPECT_EQ(outer(2), (Rect{0, 0, 108, 107}));
    command(kCascadeCommand);
    EXPECT_EQ(outer(2), (Rect{0, 0, 108, 107}));

    // Three windows: two columns over two rows, the last row whole.
    d.restore(4);
    openReport(2);
    command(kTileCommand);
    EXPECT_EQ(outer(2), (Rect{0, 0, 108, 107}));
    EXPECT_EQ(outer(3), (Rect{320, 0, 320, 300}));
    EXPECT_EQ(outer(4), (Rect{0, 300, 108, 107}));
    command(kCascadeCommand);  // one title bar (20 px) apart, each at its own size
    EXPECT_EQ(outer(2), (Rect{0, 0, 108, 107}));
    // The second step starts at 20, 20 and is cut at the edges of the desk: 641 - 20 = 621 and 600
    // - 20 = 580.
    EXPECT_EQ(outer(3), (Rect{20, 20, 621, 580}));
    EXPECT_EQ(outer(4), (Rect{40, 40, 108, 107}));

    // Thirteen windows: 11 image windows of 200 x 200 pictures and 2 report windows.
    openReport(3);
    for (char name = 'C'; name <= 'K'; ++name)
        load(picture(std::string(1, name) + ".BMP", 200, 200));
    std::vector<int> open = {2, 3, 4, 5};
    // The nine pictures C to K take the even windows 6 to 22. The list rises by window number,
    // which is also the order of arrangement.
    for (int w = 6; w <= 22; w += 2) open.push_back(w);
    ASSERT_EQ(open.size(), 13u);
    for (int w : open) ASSERT_TRUE(d.exists(w)) << w;

    command(kTileCommand);  // 4 columns of 160 px, 4 rows of 150 px, the last row one window
    EXPECT_EQ(outer(2), (Rect{0, 0, 108, 107}));
    EXPECT_EQ(outer(3), (Rect{160, 0, 160, 150}));
    EXPECT_EQ(outer(5), (Rect{480, 0, 160, 150}));
    EXPECT_EQ(outer(6), (Rect{0, 150, 160, 150}));
    // Window 20 is at index 11, so row 2 and column 3: x 3 * 160, y 2 * 150. Its 208 x 227 are cut
    // to the cell.
    EXPECT_EQ(outer(20), (Rect{480, 300, 160, 150}));
    // Alone in its row, the window has the whole width and keeps its 208 px; only the height is
    // cut to 150.
    EXPECT_EQ(outer(22), (Rect{0, 450, 208, 150}));
    for (size_t i = 0; i < open.size(); ++i) {
        const Rect a = outer(open[i]);
        EXPECT_LE(a.x + a.width, 641) << open[i];
        EXPECT_LE(a.y + a.height, 600) << open[i];
        for (size_t j = i + 1; j < open.size(); ++j)
            EXPECT_FALSE(overlap(a, outer(open[j]))) << open[i] << " " << open[j];
    }

    command(kCascadeCommand);
    for (size_t i = 0; i < open.size(); ++i) {
        const int offset = 20 * static_cast<int>(i);
        const int w = open[i];
        // The size before cutting: odd windows are reports and take the whole desk, the others are
        // their picture plus 8 px in width and 27 px in height.
        const Rect wanted = w % 2              ? Rect{0, 0, 641, 600}
                            : w == 2 || w == 4 ? Rect{0, 0, 108, 107}
                                               : Rect{0, 0, 208, 227};
        EXPECT_EQ(outer(w), (Rect{offset, offset, std::min(wanted.width, 641 - offset),
                                  std::min(wanted.height, 600 - offset)}))
            << w;
    }
    // The thirteenth step is 12 * 20 = 240, still below half the desk height of 300, so the
    // cascade does not start again.
    EXPECT_EQ(outer(22), (Rect{240, 240, 208, 227}));
}

TEST(CascadePlaces, StartAgainFromTheCornerPastHalfTheDesk) {
    const std::vector<Rect> sizes(5, Rect{0, 0, 300, 200});
    const std::vector<Rect> places = cascadePlaces(sizes, 20, 400, 100);  // 50 px: 3 a run
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[0], (Rect{0, 0, 300, 100}));
    EXPECT_EQ(places[2], (Rect{40, 40, 300, 60}));
    // The steps are 0, 20 and 40; the next would be 60, past 50, so the fourth window is back in
    // the corner.
    EXPECT_EQ(places[3], (Rect{0, 0, 300, 100}));
}

TEST_F(ArrangementTest, IconizeAllGivesShortTitlesAndIsAppliedAgainOnResize) {
    openReport(2);
    command(kIconizeAllCommand);
    for (int w : {2, 3, 4}) EXPECT_TRUE(d.iconized(w)) << w;
    // A report drops the "of" while iconized; an image window has the file name in both states.
    EXPECT_EQ(d.windowTable[3].title, "Analysis A");
    EXPECT_EQ(d.windowTable[4].title, "B.BMP");

    openReport(3);  // opened since: iconized at the next frame resize
    EXPECT_FALSE(d.iconized(5));
    // Iconizing all is remembered like the other arrangements, so the resize also reaches the
    // window opened after it.
    resizeFrame(800, 600);
    EXPECT_TRUE(d.iconized(5));
    EXPECT_EQ(d.windowTable[5].title, "Analysis B");

    command(kRestoreAllCommand);
    for (int w : {2, 3, 4, 5}) EXPECT_FALSE(d.iconized(w)) << w;
    EXPECT_EQ(d.windowTable[3].title, "Analysis of A");
}

}  // namespace
}  // namespace scriptal::testing
