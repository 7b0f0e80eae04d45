// SPDX-License-Identifier: GPL-3.0-or-later
// The shell on the Qt desktop: the frame and its menus, image and report windows, boxes,
// arrangements and the delivery of events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "desktop/box_dialog.h"
#include "desktop/qt_desktop.h"
#include "desktop/qt_windows.h"
#include "platform/message_catalogue.h"
#include "shell/analysis_command.h"
#include "shell/menus.h"
#include "shell/options_dialog.h"
#include "shell/shell_state.h"
#include "shell/slots_and_windows.h"
#include "shell/startup_and_events.h"
#include "tests/desktop/box_answers.h"
#include "tests/support/bmp_writer.h"

namespace scriptal::testing {
namespace {

// Fixture for the shell tests. A scratch folder holds the settings and preference files, and the
// members pair one Qt desktop with one shell state that start() joins through the event handler.
// The helpers then work the program as a user would: command() triggers a menu item, load() picks
// a file in the dialog, openReport() shows given lines. A command that opens a modal box does not
// return until the box closes, so its answer must be queued in `boxes` beforehand.
class QtShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps two test runs on one machine apart. Within a run the tests share
        // this path one after another, which is why SetUp clears it before creating it: a run that
        // was killed may have left files under the same id.
        dir =
            std::filesystem::temp_directory_path() / ("scriptal-qt-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        state.settingsFile = (dir / "SCRIPTAL.INF").string();
        desktop.setPreferencesFile((dir / "scriptal.conf").string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Starts the shell on the fixture's desktop. Tests call it themselves rather than SetUp, so
    // that they can choose the language first or build their own desktops. For French it writes a
    // settings file before startShell reads it; otherwise no settings file exists, as on a first
    // run.
    void start(bool french = false) {
        if (french) {
            // The block is binary, 248 bytes, zero except at the offsets set below. In
            // FrameAndMenusInBothLanguages byte 64 alone is enough to bring up the French menus.
            std::string block(248, '\0');
            block[64] = '\xFF';
            block[66] = block[68] = 1;
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before startShell can open it.
            std::ofstream(state.settingsFile, std::ios::binary) << block;
        }
        startShell(state, desktop);
        // Without this handler, menu commands and window events would never reach handleEvent. It
        // captures the fixture, so it stays valid as long as `state` and `desktop` do.
        desktop.setEventHandler([this](const Event& e) { handleEvent(state, desktop, e); });
        settle();
    }
    // Triggers a menu item as a click would, then lets the queued events run. A failed ASSERT here
    // leaves this helper and not the calling test, which goes on with the failure recorded.
    void command(int c) {
        ASSERT_NE(desktop.menuItem(c), nullptr);
        desktop.menuItem(c)->trigger();
        settle();
    }
    // A picture with an ink block at x 10..29, y 5..14.
    std::string picture(const std::string& name, int width, int height) {
        Raster r = Raster::blank(width, height);
        for (int y = 5; y < 15; ++y)
            for (int x = 10; x < 30; ++x) r.setInk(x, y, true);
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << encodeBmp1(r);
        return path;
    }
    // Loads a picture through the Load command and its file dialog. The answer is queued first
    // because the dialog blocks inside trigger(). The first picture loaded lands in slot 2 and
    // window 2, the second in slot 3 and window 4.
    void load(const std::string& path) {
        boxes.then(chooseFile(path));
        command(kLoadCommand);
    }
    // Opens the report window of slot k without running an analysis: the hook hands back the given
    // lines whatever window asks. Slot 2 has report window 3, slot 3 has window 5, and so on. The
    // title is stored in the state before the window is opened, built from the file name without
    // its extension: SCAN.BMP gives "Analysis of SCAN".
    void openReport(int k, const std::vector<std::string>& lines) {
        state.reportLines = [lines](ShellState&, int) { return lines; };
        state.windowTitles[reportWindowOf(k)] =
            "Analysis of " + namePart(state.slot[k].manuscript.name);
        openDocumentWindow(state, desktop, reportWindowOf(k));
        settle();
    }
    // What a document window adds around its contents: both side borders across, both borders and
    // the caption down, the caption counted one pixel short. A 120 x 90 picture thus needs an
    // outer size of QSize(120, 90) + decoration().
    QSize decoration() const {
        return {2 * desktop.borderWidth(),
                2 * desktop.borderHeight() + desktop.captionHeight() - 1};
    }

    BoxAnswers boxes;  // first, so that it outlives the windows
    std::filesystem::path dir;
    QtDesktop desktop;
    ShellState state;
};

// A menu as a list of texts in order, separators as "-", so that one comparison checks wording,
// order and grouping. A submenu counts as the single action that opens it.
QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
    return texts;
}

TEST_F(QtShellTest, FrameAndMenusInBothLanguages) {
    const struct {
        bool french;
        QStringList titles;
        QStringList file;
        QStringList windows;
    } cases[] = {
        {false,
         {"&File", "&Graphological report", "&Windows", "&?"},
         {"&Load...", "&Recent files", "-", "&Quit..."},
         {"R&ows", "Co&lumns", "&Tile", "&Cascade", "&Iconize all windows", "&Restore all windows",
          "Close &all windows...", "Close the active &window..."}},
        {true,
         {"&Fichier", "&Etude graphologique", QString::fromUtf8("Fenê&tres"), "&?"},
         {"&Charger...", QString::fromUtf8("Fichiers &récents"), "-", "&Quitter..."},
         {"Bandes &horizontales", "Bandes &verticales", QString::fromUtf8("&Mosaïque"), "&Cascade",
          QString::fromUtf8("&Iconiser toutes les fenêtres"),
          QString::fromUtf8("&Restaurer toutes les fenêtres"),
          QString::fromUtf8("&Fermer toutes les fenêtres..."),
          QString::fromUtf8("Fermer la fenêtre &active...")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.french);
        // Each language gets a fresh desktop and state instead of the fixture's, since the
        // language is read from the settings file at startup.
        QtDesktop qt;
        ShellState st;
        st.settingsFile = state.settingsFile;
        // Both cases use one path, so a block from an earlier pass must go, or the English case
        // could start in the wrong language.
        std::filesystem::remove(st.settingsFile);
        if (c.french) {
            std::string block(248, '\0');
            block[64] = '\xFF';
            std::ofstream(st.settingsFile, std::ios::binary) << block;
        }
        startShell(st, qt);
        ASSERT_NE(qt.frame(), nullptr);
        EXPECT_EQ(qt.frame()->windowTitle(), "Scriptal");
        EXPECT_TRUE(qt.frame()->isVisible());
        const QList<QAction*> bar = qt.frame()->menuBar()->actions();
        QStringList titles;
        for (const QAction* a : bar) titles << a->text();
        EXPECT_EQ(titles, c.titles);
        // An ASSERT and not an EXPECT, because the lines below index into the bar.
        ASSERT_EQ(bar.size(), 4);
        EXPECT_EQ(menuTexts(bar[0]->menu()), c.file);
        EXPECT_EQ(menuTexts(bar[2]->menu()), c.windows);
        // With no picture loaded there is nothing to analyse and no window to arrange or close, so
        // Analyse and the whole Windows menu start greyed. The items listed after them need no
        // document.
        EXPECT_FALSE(qt.menuItem(kAnalyseCommand)->isEnabled());
        for (QAction* a : bar[2]->menu()->actions()) EXPECT_FALSE(a->isEnabled());
        for (int item : {kLoadCommand, kQuitCommand, kHelpCommand, kMemoryInfoCommand,
                         kLanguageCommand, kSaveSetupCommand, kAboutCommand})
            EXPECT_TRUE(qt.menuItem(item)->isEnabled()) << item;
    }
}

TEST_F(QtShellTest, ALoadedPictureIsDrawnUnscaledInAWindowOfItsSize) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    QMdiSubWindow* sub = desktop.subWindow(2);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), "SCAN.BMP");
    EXPECT_EQ(sub->widget()->size(), QSize(120, 90));
    EXPECT_EQ(sub->size(), QSize(120, 90) + decoration());
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    // The pixels probed sit on the edges of the ink: (10, 5) is its first, (29, 14) its last, and
    // (30, 14) lies one column beyond. A shift or scaling of a single pixel would turn one of them
    // the wrong colour.
    const QImage shown = sub->widget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 5), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(29, 14), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(30, 14), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(119, 89), QColor(Qt::white));
    EXPECT_TRUE(desktop.menuItem(kAnalyseCommand)->isEnabled());
    EXPECT_TRUE(desktop.menuItem(kTileCommand)->isEnabled());
}

