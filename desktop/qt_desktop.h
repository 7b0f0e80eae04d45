// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop on Qt Widgets: the frame is a QMainWindow with a QMdiArea as its desk, document
// windows are QMdiSubWindows kept by window number (0 to 31), boxes are dialogs built from
// their declarative description.
//
// Events (close requests, size and state changes, menu commands, repaints, F1) are queued and
// handed to the program's handler one at a time, in order, from Qt's event loop. While a
// modal wait runs (a modal box, a message box, the file dialog, the floating menu, a timed
// wait, a mouse-button poll), queued events go to the modal-wait handler instead, which
// repaints document windows and drops the rest.
//
// Texts crossing the interface are Windows-1252; file paths are the file system's own bytes
// (UTF-8).
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "desktop/qt_windows.h"
#include "platform/desktop.h"

class QAction;
class QImage;

class QListWidget;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QObject;
class QTabWidget;
class QSettings;
class QStyle;
class QTranslator;
class QWidget;

namespace scriptal {

class PictureView;
class BoxDialog;
class ChartView;

class QtDesktop : public Desktop,
                  Windows,
                  Menus,
                  Dialogs,
                  FileDialogs,
                  Drawing,
                  Printing,
                  Clipboard,
                  System {
  public:
    // Needs a QApplication.
    QtDesktop();
    ~QtDesktop() override;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    Windows& windows() override { return *this; }
    Menus& menus() override { return *this; }
    Dialogs& dialogs() override { return *this; }
    FileDialogs& fileDialogs() override { return *this; }
    Files& files() override { return files_; }
    Drawing& drawing() override { return *this; }
    Printing& printing() override { return *this; }
    Clipboard& clipboard() override { return *this; }
    System& system() override { return *this; }
    Help& help() override;  // the help window, in help_window.cpp

    // The program's handler: receives every event taken outside modal waits.
    void setEventHandler(std::function<void(const Event&)> handler);

    // The Qt objects behind window numbers, for the program's wiring and the tests.
    QMainWindow* frame() const;
    QMdiArea* desk() const;
    QMdiSubWindow* subWindow(int number) const;
    PictureView* pictureView(int number) const;
    QListWidget* listBox(int number) const;
    // A report window's tabs (the lines, the chart) and its chart.
    QTabWidget* reportTabs(int number) const;
    ChartView* reportChart(int number) const;
    QAction* menuItem(int command) const;

    // ---- Windows ----
    void open(int number, WindowKind kind, const Rect& outer, const std::string& title) override;
    void close(int number) override;
    bool exists(int number) const override;
    bool iconized(int number) const override;
    void move(int number, int x, int y) override;
    void resize(int number, int width, int height) override;
    void minimize(int number) override;
    void restore(int number) override;
    void bringToTop(int number) override;
    void retitle(int number, const std::string& title) override;
    void repaint(int number) override;
    Rect outerRect(int number) const override;
    Rect clientSize(int number) const override;
    int borderWidth() const override;
    int borderHeight() const override;
    int captionHeight() const override;
    int screenWidth() const override;
    int screenHeight() const override;
    Rect deskRect() const override;
    void setListLines(int number, const std::vector<std::string>& lines) override;
    void setReportChart(int number, const std::string& svg) override;
    void setPictureLegend(int number, const std::string& text) override;
    std::optional<Event> nextEvent() override;
    void processOneEvent() override;
    void setModalHandler(std::function<void(const Event&)> handler) override;
    void setWelcomeLine(const std::string& text) override;
    int zoomPercent(int number) const override;
    // An image window's legend of its drawing, for the tests.
    LegendOverlay* pictureLegend(int number) const;
    // The welcome line on the desk, for the tests; null before the frame.
    QLabel* welcomeLabel() const { return welcome_.data(); }
    // Places the welcome line over the desk, shown while no document window is open.
    void updateWelcomeLine();
    // Fits image window `number` to its zoomed picture, up to the desk.
    void fitZoomedWindow(int number);

    // ---- Menus ----
    void setMenuBar(const std::vector<std::string>& menuArray) override;
    void setItemEnabled(int command, bool enabled) override;
    bool itemEnabled(int command) const override;
    int popupMenu(int x, int y, const std::vector<std::string>& entries,
                  const std::vector<bool>& headings) override;
    void setShortcut(int command, const std::string& keys) override;
    void addItem(int command, int afterCommand, const std::string& text) override;
    void setItemHint(int command, const std::string& hint) override;
    void setWindowItems(int number, const std::vector<WindowItem>& items) override;
    void setRecentFiles(const std::string& title, int afterCommand,
                        const std::vector<std::string>& paths, const std::vector<bool>& present,
                        int firstCommand) override;
    // The recent files submenu, for the tests; null until set.
    QMenu* recentMenu() const { return recentMenu_.data(); }
    // A command reached by its shortcut alone.
    QAction* shortcutAction(int command) const;

    // ---- Dialogs ----
    MessageAnswer messageBox(const std::string& text, MessageKind kind) override;
    MessageAnswer messageBox(const std::string& text, const std::string& detail,
                             MessageKind kind) override;
    DialogResult runModal(const DialogSpec& box) override;
    void showModeless(const DialogSpec& box) override;
    void closeBox(int box) override;
    void progressOn(const std::string& text) override;
    void progressOff() override;
    void setThreeDimensional(bool on) override;
    // Also Qt's own dialogs (the file and print dialogs) speak the language.
    void setFrench(bool french) override;

    // ---- File dialog ----
    std::string choose(const FileDialogSpec& request) override;

    // ---- Drawing ----
    void target(int number) override { target_ = number; }
    void setColor(Rgb colour) override { colour_ = colour; }
    void point(int x, int y) override;
    void line(int x1, int y1, int x2, int y2) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void writeBits(int number, const Raster& raster) override;
    void setPicture(int number, const Raster& raster) override;
    void releasePicture(int number) override;
    void showSourcePicture(int number, const GreyPicture* picture, const PixelBox& sheet) override;
    void drawPicture(int number) override;

    // ---- Printing ----
    // The print dialog (copies; no page range or selection); where no printer is installed,
    // a save dialog for a PDF file takes its place. The program prints each copy itself.
    std::unique_ptr<PrintJob> start(const std::string& documentName, int& copies) override;

    // ---- Clipboard ----
    void setText(const std::string& text) override;

    // ---- System ----
    int64_t largestFreeBlock() const override;
    int64_t freeDiskSpace() const override;
    int64_t residentMemory() const override;
    bool mouseButtonDown() override;
    void busyCursor(bool on) override;
    void waitTicks(int ticks) override;
    StartResult startProgram(const std::string& program, const std::string& argument) override;
    std::string programPath() const override;
    std::string picturesFolder() const override;
    std::string homeFolder() const override;
    std::string preference(const std::string& key) const override;
    void setPreference(const std::string& key, const std::string& value) override;

    // The preferences file (QSettings, INI format): by default the application's own.
    void setPreferencesFile(const std::string& path);

    // Called by the frame and the document windows: queues an event for the handler.
    void post(const Event& event);
    // True while window `number` is being closed or opened by the program.
    bool closing(int number) const { return closing_ == number; }
    bool quiet() const { return quiet_ > 0; }
    // The window number of the window with the keyboard focus (the frame when none).
    int activeWindow() const override;
    // True when a mouse press or Escape is the user's stop click: while mouseButtonDown()
    // polls, and while the program works in its handler with no box or menu up.
    bool takesStopClick() const;
    // A stop click: mouseButtonDown() finds it once.
    void stopClicked() { pressSeen_ = true; }

  private:
    struct Entry {
        WindowKind kind = WindowKind::Image;
        QPointer<QWidget> window;  // the frame, a sub-window or the splash window
        QPointer<PictureView> view;
        QPointer<QListWidget> list;
        QPointer<ChartView> chart;       // a report window's chart tab
        QPointer<LegendOverlay> legend;  // an image window's legend of its drawing
    };

    void deliver();
    void scheduleDelivery();
    void measureDecoration() const;
    void openFrame(const Rect& outer, const std::string& title);
    void openSplash(const Rect& outer);
    PictureView* targetView() const;
    void keepShown();
    BoxDialog* buildBox(const DialogSpec& box);
    ViewMenuTexts viewMenuTexts() const;
    // Asks for a file and writes the chart there, after asking before replacing one.
    void saveChart(const ChartView& chart, bool svg);

    // Counts a modal wait for as long as it lives.
    struct ModalWait {
        explicit ModalWait(QtDesktop& desktop) : desktop_(desktop) { ++desktop_.modalDepth_; }
        ~ModalWait() { --desktop_.modalDepth_; }
        QtDesktop& desktop_;
    };

    LocalFiles files_;
    std::unique_ptr<Help> help_;
    std::unique_ptr<QMainWindow> frame_;
    QMdiArea* mdi_ = nullptr;
    std::unique_ptr<QObject> helper_;    // delivers queued events and catches F1
    std::unique_ptr<QStyle> deskStyle_;  // the document windows': iconized as wide as titled
    std::array<Entry, 32> table_;
    std::map<int, QAction*> actions_;
    std::map<int, QMenu*> menuOfCommand_;
    std::map<int, QAction*> frameShortcuts_;  // commands with no item in the bar
    QPointer<QMenu> recentMenu_;
    QPointer<QLabel> welcome_;
    std::map<int, std::unique_ptr<QImage>> pictures_;
    std::map<int, QImage> sources_;  // showSourcePicture() by window, at its raster's size
    std::map<int, std::vector<WindowItem>> windowItems_;
    std::array<QPointer<BoxDialog>, 2> boxes_;

    std::deque<Event> queue_;
    std::function<void(const Event&)> handler_;
    std::function<void(const Event&)> modalHandler_;
    bool deliveryScheduled_ = false;
    bool inHandler_ = false;
    int modalDepth_ = 0;
    int closing_ = -1;
    // The window the program itself is repainting: only such a repaint wipes the feedback
    // drawn over a picture; the desktop's own repaints (sizing, restoring) keep it.
    int programRepaint_ = -1;
    bool french_ = false;                    // message box buttons in French
    std::unique_ptr<QTranslator> qtFrench_;  // Qt's own texts in French, while installed
    std::unique_ptr<QSettings> preferences_;
    int quiet_ = 0;  // while the program opens a window: its own size events are not reported
    bool busy_ = false;
    std::chrono::steady_clock::time_point lastPoll_{};
    bool pollingMouse_ = false;
    bool pressSeen_ = false;
    QElapsedTimer shown_;  // since the windows were last brought up to date during a drawing

    int target_ = 0;
    Rgb colour_;
    mutable int borderWidth_ = -1, borderHeight_ = -1, captionHeight_ = -1;
};

}  // namespace scriptal