TEST_F(QtShellTest, AnImageWindowSnapsBackToItsPicture) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    QMdiSubWindow* sub = desktop.subWindow(2);
    ASSERT_NE(sub, nullptr);
    const QSize fit = QSize(120, 90) + decoration();
    // Wider by 50 but lower by 10: one side too large is enough to bring back the whole fitting
    // size, the cut height included. The 80 x 60 below exceeds the picture on neither side and is
    // kept.
    sub->resize(fit.width() + 50, fit.height() - 10);
    settle();
    EXPECT_EQ(sub->size(), fit);
    sub->resize(80, 60);  // smaller is allowed
    settle();
    EXPECT_EQ(sub->size(), QSize(80, 60));
    // Even maximized, where the window is larger than the picture, the contents stay at the
    // picture's own size.
    sub->showMaximized();
    settle();
    EXPECT_EQ(sub->widget()->size(), QSize(120, 90));
}

TEST_F(QtShellTest, MinimizedWindowsTakeTheirShortTitles) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    openReport(2, {"line"});
    QMdiSubWindow* report = desktop.subWindow(3);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), "Analysis of SCAN");
    report->showMinimized();
    settle();
    // The desktop's own record of the state and the window's title must both follow a minimizing
    // done through Qt, not just one ordered by the program.
    EXPECT_TRUE(desktop.iconized(3));
    EXPECT_EQ(report->windowTitle(), "Analysis SCAN");
    // As wide as its title asks, with a long name too.
    state.slot[2].manuscript.name = "iam_a01-000u-00-long.png";
    // shortTitle() builds the title from the manuscript's name in the state, so the name is
    // changed first. The minimized window must then widen: its text in the title bar's font plus
    // at least 120 px for the rest of the bar.
    desktop.retitle(3, shortTitle(state, 3));
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_GE(report->width(), titleFont.horizontalAdvance(report->windowTitle()) + 120);
    state.slot[2].manuscript.name = "SCAN.BMP";
    report->showNormal();
    settle();
    EXPECT_EQ(report->windowTitle(), "Analysis of SCAN");
}

TEST_F(QtShellTest, AReportWindowsListFillsItInTheReportFont) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    // The report lines are single-byte text: \xE8 is è in Latin-1, and the escape ends there
    // because r is no hexadecimal digit. The list must decode it, and must keep the line holding
    // one space as an item of its own, which gives the count of 3.
    openReport(2, {"Caract\xE8re", " ", std::string(70, 'x')});
    QMdiSubWindow* report = desktop.subWindow(3);
    QListWidget* list = desktop.listBox(3);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Caractère"));
    // A report opens at the size of the whole desk, unlike an image window, which takes its
    // picture's size.
    EXPECT_EQ(report->size(), desktop.desk()->viewport()->size());
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    EXPECT_LE(QFontMetrics(list->font()).height(), 16);
    report->resize(300, 200);
    settle();
    // Without a chart the list fills the contents to the pixel and starts at their top-left
    // corner, so no room goes to a row of tabs. With a chart the list moves into a tab, as the
    // next test shows.
    EXPECT_EQ(list->size(), QSize(300, 200) - decoration());
    EXPECT_EQ(list->mapTo(report, QPoint(0, 0)), report->widget()->pos());
}

// The report window's chart: on a second tab beside the lines, drawn over the whole tab
// whatever the window's size.
TEST_F(QtShellTest, AReportWindowShowsItsChartOnASecondTab) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    openReport(2, {"line"});
    desktop.setReportChart(3,
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" "
                           "height=\"100\"><rect x=\"0\" y=\"0\" width=\"200\" "
                           "height=\"100\" fill=\"#0000ff\"/></svg>");
    settle();
    QTabWidget* tabs = desktop.reportTabs(3);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Text");
    EXPECT_EQ(tabs->tabText(1), "Chart");
    // The first tab holds the very list that listBox() returns, with its line still in it: adding
    // a chart rearranges the window without rebuilding the report.
    EXPECT_EQ(tabs->widget(0), desktop.listBox(3));
    EXPECT_EQ(desktop.listBox(3)->count(), 1);
    ChartView* chart = desktop.reportChart(3);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->hasChart());
    tabs->setCurrentIndex(1);
    // One size for each limit. At 400 x 300 the tab is less than twice as wide as high, so the
    // width bounds the 2:1 chart; at 700 x 250 the height does.
    for (const QSize size : {QSize(400, 300), QSize(700, 250)}) {
        desktop.subWindow(3)->resize(size);
        settle();
        EXPECT_EQ(tabs->size(), size - decoration());
        const QImage shown = chart->grab().toImage();
        // The blue chart, 2:1, fills the tab's width or its height and is centred.
        const int wide = std::min(shown.width(), 2 * shown.height());
        // Counts the pure blue pixels and compares them with the area of the largest 2:1 rectangle
        // in the tab, less a tenth for blended edges. With `wide` at 380 the full chart has 380 *
        // 380 / 2 = 72200 pixels, and more than 64980 must be blue.
        int blue = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                blue += shown.pixelColor(x, y) == QColor(0, 0, 255);
        EXPECT_GT(blue, wide * wide / 2 * 9 / 10) << size.width();
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0, 0, 255));
    }
    // A second chart replaces the first in the same tab.
    desktop.setReportChart(3,
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                           "height=\"10\"/>");
    // The view object survives the replacement, so a pointer taken earlier still shows the current
    // chart.
    EXPECT_EQ(desktop.reportChart(3), chart);
    EXPECT_EQ(desktop.reportTabs(3)->count(), 2);
}

TEST_F(QtShellTest, TileAndCascadeKeepImageWindowsToTheirPicture) {
    start();
    load(picture("A.BMP", 120, 90));
    load(picture("B.BMP", 150, 60));
    openReport(2, {"line"});
    // Window 4 belongs to the second picture and window 3 to the first one's report, so the desk
    // holds two image windows and one report window.
    ASSERT_NE(desktop.subWindow(4), nullptr);
    command(kTileCommand);
    const QRect viewport = desktop.desk()->viewport()->rect();
    const QRect a = desktop.subWindow(2)->geometry();
    const QRect b = desktop.subWindow(4)->geometry();
    const QRect r = desktop.subWindow(3)->geometry();
    // Tiles may not overlap and must lie within the desk. An image window given a tile larger than
    // its picture does not fill it, hence the upper bounds on its contents and no exact sizes.
    EXPECT_FALSE(a.intersects(r));
    EXPECT_FALSE(a.intersects(b));
    EXPECT_FALSE(b.intersects(r));
    for (const QRect& g : {a, b, r}) EXPECT_TRUE(viewport.contains(g));
    EXPECT_LE(desktop.subWindow(2)->widget()->width(), 120);
    EXPECT_LE(desktop.subWindow(4)->widget()->height(), 60);

    command(kCascadeCommand);
    std::vector<QPoint> corners;
    for (QMdiSubWindow* sub : desktop.desk()->subWindowList()) corners.push_back(sub->pos());
    ASSERT_EQ(corners.size(), 3u);
    // The three windows are compared in the order the desk lists them, each with its neighbour: a
    // cascade has to offset every window from the one before.
    EXPECT_NE(corners[0], corners[1]);
    EXPECT_NE(corners[1], corners[2]);
    EXPECT_LE(desktop.subWindow(2)->widget()->width(), 120);
    EXPECT_LE(desktop.subWindow(2)->widget()->height(), 90);
}

TEST_F(QtShellTest, LanguageBoxIsAModalBoxOfItsSizeAndSwitchesTheMenus) {
    start();
    QSize size;
    QRect french;
    // The sizes are copied out while the box is open, since it closes once OK is clicked. The
    // radio is clicked before OK, so the choice is made when the box is confirmed.
    boxes.then([&](QWidget* box) {
        size = box->size();
        for (auto* radio : box->findChildren<QRadioButton*>()) {
            if (radio->text() != QString::fromUtf8("Français")) continue;
            french = radio->geometry();
            radio->click();
        }
        for (auto* button : box->findChildren<QPushButton*>())
            if (button->text() == "OK") button->click();
    });
    command(kLanguageCommand);
    // Wide enough for its title "Scriptal" in a window manager's bar, the radios centred.
    const int width = std::max(126, titleBarWidth(QStringLiteral("Scriptal")));
    // The box is 126 px wide unless its title needs more, and half of any extra width goes to the
    // left of the radios. With a width of 150 the French radio would start at 15 + 24 / 2 = 27.
    EXPECT_EQ(size, QSize(width, 186));
    EXPECT_EQ(french, QRect(15 + (width - 126) / 2, 50, 90, 25));
    EXPECT_TRUE(state.french);
    EXPECT_EQ(desktop.menuItem(kLoadCommand)->text(), "&Charger...");
    // Rebuilding the texts for another language must not lose the state of the items: still no
    // picture, so still no analysis.
    EXPECT_FALSE(desktop.menuItem(kAnalyseCommand)->isEnabled());

    // The questions of the program now answer Oui or Non.
    QStringList buttons;
    boxes.then([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        for (auto* b : box->buttons()) buttons << b->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(desktop.messageBox("?", MessageKind::Question), MessageAnswer::No);
    // The order of the buttons in a message box depends on the platform's style, so they are
    // sorted before the comparison.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Non", "&Oui"}));
}

TEST_F(QtShellTest, ModalWaitsRepaintButDropMenuCommands) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    PictureView* view = desktop.pictureView(2);
    ASSERT_NE(view, nullptr);
    // Drawing calls go to the window targeted last. The line lands in the view's overlay, a layer
    // apart from the picture, which is why the overlay and the drawn view are both checked.
    desktop.target(2);
    desktop.setColor({255, 0, 0});
    desktop.line(0, 0, 50, 0);
    EXPECT_EQ(view->overlay().pixelColor(25, 0), QColor(255, 0, 0));
    EXPECT_EQ(view->grab().toImage().pixelColor(25, 0), QColor(255, 0, 0));

    // Everything in this answer runs while the information box is open, inside its modal loop.
    // That proves two opposite things at once: a menu command arriving now is lost, while a window
    // that changes is still repainted.
    boxes.then([&](QWidget* box) {
        desktop.menuItem(kLoadCommand)->trigger();  // dropped
        // The wrong title is a marker. The repaint that follows the resize sets the proper title
        // again, so finding SCAN.BMP afterwards shows that the repaint did happen.
        desktop.subWindow(2)->setWindowTitle("x");
        desktop.subWindow(2)->resize(100, 80);  // repainted: the title comes back
        settle();
        for (auto* button : box->findChildren<QPushButton*>()) button->click();
    });
    command(kMemoryInfoCommand);
    // A Load carried out now would open its file dialog, which no answer expects.
    settle();
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(desktop.subWindow(2)->windowTitle(), "SCAN.BMP");
    // The desktop's own repaint keeps the drawing over the picture; the program's wipes it.
    EXPECT_EQ(view->grab().toImage().pixelColor(25, 0), QColor(255, 0, 0));
    // The program's own repaint starts the window afresh from the picture: the overlay becomes
    // null and the pixel the line had covered is white again.
    desktop.repaint(2);
    EXPECT_TRUE(view->overlay().isNull());
    EXPECT_EQ(view->grab().toImage().pixelColor(25, 0), QColor(Qt::white));
}

TEST_F(QtShellTest, AClickMadeWhileThePollWaitsCountsOnce) {
    start();
    QWidget* target = desktop.desk()->viewport();
    const QPointF at(10, 10);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Posted and not sent: the events wait in Qt's queue as real input does while the program
        // computes, and are delivered only when something processes events, here the first poll.
        QCoreApplication::postEvent(
            target,
            new QMouseEvent(type, at, target->mapToGlobal(at), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
    // The first poll takes the pending press and release: the button is up again, the click
    // counts; the next poll at once takes no events and finds nothing.
    EXPECT_TRUE(desktop.mouseButtonDown());
    EXPECT_FALSE(desktop.mouseButtonDown());
}

// A box closed by a double click leaves Qt's button state down when its release never comes
// (the release went to the window gone): the poll counts only presses it sees, so the run that
// follows asks no stop question (a click of its own counts, AClickMadeWhileThePollWaitsCountsOnce).
TEST_F(QtShellTest, AButtonLeftDownByAClosedBoxIsNoStopClick) {
    start();
    {
        QWidget box;
        box.resize(100, 50);
        box.show();
        // The last press has no release, because the box closes first. That leaves Qt's
        // application-wide button state down with no window to clear it.
        QTest::mouseDClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        box.close();
    }
    // Guards the premise: were the button not reported as down here, the polls below would pass
    // without testing anything.
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton) << "the stale state";
    EXPECT_FALSE(desktop.mouseButtonDown());
    EXPECT_FALSE(desktop.mouseButtonDown()) << "asked again after No";
    // The button state belongs to the application, which all tests share, so the missing release
    // is supplied before the next test starts.
    QTest::mouseRelease(desktop.desk()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

TEST_F(QtShellTest, ClosingAnImageWindowAsksFirst) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    QString asked;
    bool noByDefault = false;
    // Closing the window discards the picture, so the question must have No as its default: a
    // stray Return then keeps the work.
    boxes.then([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        noByDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    desktop.subWindow(2)->close();
    settle();
    EXPECT_EQ(asked, "The window contents will be lost.");
    EXPECT_TRUE(noByDefault);
    // The answer Yes has to reach all three places: the window on the desktop, the slot in the
    // state and the menu, where Analyse is greyed again with no picture left.
    EXPECT_FALSE(desktop.exists(2));
    EXPECT_FALSE(state.slot[2].loaded());
    EXPECT_FALSE(desktop.menuItem(kAnalyseCommand)->isEnabled());
}

TEST_F(QtShellTest, F1WithoutAGuideSaysSoAndTheCloseBoxQuits) {
    start();
    QString said;
    boxes.then([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        said = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(desktop.frame(), Qt::Key_F1);
    settle();
    // Only the ends of the message are compared, since the folder between them depends on where
    // the tests run.
    EXPECT_TRUE(said.startsWith("The user guide was not found. Looked for it here: "));
    EXPECT_TRUE(said.endsWith("/scriptae.html")) << said.toStdString();

    // Closing the frame has to go through the program's own quit: the handler marks the state as
    // quitting and the frame disappears. No answer is queued because with no document open no
    // question is asked.
    desktop.frame()->close();
    settle();
    EXPECT_TRUE(state.quitting);
    EXPECT_FALSE(desktop.frame()->isVisible());
}

TEST_F(QtShellTest, TheFrameIsMaximizedAndTheDeskIsItsClientArea) {
    start();
    EXPECT_TRUE(desktop.frame()->isMaximized());
    const QWidget* viewport = desktop.desk()->viewport();
    const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
    // The state keeps the desk's origin in screen coordinates, so the viewport's corner is mapped
    // to the screen before the comparison; its width and height need no mapping.
    EXPECT_EQ(state.deskLeft, origin.x());
    EXPECT_EQ(state.deskTop, origin.y());
    EXPECT_EQ(state.deskWidth, viewport->width());
    EXPECT_EQ(state.deskHeight, viewport->height());
}

TEST_F(QtShellTest, EscapeCancelsAndReturnConfirmsEveryBox) {
    start();
    load(picture("A.BMP", 120, 90));
    load(picture("B.BMP", 120, 90));
    AnalysisCommand cmd;

    // The manuscript choice: Escape cancels, Return confirms the selection, a double click
    // confirms the line clicked.
    boxes.then(pressKey(Qt::Key_Escape));
    // One AnalysisCommand serves all three calls on purpose. The first leaves choiceCancelled
    // true, so the later ones pass only if the dialog resets it.
    manuscriptChoiceDialog(state, desktop, cmd);
    EXPECT_TRUE(cmd.choiceCancelled);
    boxes.then(pressKey(Qt::Key_Return));
    manuscriptChoiceDialog(state, desktop, cmd);
    EXPECT_FALSE(cmd.choiceCancelled);
    // The box opens with a line already selected, the second picture in slot 3, and Return takes
    // it as it stands. The double click further down picks the first line, slot 2, so that a
    // default cannot pass for the click.
    EXPECT_EQ(cmd.chosenSlot, 3);
    boxes.then([](QWidget* box) {
        auto* list = box->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        // visualItemRect() gives viewport coordinates, so the clicks are sent to the list's
        // viewport and not to the list itself.
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    });
    manuscriptChoiceDialog(state, desktop, cmd);
    EXPECT_FALSE(cmd.choiceCancelled);
    EXPECT_EQ(cmd.chosenSlot, 2);

    // The analysis options: Escape cancels, Return confirms.
    bool told = true;
    boxes.then(pressKey(Qt::Key_Escape));
    // The return value tells the caller whether to go on: false after Escape, true after Return.
    EXPECT_FALSE(askAnalysisOptions(state.options, state.slot[2].manuscript, desktop, nullptr,
                                    false, 1, told));
    boxes.then(pressKey(Qt::Key_Return));
    EXPECT_TRUE(askAnalysisOptions(state.options, state.slot[2].manuscript, desktop, nullptr, false,
                                   1, told));

    // The boxes of a single OK close with Escape.
    for (int c : {kMemoryInfoCommand, kAboutCommand, kLanguageCommand}) {
        boxes.then(pressKey(Qt::Key_Escape));
        command(c);
    }
    EXPECT_TRUE(boxes.done());
}

TEST_F(QtShellTest, QtsOwnDialogTextsFollowTheLanguage) {
    start(true);
    // Opens the Load dialog, gathers the texts of its labels and buttons, and rejects it so that
    // nothing is loaded. The texts belong to Qt and not to the program, so they change only if
    // Qt's own translation is in force.
    const auto labels = [this] {
        QStringList texts;
        boxes.then([&texts](QWidget* w) {
            for (auto* label : w->findChildren<QLabel*>()) texts << label->text();
            for (auto* button : w->findChildren<QPushButton*>()) texts << button->text();
            static_cast<QDialog*>(w)->reject();
        });
        command(kLoadCommand);
        return texts;
    };
    const QStringList french = labels();
    EXPECT_FALSE(french.contains("Look in:")) << french.join('|').toStdString();
    EXPECT_FALSE(french.contains("Cancel")) << french.join('|').toStdString();
    // Qt's French translation words this label in one of two ways, so either is accepted.
    EXPECT_TRUE(french.contains(QString::fromUtf8("Voir dans :")) ||
                french.contains(QString::fromUtf8("Regarder dans :")))
        << french.join('|').toStdString();

    desktop.setFrench(false);
    const QStringList english = labels();
    EXPECT_TRUE(english.contains("Look in:")) << english.join('|').toStdString();
}

TEST_F(QtShellTest, ThePictureDialogShowsTheFileItNames) {
    start();
    // Reports which filter the Load dialog opens with, then cancels it. The second call in each
    // check below sits in the failure message, and GoogleTest evaluates that only when the check
    // fails, so the dialog normally opens once per check.
    const auto filterShown = [this] {
        QString filter;
        boxes.then([&filter](QWidget* w) {
            filter = qobject_cast<QFileDialog*>(w)->selectedNameFilter();
            static_cast<QDialog*>(w)->reject();
        });
        command(kLoadCommand);
        return filter;
    };
    EXPECT_TRUE(filterShown().startsWith("All pictures")) << filterShown().toStdString();
    state.lastChosenPath = picture("PAGE.BMP", 20, 20);
    EXPECT_TRUE(filterShown().startsWith("BMP files")) << filterShown().toStdString();
    // This file is never created: the filter follows the extension of the last path chosen,
    // whether or not the file exists. One name is in capitals and the other in small letters, so
    // the case of the extension does not matter either.
    state.lastChosenPath = (dir / "page.pcx").string();
    EXPECT_TRUE(filterShown().startsWith("PCX files")) << filterShown().toStdString();
}

// The file dialog's detail columns are as wide as their headings and contents, in French too.
TEST_F(QtShellTest, TheFileDialogsColumnsFitWhatTheyShow) {
    start();
    // Gives the dialog a file to list, so that the columns have contents as well as headings to
    // fit.
    picture("SCAN.BMP", 120, 90);
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french);
        desktop.setFrench(french);
        boxes.then([](QWidget* w) {
            // "treeView" is the object name Qt's own file dialog gives its detailed list. The view
            // is found only in that dialog and not in a platform's native one.
            auto* details = w->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(details, nullptr);
            QHeaderView* header = details->header();
            // Starts at 1 because column 0 holds the file names and is not sized this way; the
            // test covers the detail columns beside it.
            for (int column = 1; column < header->count(); ++column) {
                EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::ResizeToContents);
                const QString heading =
                    details->model()->headerData(column, Qt::Horizontal).toString();
                EXPECT_GE(header->sectionSize(column),
                          header->fontMetrics().horizontalAdvance(heading))
                    << heading.toStdString();
            }
            closeBox(w);
        });
        FileDialogSpec request;
        request.title = "Load";
        request.directory = dir.string();
        desktop.choose(request);
    }
    // Qt's translations apply to the whole application, so English is put back for the tests that
    // follow.
    desktop.setFrench(false);
}

// A text given the height of several lines wraps in its width; one of a line's height does not.
TEST_F(QtShellTest, ABoxsTextOfSeveralLinesWraps) {
    start();
    DialogSpec box;
    box.title = "Scriptal";
    box.width = 300;
    box.height = 160;
    // The two texts differ in the height they are given: 60 px leaves room for several lines, 20
    // px for one. The height decides on wrapping, not the length of the text.
    box.controls = {makeControl(1, ControlKind::StaticText,
                                "a text longer than its width, on two lines", 10, 10, 120, 60),
                    makeControl(2, ControlKind::StaticText, "one line", 10, 80, 120, 20),
                    makeControl(3, ControlKind::PushButton, "OK", 10, 120, 60, 25, kDefaultButton)};
    boxes.then([](QWidget* w) {
        auto* dialog = dynamic_cast<BoxDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(static_cast<QLabel*>(dialog->control(1))->wordWrap());
        EXPECT_FALSE(static_cast<QLabel*>(dialog->control(2))->wordWrap());
        w->findChild<QPushButton*>()->click();
    });
    desktop.runModal(box);
}

TEST_F(QtShellTest, ABoxIsAtLeastAsWideAsItsTitle) {
    start();
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const struct {
        std::string title;
        // Both boxes ask for 200 px. The first title fits in that width and must leave it alone;
        // the second does not and must widen the box.
        int width;
    } cases[] = {{"Scriptal", 200}, {"Analysis of csaf_0001_long_name on screen", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        DialogSpec box;
        box.title = c.title;
        box.x = 300;
        box.y = 100;
        box.width = c.width;
        box.height = 120;
        box.controls.push_back(
            makeControl(1, ControlKind::PushButton, "OK", 10, 80, 60, 25, kDefaultButton));
        QSize size;
        int centre = 0;
        boxes.then([&](QWidget* w) {
            size = w->size();
            // Taken while the box is shown. Widening must go to both sides: a box at x 300 and 200
            // px wide has its centre at 400, and keeps it within a pixel of rounding however wide
            // the title makes it.
            centre = w->x() + w->width() / 2;
            w->findChild<QPushButton*>()->click();
        });
        desktop.runModal(box);
        const int needed = titleBarWidth(QString::fromStdString(c.title));
        // The width reserved for a title is more than its text: at least 80 px are left for the
        // rest of the bar.
        EXPECT_GE(needed, title.horizontalAdvance(QString::fromStdString(c.title)) + 80);
        EXPECT_GE(size.width(), std::max(c.width, needed));
        EXPECT_EQ(size.height(), 120);
        if (needed <= c.width) {
            EXPECT_EQ(size.width(), c.width);
        }
        EXPECT_NEAR(centre, 300 + c.width / 2, 1);
    }
}

TEST_F(QtShellTest, PicturesDroppedOnTheFrameAreLoaded) {
    start();
    QMimeData data;
    // The file in the middle is of a kind the program does not load, placed there so that the test
    // shows the refusal stopping neither the picture before it nor the one after.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(picture("A.BMP", 120, 90))),
                  QUrl::fromLocalFile(QString::fromStdString((dir / "NOTES.DOC").string())),
                  QUrl::fromLocalFile(QString::fromStdString(picture("B.BMP", 60, 40)))});
    QWidget* target = desktop.desk()->viewport();
    const QPoint at(50, 50);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(desktop.frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QString refused;
    // Queued before the drop is sent, because the refusal opens its message box while the drop is
    // still being handled.
    boxes.then([&refused](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        refused = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(desktop.frame(), &drop);
    settle();
    (void)target;
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(refused.isEmpty());
    ASSERT_NE(desktop.subWindow(2), nullptr);
    // The second picture takes window 4, the next one in line, so the refused file used up no
    // slot.
    ASSERT_NE(desktop.subWindow(4), nullptr);
    EXPECT_EQ(desktop.subWindow(2)->windowTitle(), "A.BMP");
    EXPECT_EQ(desktop.subWindow(4)->windowTitle(), "B.BMP");
}

TEST_F(QtShellTest, KeyboardShortcutsAreShownAndWork) {
    start();
    const struct {
        int command;
        const char* keys;
    } shown[] = {{kLoadCommand, "Ctrl+O"}, {kQuitCommand, "Ctrl+Q"}, {kHelpCommand, "F1"}};
    for (const auto& c : shown)
        EXPECT_EQ(desktop.menuItem(c.command)->shortcut(), QKeySequence(c.keys)) << c.keys;
    EXPECT_EQ(desktop.menuItem(kLoadCommand)->text(), "&Load...");  // the letters stay

    load(picture("A.BMP", 120, 90));
    std::vector<int> outputs;
    // Replaces the real output with a recorder, so that the shortcuts can be tested without
    // printing, saving or touching the clipboard. What matters is the entry number that each key
    // passes on.
    state.analysisOutput = [&outputs](ShellState&, Desktop&, int entry) {
        outputs.push_back(entry);
    };
    desktop.frame()->activateWindow();
    // Qt fires a shortcut only in the active window, so without this wait the key presses below
    // could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(desktop.frame()));
    QWidget* focus = desktop.subWindow(2)->widget();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_P, Qt::ControlModifier},
        {Qt::Key_S, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier}};
    for (auto [key, modifiers] : keys) {
        QTest::keyClick(focus, key, modifiers);
        settle();
    }
    // Ctrl+P, Ctrl+S and Ctrl+Shift+C arrive as entries 2, 3 and 4, once each and in the order
    // pressed.
    EXPECT_EQ(outputs, (std::vector<int>{2, 3, 4}));

    // Ctrl+W closes the active window, after the question.
    QString asked;
    boxes.then([&asked](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    settle();
    EXPECT_EQ(asked, "The window contents will be lost.");
    EXPECT_FALSE(desktop.exists(2));
}

// Every shortcut stands beside its item in the menu bar, in the form Qt's translation of the
// language gives; the output menu writes its keys in the same form.
TEST_F(QtShellTest, EveryShortcutIsShownBesideItsItemInBothLanguages) {
    const struct {
        int command;
        const char* keys;
        const char* french;  // as the French menus show it
    } shortcuts[] = {{kLoadCommand, "Ctrl+O", "Ctrl+O"},
                     {kQuitCommand, "Ctrl+Q", "Ctrl+Q"},
                     {kHelpCommand, "F1", "F1"},
                     {kPrintCommand, "Ctrl+P", "Ctrl+P"},
                     {kSaveTextCommand, "Ctrl+S", "Ctrl+S"},
                     {kCopyReportCommand, "Ctrl+Shift+C", "Ctrl+Maj+C"},
                     {kCloseWindowCommand, "Ctrl+W", "Ctrl+W"}};
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french);
        QtDesktop qt;
        qt.setPreferencesFile((dir / "scriptal.conf").string());
        ShellState st;
        st.settingsFile = state.settingsFile;
        std::filesystem::remove(st.settingsFile);
        if (french) {
            std::string block(248, '\0');
            block[64] = '\xFF';
            std::ofstream(st.settingsFile, std::ios::binary) << block;
        }
        startShell(st, qt);
        qt.setFrench(french);
        for (const auto& s : shortcuts) {
            QAction* item = qt.menuItem(s.command);
            ASSERT_NE(item, nullptr) << s.keys;
            EXPECT_EQ(item->shortcut(), QKeySequence(s.keys));
            // The native form is the one shown to the user, and there Qt translates the names of
            // the keys: Shift reads Maj in French. The comparison of the key sequences above does
            // not depend on the language.
            EXPECT_EQ(item->shortcut().toString(QKeySequence::NativeText),
                      french ? s.french : s.keys);
            const QMenu* menu = nullptr;
            // Looks for the menu of the bar that lists the item. A shortcut on an action in no
            // menu would work but could not be discovered, and `menu` would stay null.
            for (QAction* title : qt.frame()->menuBar()->actions())
                if (title->menu() && title->menu()->actions().contains(item)) menu = title->menu();
            EXPECT_NE(menu, nullptr) << s.keys;
        }
        // The output menu's clipboard entry.
        st.slot[kFirstSlot].manuscript.name = "A.BMP";
        QString clipboardEntry;
        boxes.then([&clipboardEntry](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            ASSERT_NE(menu, nullptr);
            // Index 4 counts separators too, so adding or moving an entry in the output menu
            // changes which one is read here. The menu is then closed without a choice, so nothing
            // is copied.
            clipboardEntry = menu->actions()[4]->text();
            menu->close();
        });
        outputMenu(st, qt);
        // The tab in the text makes Qt set the keys apart in the menu's shortcut column, like
        // those of the menu bar.
        EXPECT_TRUE(clipboardEntry.endsWith(french ? "\tCtrl+Maj+C" : "\tCtrl+Shift+C"))
            << clipboardEntry.toStdString();
        qt.setFrench(false);
    }
}

TEST_F(QtShellTest, RecentFilesAreKeptAndGreyedWhenGone) {
    start();
    const std::string a = picture("A.BMP", 120, 90);
    const std::string b = picture("B.BMP", 60, 40);
    load(a);
    load(b);
    // The entries in order with their numbers, marking the disabled ones, so that one comparison
    // covers position, path and greying.
    const auto entries = [](QMenu* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text() + (action->isEnabled() ? "" : " (grey)");
        return texts;
    };
    ASSERT_NE(desktop.recentMenu(), nullptr);
    // The file loaded last comes first. The digit after the & gives each entry its key.
    EXPECT_EQ(entries(desktop.recentMenu()),
              (QStringList{"&1 " + QString::fromStdString(b), "&2 " + QString::fromStdString(a)}));

    // A file gone is greyed as soon as the menu opens, and comes back with its file.
    std::filesystem::rename(a, a + ".moved");
    // Qt emits this signal when a menu is about to open; emitting it by hand runs the same check
    // of the files without showing the menu.
    emit desktop.recentMenu()->aboutToShow();
    EXPECT_EQ(entries(desktop.recentMenu()),
              (QStringList{"&1 " + QString::fromStdString(b),
                           "&2 " + QString::fromStdString(a) + " (grey)"}));
    std::filesystem::rename(a + ".moved", a);
    emit desktop.recentMenu()->aboutToShow();
    EXPECT_TRUE(desktop.recentMenu()->actions()[1]->isEnabled());

    // Kept for the next run; a file gone is greyed; an entry loads its file again.
    std::filesystem::remove(a);
    // A second desktop on the same preferences file plays the next run of the program, while the
    // first is still alive. The list must therefore be in the file already and not wait for the
    // first desktop to quit.
    QtDesktop next;
    next.setPreferencesFile((dir / "scriptal.conf").string());
    ShellState st;
    st.settingsFile = state.settingsFile;
    startShell(st, next);
    // The new desktop needs a handler of its own, or the recent entry triggered below would load
    // nothing.
    next.setEventHandler([&](const Event& e) { handleEvent(st, next, e); });
    ASSERT_NE(next.recentMenu(), nullptr);
    EXPECT_EQ(entries(next.recentMenu()),
              (QStringList{"&1 " + QString::fromStdString(b),
                           "&2 " + QString::fromStdString(a) + " (grey)"}));
    // The first entry is B.BMP, whose file still exists. A fresh state puts it in window 2,
    // although it was in window 4 before.
    next.recentMenu()->actions().front()->trigger();
    settle();
    ASSERT_NE(next.subWindow(2), nullptr);
    EXPECT_EQ(next.subWindow(2)->windowTitle(), "B.BMP");
}

TEST_F(QtShellTest, TheEmptyDeskWelcomesAndTheStatusBarShowsHints) {
    start();
    QLabel* welcome = desktop.welcomeLabel();
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(welcome->text(), "Load a handwritten page with File > Load, or drop it here.");
    // The welcome text covers the whole desk, so it has to be hidden as soon as a window opens and
    // shown again when the last one is closed.
    EXPECT_EQ(welcome->geometry(), desktop.desk()->viewport()->rect());
    load(picture("A.BMP", 120, 90));
    EXPECT_FALSE(welcome->isVisible());
    boxes.then(
        [](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
    desktop.subWindow(2)->close();
    settle();
    EXPECT_TRUE(welcome->isVisible());

    QAction* loadItem = desktop.menuItem(kLoadCommand);
    EXPECT_EQ(loadItem->statusTip(), "Load a scanned handwritten page");
    // Has the item send its hint to the frame, as Qt does when the mouse rests on it.
    loadItem->showStatusText(desktop.frame());
    EXPECT_EQ(desktop.frame()->statusBar()->currentMessage(), "Load a scanned handwritten page");

    boxes.then([](QWidget* box) {
        for (auto* radio : box->findChildren<QRadioButton*>())
            if (radio->text() == QString::fromUtf8("Français")) radio->click();
        box->findChild<QPushButton*>()->click();
    });
    command(kLanguageCommand);
    // Switching the language must also renew texts already on show, the welcome label as well as
    // the hints, without a restart.
    EXPECT_EQ(
        welcome->text(),
        QString::fromUtf8("Chargez une page manuscrite par Fichier > Charger, ou déposez-la ici."));
    EXPECT_EQ(desktop.menuItem(kLoadCommand)->statusTip(),
              QString::fromUtf8("Charger une page manuscrite numérisée"));
}

TEST_F(QtShellTest, TheFrameComesBackWhereTheLastRunLeftIt) {
    start();
    EXPECT_TRUE(desktop.frame()->isMaximized());  // the first run
    // A maximized window has to be made normal first, or the geometry set next would not be the
    // one it shows.
    desktop.frame()->showNormal();
    desktop.frame()->setGeometry(40, 60, 700, 500);
    settle();
    const QRect left = desktop.frame()->geometry();
    quitProgram(state, desktop);
    // The place of the frame goes to the preferences file. Quitting must not create the settings
    // file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(state.settingsFile));  // written by Save setup only

    QtDesktop next;
    next.setPreferencesFile((dir / "scriptal.conf").string());
    ShellState st;
    st.settingsFile = state.settingsFile;
    startShell(st, next);
    settle();
    EXPECT_FALSE(next.frame()->isMaximized());
    EXPECT_EQ(next.frame()->geometry(), left);
    // The desk is measured after the frame has taken its remembered size; measured before, the
    // state would hold the dimensions of a desk that is not the one shown.
    EXPECT_EQ(st.deskWidth, next.desk()->viewport()->width());
}

TEST_F(QtShellTest, ZoomScalesThePictureAndItsDrawingAndTheWindowFollows) {
    start();
    load(picture("SCAN.BMP", 120, 90));  // ink at x 10..29, y 5..14
    QMdiSubWindow* sub = desktop.subWindow(2);
    PictureView* view = desktop.pictureView(2);
    ASSERT_NE(view, nullptr);
    desktop.target(2);
    desktop.setColor({255, 0, 0});
    desktop.line(0, 40, 50, 40);
    const auto shown = [view](int x, int y) { return view->grab().toImage().pixelColor(x, y); };

    // 100 % goes up to 150 %, so 120 x 90 becomes 180 x 135. A pixel of the view is traced back by
    // dividing by 1.5: x 44 gives 29.3, still the last ink column, x 46 gives 30.7, beyond it. The
    // red line scales with the picture: (74, 60) gives (49.3, 40).
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->zoomPercent(), 150);
    EXPECT_EQ(view->size(), QSize(180, 135));
    EXPECT_EQ(sub->size(), QSize(180, 135) + decoration());
    EXPECT_EQ(shown(15, 8), QColor(Qt::black));   // (10, 5) scaled
    EXPECT_EQ(shown(44, 21), QColor(Qt::black));  // (29, 14)
    EXPECT_EQ(shown(46, 21), QColor(Qt::white));
    EXPECT_EQ(shown(74, 60), QColor(255, 0, 0));  // the drawing at (49, 40)

    // Ctrl+wheel steps it too; a larger window snaps back to the zoomed picture.
    const QPointF at(20, 20);
    // An angle delta of 120 is one notch of the wheel, here one zoom step up, from 150 to 200 %.
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(view->zoomPercent(), 200);
    EXPECT_EQ(view->size(), QSize(240, 180));
    sub->resize(sub->size() + QSize(50, 50));
    settle();
    EXPECT_EQ(view->size(), QSize(240, 180));

    // Up to 800 %, the window no larger than the desk; down to 25 %; Ctrl+0 back to 100 %.
    for (int i = 0; i < 8; ++i) QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->zoomPercent(), 800);
    const QSize desk = desktop.desk()->viewport()->size();
    EXPECT_LE(sub->width(), desk.width());
    EXPECT_LE(sub->height(), desk.height());
    // At 800 % the picture is 960 x 720. The window takes that size plus its decoration, cut to
    // the desk in each direction separately.
    EXPECT_EQ(sub->size(), (QSize(960, 720) + decoration()).boundedTo(desk));
    for (int i = 0; i < 12; ++i) QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view->zoomPercent(), 25);
    // A quarter of 120 x 90 is 30 x 22.5, and the half pixel is dropped.
    EXPECT_EQ(view->size(), QSize(30, 22));
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->zoomPercent(), 100);
    EXPECT_EQ(view->size(), QSize(120, 90));
    EXPECT_EQ(shown(29, 14), QColor(Qt::black));
    EXPECT_EQ(shown(30, 14), QColor(Qt::white));
}

// Chooses the context menu's item named `text`, after keeping every item's text and keys.
BoxAnswers::Answer chooseMenuItem(const QString& text, QStringList* items = nullptr) {
    // The answer outlives this call, so the text is captured by value. `items` is a bare pointer
    // to the caller's list, which must still exist when the menu opens.
    return [text, items](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            if (items) items->append(action->text() + "\t" + action->shortcut().toString());
            // The loop does not stop at the match, so that `items` receives the entries after it
            // too.
            if (action->text() == text) chosen = action;
        }
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        // The entry is highlighted and confirmed with Return instead of being triggered directly:
        // the menu closes by itself and reports the choice as it would to a user.
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    };
}

// Opens a widget's context menu as a right click at `at` would, in the widget's own coordinates.
// The answer for the menu must already be queued, since the event is handled before sendEvent()
// returns.
void openContextMenu(QWidget* widget, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    settle();
}

// Turns the wheel at a point of the widget, given in the widget's coordinates. 120 is one notch
// away from the user, which scrolls up or, with Ctrl, zooms in; -120 does the opposite.
void turnWheel(QWidget* widget, QPointF at, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// A zoomed picture in a window smaller than it: scroll bars reach every corner, the wheel
// scrolls, Ctrl+wheel zooms keeping the picture point under the mouse.
TEST_F(QtShellTest, AZoomedPictureScrollsToEveryCornerAndZoomsAroundTheMouse) {
    start();
    load(picture("SCAN.BMP", 120, 90));  // ink at x 10..29, y 5..14
    QMdiSubWindow* sub = desktop.subWindow(2);
    PictureView* view = desktop.pictureView(2);
    ASSERT_NE(view, nullptr);
    // The document window holds a scroll area and the picture view lies inside it, so positions
    // must be mapped between the two whenever the picture is scrolled.
    auto* area = qobject_cast<QScrollArea*>(sub->widget());
    ASSERT_NE(area, nullptr);
    desktop.frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(desktop.frame()));
    area->setFocus();
    ASSERT_TRUE(view->hasFocus()) << "the window's keys go to the picture";
    for (int i = 0; i < 10; ++i) QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(view->zoomPercent(), 800);
    sub->resize(300, 200);
    settle();
    EXPECT_EQ(view->size(), QSize(960, 720));
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    EXPECT_TRUE(across->isVisible());
    EXPECT_TRUE(down->isVisible());
    // A bar's range is the part of the picture that does not fit. Were it smaller, the last
    // columns or rows could never be brought into view, which the corner check below confirms.
    EXPECT_EQ(across->maximum(), 960 - area->viewport()->width());
    EXPECT_EQ(down->maximum(), 720 - area->viewport()->height());

    // The wheel scrolls down; at the bottom-right corner the picture's last pixel shows.
    const int before = down->value();
    turnWheel(view, QPointF(50, 50), -120, Qt::NoModifier);
    EXPECT_GT(down->value(), before);
    // The keys the picture leaves scroll: Page Down, then the arrows across.
    const int top = down->value();
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_GT(down->value(), top);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_GT(across->value(), 0);
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const QPoint corner = view->mapTo(area->viewport(), QPoint(959, 719));
    EXPECT_EQ(corner, QPoint(area->viewport()->width() - 1, area->viewport()->height() - 1));

    // Ctrl+wheel: the picture point under the mouse stays under it (the window keeps its size
    // while maximized, in a desk smaller than the zoomed picture).
    desktop.frame()->showNormal();
    desktop.frame()->resize(600, 400);
    settle();
    sub->showMaximized();
    settle();
    // Guards the premise: a bar stops at its maximum, so with less range the values 200 and 100
    // set next would be cut and the figures below would no longer hold.
    ASSERT_GT(across->maximum(), 200);
    ASSERT_GT(down->maximum(), 100);
    across->setValue(200);
    down->setValue(100);
    const QPointF mouse(400, 300);  // view px: picture (50, 37.5) at 800 %
    ASSERT_TRUE(area->viewport()->rect().contains(view->mapTo(area->viewport(), mouse.toPoint())));
    // With the bars at 200 and 100, view point (400, 300) lies at (200, 200) in the viewport. That
    // place is remembered because the mouse stays there while the view changes size beneath it.
    const QPoint inViewport = view->mapTo(area->viewport(), mouse.toPoint());
    turnWheel(view, mouse, -120, Qt::ControlModifier);
    ASSERT_EQ(view->zoomPercent(), 600);
    EXPECT_EQ(view->size(), QSize(720, 540));
    // One step down goes from 800 to 600 %, so dividing by 6 turns view pixels into picture
    // pixels. Picture point (50, 37.5) is now at (300, 225) in the view; to keep it at viewport
    // (200, 200) the bars must have moved to 100 and 25.
    const QPointF pictureAt = QPointF(view->mapFrom(area->viewport(), inViewport)) / 6.0;
    EXPECT_NEAR(pictureAt.x(), 50, 0.5);
    EXPECT_NEAR(pictureAt.y(), 37.5, 0.5);
}

// The picture's context menu: the zoom steps, 100 % and Fit to window, in both languages.
TEST_F(QtShellTest, ThePictureMenuZoomsToFitAndBackTo100) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    QMdiSubWindow* sub = desktop.subWindow(2);
    PictureView* view = desktop.pictureView(2);
    // Makes the contents 60 x 90, half the picture's width at its full height. The tighter side
    // decides the fit, so 50 % is expected, and the window then shrinks to the 60 x 45 picture.
    sub->resize(QSize(60, 90) + decoration());
    settle();
    QStringList items;
    boxes.then(chooseMenuItem("Fit to window", &items));
    openContextMenu(view, QPoint(10, 10));
    EXPECT_EQ(items, (QStringList{"Zoom in\tCtrl++", "Zoom out\tCtrl+-", "100 %\tCtrl+0",
                                  "Fit to window\t"}));
    EXPECT_EQ(view->zoomPercent(), 50);  // 60 px for 120
    EXPECT_EQ(view->size(), QSize(60, 45));
    EXPECT_EQ(sub->size(), QSize(60, 45) + decoration());

    boxes.then(chooseMenuItem("100 %"));
    openContextMenu(view, QPoint(10, 10));
    EXPECT_EQ(view->zoomPercent(), 100);

    desktop.setFrench(true);
    items.clear();
    boxes.then(chooseMenuItem(QString::fromUtf8("Zoom arrière"), &items));
    openContextMenu(view, QPoint(10, 10));
    EXPECT_EQ(items.size(), 4);
    EXPECT_TRUE(items.contains(QString::fromUtf8("Ajuster à la fenêtre\t")))
        << items.join('|').toStdString();
    // One step below 100 % is 67 %, the counterpart of 150 % above it.
    EXPECT_EQ(view->zoomPercent(), 67);
    desktop.setFrench(false);
}

// A report window of any size keeps its fixed-width lines whole and scrolls across them.
TEST_F(QtShellTest, TiledReportWindowsKeepTheirLinesWholeAndCopyTheWholeReport) {
    start();
    // 20 characters, 40 dots and 12 more make a line of 72, too wide for a tile when eight windows
    // share the desk.
    const std::string wide = "Direction des lignes" + std::string(40, '.') + "  X  |  |  |";
    std::vector<std::string> lines = {"REPORT", wide, " ", "last line"};
    for (const char* name : {"A.BMP", "B.BMP", "C.BMP", "D.BMP"}) load(picture(name, 60, 40));
    // Four pictures fill slots 2 to 5, and their reports open in windows 3, 5, 7 and 9.
    for (int k = 2; k <= 5; ++k) openReport(k, lines);
    command(kTileCommand);
    for (int window : {3, 5, 7, 9}) {
        QListWidget* list = desktop.listBox(window);
        ASSERT_NE(list, nullptr) << window;
        EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
        const int lineWidth =
            QFontMetrics(list->font()).horizontalAdvance(QString::fromStdString(wide));
        // Guards the premise: the line must be wider than the window, or neither the scroll bar
        // nor the uncut text would prove anything.
        ASSERT_LT(list->viewport()->width(), lineWidth) << window;
        EXPECT_TRUE(list->horizontalScrollBar()->isVisible()) << window;
        // The furthest scroll position plus what is visible must cover the whole line, so that its
        // end can be reached.
        EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), lineWidth);
        EXPECT_EQ(list->item(1)->text(), QString::fromStdString(wide));
    }

    // Ctrl+A, Ctrl+C: the whole report.
    QListWidget* list = desktop.listBox(3);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Each line is followed by a line feed, the last one included, and the line holding one space
    // keeps its place and its space.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromStdString("REPORT\n" + wide + "\n \nlast line\n"));
    // One line chosen: that line.
    list->setCurrentRow(3);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "last line\n");
}

// The chart never shrinks below its readable size: in a small window it scrolls; it zooms, and
// its menu copies it as SVG or PNG.
TEST_F(QtShellTest, TheChartKeepsItsReadableSizeScrollsZoomsAndCopies) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    openReport(2, {"line"});
    // A chart far larger than the 400 x 300 window in both directions, so that at its least size
    // it still needs both scroll bars.
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" "
        "height=\"2000\"><rect x=\"0\" y=\"0\" width=\"1000\" "
        "height=\"2000\" fill=\"#0000ff\"/></svg>";
    desktop.setReportChart(3, svg.toStdString());
    QTabWidget* tabs = desktop.reportTabs(3);
    tabs->setCurrentIndex(1);
    desktop.subWindow(3)->resize(400, 300);
    settle();
    ChartView* chart = desktop.reportChart(3);
    const double scale = ChartView::minimumScale();
    // A designed row 20 px high is at least 14 px, its words at least the system font.
    EXPECT_GE(kChartDesignedRowPx * scale, kChartRowMinPx);
    // The tiny allowance is for rounding: the scale may be derived from this very font size, and
    // the product can fall a hair short of it.
    EXPECT_GE(kChartDesignedLabelPx * scale, QFontInfo(QApplication::font()).pixelSize() - 1e-9);
    EXPECT_NEAR(chart->width(), 1000 * scale, 1);
    const double rowPx = kChartDesignedRowPx * chart->width() / 1000.0;
    EXPECT_NEAR(rowPx, kChartDesignedRowPx * scale, 1.0);
    auto* area = qobject_cast<QScrollArea*>(tabs->widget(1));
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());

    // Ctrl+wheel zooms in, Ctrl+0 back to the least size.
    turnWheel(chart, QPointF(20, 20), 120, Qt::ControlModifier);
    // Zoom is counted from the least readable scale and not from the chart's designed size, so 1
    // means that least size. 1.25 has an exact binary form, which makes the plain comparison
    // sound.
    EXPECT_EQ(chart->zoom(), 1.25);
    EXPECT_NEAR(chart->width(), 1000 * scale * 1.25, 1);
    QTest::keyClick(chart, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(chart->zoom(), 1);

    boxes.then(chooseMenuItem("Copy as SVG"));
    openContextMenu(chart, QPoint(10, 10));
    // The SVG is put on the clipboard byte for byte as it was given, untouched by the zoom.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("image/svg+xml"), svg);
    boxes.then(chooseMenuItem("Copy as PNG"));
    openContextMenu(chart, QPoint(10, 10));
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    // The PNG has at least the chart's designed width of 1000 px, so it is not a copy of the
    // visible part in a window 400 px wide.
    EXPECT_GE(copied.width(), 1000);
    EXPECT_EQ(copied.pixelColor(copied.width() / 2, copied.height() / 2), QColor(0, 0, 255));
}

// Save as SVG: the file chosen holds the chart; an existing file is replaced only after Yes.
TEST_F(QtShellTest, TheChartIsSavedAsSvgWhereTheUserChooses) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    openReport(2, {"line"});
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"/>";
    desktop.setReportChart(3, svg);
    desktop.reportTabs(3)->setCurrentIndex(1);
    settle();
    ChartView* chart = desktop.reportChart(3);
    const std::string path = (dir / "chart.svg").string();
    std::ofstream(path) << "kept";
    // One click leads through three boxes, and the answers are used in the order queued: the menu,
    // the file dialog, then the question about replacing the file.
    boxes.then(chooseMenuItem("Save as SVG..."));
    boxes.then(chooseFile(path));
    boxes.then(clickButton(QMessageBox::No));
    openContextMenu(chart, QPoint(10, 10));
    settle();
    std::ifstream kept(path);
    // After No the old contents must be whole. A file opened for writing before the question was
    // asked would already be empty.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    boxes.then(chooseMenuItem("Save as SVG..."));
    boxes.then(chooseFile(path));
    boxes.then(clickButton(QMessageBox::Yes));
    openContextMenu(chart, QPoint(10, 10));
    settle();
    std::ifstream saved(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), svg);
}

// A prepared page: the window's menu switches to the picture as loaded, at the page's size, and
// outlines the analysis windows over it.
TEST_F(QtShellTest, APreparedPageSwitchesToItsPictureWithItsWindowsOutlined) {
    start();
    QImage photo(240, 180, QImage::Format_RGB32);
    photo.fill(QColor(250, 240, 200));
    // A dark bar of 120 x 20 pixels on light paper, so that the preparation has some ink to find a
    // window around.
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 160; ++x) photo.setPixel(x, y, qRgb(20, 20, 90));
    const std::string path = (dir / "PHOTO.PNG").string();
    ASSERT_TRUE(photo.save(QString::fromStdString(path)));
    load(path);
    PictureView* view = desktop.pictureView(2);
    ASSERT_NE(view, nullptr);
    // A reference and not a copy: it follows the slot and holds as long as the picture stays
    // loaded.
    const Manuscript& page = state.slot[kFirstSlot].manuscript;
    ASSERT_FALSE(page.preparation.windows.empty());
    // The page's size is taken from its raster and not from the photo, since preparing a picture
    // may change its dimensions. The picture as loaded must be shown at this size for the outlines
    // to fit it.
    const QSize pageSize(page.raster.width(), page.raster.height());
    EXPECT_EQ(view->picture().format(), QImage::Format_Mono);

    boxes.then(chooseMenuItem("Show the picture as loaded (not the prepared page)"));
    openContextMenu(view, QPoint(5, 5));
    EXPECT_EQ(view->picture().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(view->picture().size(), pageSize);
    // Near the corner there is only paper. Its colour (250, 240, 200) has a grey value of 237 by
    // qGray, so a result above 200 shows the paper and not an unfilled border.
    EXPECT_GT(qGray(view->picture().pixel(pageSize.width() - 2, pageSize.height() - 2)), 200);

    boxes.then(chooseMenuItem("Outline the analysis windows"));
    openContextMenu(view, QPoint(5, 5));
    const PixelBox& first = page.preparation.windows.front();
    ASSERT_FALSE(view->overlay().isNull());
    // Windows are kept in page pixels, and at 100 % these are also the view's pixels, so the first
    // window's corner can be looked up directly in both.
    EXPECT_EQ(view->overlay().pixelColor(first.x, first.y), QColor(255, 0, 255));
    EXPECT_EQ(view->grab().toImage().pixelColor(first.x, first.y), QColor(255, 0, 255));

    boxes.then(chooseMenuItem("Show the picture as loaded (not the prepared page)"));
    openContextMenu(view, QPoint(5, 5));
    EXPECT_EQ(view->picture().format(), QImage::Format_Mono) << "the prepared page again";
    // The same menu entry switches back. Outlining is a separate switch, so the outlines stay when
    // the picture beneath them changes.
    EXPECT_EQ(view->overlay().pixelColor(first.x, first.y), QColor(255, 0, 255));
}

// The drawing's legend: a small box in the window's top-right corner, whatever the scroll; a
// click hides it, the picture's menu shows it again, a run without a drawing takes it away.
TEST_F(QtShellTest, TheDrawingsLegendIsACornerBoxThatCanBeHidden) {
    start();
    load(picture("SCAN.BMP", 300, 200));
    QMdiSubWindow* sub = desktop.subWindow(2);
    auto* area = qobject_cast<QScrollArea*>(sub->widget());
    ASSERT_NE(area, nullptr);
    LegendOverlay* legend = desktop.pictureLegend(2);
    ASSERT_NE(legend, nullptr);
    EXPECT_FALSE(legend->isVisible()) << "no drawing yet";
    desktop.setPictureLegend(2, inLanguage(kMessages.drawingLegend, false));
    settle();
    EXPECT_TRUE(legend->isVisible());
    // Each line after a swatch of the drawing's colour.
    const QString text = legend->text();
    // The position of a piece of text within the legend. Comparing positions checks that each
    // colour stands before its words and the lines keep their order, without fixing the markup
    // between them.
    const auto at = [&text](const char* what) { return text.indexOf(QLatin1String(what)); };
    EXPECT_LT(at("#ff0000"), at("Red: bottom and top"));
    EXPECT_LT(at("Red: bottom and top"), at("#c0c0c0"));
    EXPECT_LT(at("#c0c0c0"), at("Grey: middle"));
    EXPECT_LT(at("#0000ff"), at("Blue: end of the words"));
    EXPECT_LT(at("#00ff00"), at("Green: bounds of the ink"));
    // Reads the geometry afresh at each call, so the same check serves after the resize and the
    // scroll. QRect::right() is the last column inside the box, so width - 7 leaves a margin of 6
    // px.
    const auto inCorner = [&] {
        const QRect shown = legend->geometry();
        EXPECT_GE(shown.left(), 0);
        EXPECT_NEAR(shown.right(), area->viewport()->width() - 7, 1);
        EXPECT_LT(shown.top(), 10);
    };
    inCorner();
    EXPECT_TRUE(area->viewport()->rect().contains(legend->geometry()));
    // Black words on a light box, over the picture or the grey beyond it.
    const QImage box = legend->grab().toImage();
    // Four pixels in from the right edge at half height lies beside the words, so this reads the
    // box's own background.
    EXPECT_GT(qGray(box.pixel(box.width() - 4, box.height() / 2)), 230);
    sub->resize(200, 150);  // scroll bars: the box stays in the corner of what is shown
    settle();
    // Scrolling moves the picture but must not carry the legend along, since its place is measured
    // in the viewport.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    inCorner();

    QTest::mouseClick(legend, Qt::LeftButton);
    EXPECT_FALSE(legend->isVisible());
    boxes.then(chooseMenuItem("Legend of the drawing"));
    openContextMenu(desktop.pictureView(2), QPoint(5, 5));
    EXPECT_TRUE(legend->isVisible());

    desktop.setPictureLegend(2, "");
    EXPECT_FALSE(legend->isVisible());
}

}  // namespace
}  // namespace scriptal::testing
