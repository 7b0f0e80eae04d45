// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop without a screen, for the tests and the batch tool: it records what the program
// shows and answers from a script (message box answers, dialog results, file choices, mouse).
#pragma once

#include <deque>
#include <functional>
#include <map>

#include "platform/desktop.h"

namespace scriptal {

class HeadlessDesktop : public Desktop,
                        Windows,
                        Menus,
                        Dialogs,
                        FileDialogs,
                        Drawing,
                        Printing,
                        Clipboard,
                        System,
                        Help {
  public:
    HeadlessDesktop();

    Windows& windows() override { return *this; }
    Menus& menus() override { return *this; }
    Dialogs& dialogs() override { return *this; }
    FileDialogs& fileDialogs() override { return *this; }
    Files& files() override { return *files_; }
    Drawing& drawing() override { return *this; }
    Printing& printing() override { return *this; }
    Clipboard& clipboard() override { return *this; }
    System& system() override { return *this; }
    Help& help() override { return *this; }

    // ---- script and record ----
    struct Window {
        WindowKind kind = WindowKind::Image;
        Rect outer;
        std::string title;
        bool iconized = false;
        std::vector<std::string> lines;
        int repaints = 0;
    };
    struct Message {
        std::string text;
        MessageKind kind;
        std::string detail;  // the text under the message, "" for none
    };
    struct DrawOp {
        enum Kind { Point, Line, Rectangle } kind;
        int window;
        Rgb colour;
        int x1, y1, x2, y2;
    };
    struct PrintedLine {
        int x = 0, y = 0;  // top-left corner, dots
        std::string text;
    };
    struct PrintedPage {
        std::vector<PrintedLine> lines;
    };
    using DialogResponder = std::function<DialogResult(const DialogSpec&)>;

    std::deque<MessageAnswer> messageAnswers;  // empty: No to questions, Ok to notices
    std::vector<Message> messages;
    std::deque<DialogResponder> dialogResponders;  // empty: closed with no button
    DialogResponder defaultResponder;              // used when the queue is empty, if set
    std::vector<DialogSpec> dialogsShown;          // modal boxes, in order
    std::vector<DialogSpec> modelessShown;         // modeless boxes, in order
    std::vector<std::string> notices;              // progress notice texts, in order
    bool noticeUp = false;
    std::vector<std::string> log;         // window, menu and box operations
    std::deque<std::string> fileChoices;  // empty: cancelled
    std::vector<FileDialogSpec> fileDialogsShown;
    std::deque<int> popupChoices;  // empty: 0
    std::deque<Event> events;
    std::map<int, Window> windowTable;
    std::map<int, std::string> reportCharts;             // setReportChart() by window number
    std::map<int, std::string> pictureLegends;           // setPictureLegend() by window number
    std::map<int, std::vector<WindowItem>> windowItems;  // setWindowItems() by window number
    // showSourcePicture() by window number: the size of the picture shown and its sheet.
    struct SourceShown {
        int width = 0, height = 0;
        PixelBox sheet;
    };
    std::map<int, SourceShown> sourcePictures;
    std::vector<std::string> menuBar;
    std::map<int, std::string> shortcuts;  // setShortcut() by command
    std::map<int, std::string> hints;      // setItemHint() by command
    std::string recentTitle;
    std::vector<std::string> recentPaths;
    std::vector<bool> recentPresent;
    int firstRecentCommand = 0;
    std::string welcomeLine;
    std::map<int, bool> enabled;
    std::map<int, Raster> pictures;  // window pictures by window number
    std::function<void(const Event&)> modalHandler;

    bool recordDrawing = false;  // keep every drawing operation in `drawOps`
    std::vector<DrawOp> drawOps;
    int64_t drawCount = 0;  // drawing operations, recorded or not
    int bitsWritten = 0;

    // Mouse: the call numbers (1-based) of mouseButtonDown() that find a button pressed.
    std::vector<int64_t> mousePressAt;
    int64_t mouseCalls = 0;

    std::string clipboardText;
    bool printCancelled = false;
    int printCopies = 1;
    int printDpi = 300;
    int printableHeightDots = 3300;
    std::string printDocumentName;
    int printFontHeight = 0;                // dots, as the last job created its font
    std::vector<PrintedPage> printedPages;  // the pages of every job, in order

    int64_t freeBlock = int64_t{1} << 30;
    int64_t freeDisk = int64_t{1} << 34;
    int64_t resident = int64_t{50} << 20;         // residentMemory(), bytes
    std::map<std::string, StartResult> programs;  // startProgram answers by program
    std::vector<std::pair<std::string, std::string>> started;
    std::string ownPath = "/opt/scriptal/scriptal";
    struct ShownGuide {
        std::string path;
        bool french = false;
        bool operator==(const ShownGuide&) const = default;
    };
    bool hasHelpWindow = true;            // false: a desktop whose help goes to a viewer program
    std::vector<ShownGuide> guidesShown;  // every guide shown in the help window, in order
    bool helpOpen = false;
    std::string userPictures;                        // picturesFolder()
    std::string userHome;                            // homeFolder()
    std::map<std::string, std::string> preferences;  // preference() and setPreference()
    Rect desk{0, 20, 1024, 748};
    int active = 1;  // activeWindow()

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
    int borderWidth() const override { return 4; }
    int borderHeight() const override { return 4; }
    int captionHeight() const override { return 20; }
    int screenWidth() const override { return 1024; }
    int activeWindow() const override { return active; }
    int screenHeight() const override { return 768; }
    Rect deskRect() const override { return desk; }
    void setListLines(int number, const std::vector<std::string>& lines) override;
    void setReportChart(int number, const std::string& svg) override { reportCharts[number] = svg; }
    void setPictureLegend(int number, const std::string& text) override {
        pictureLegends[number] = text;
    }
    std::optional<Event> nextEvent() override;
    void processOneEvent() override;
    void setModalHandler(std::function<void(const Event&)> handler) override;

    // ---- Menus ----
    void setMenuBar(const std::vector<std::string>& menuArray) override;
    void setItemEnabled(int command, bool on) override { enabled[command] = on; }
    void setShortcut(int command, const std::string& keys) override { shortcuts[command] = keys; }
    void setItemHint(int command, const std::string& hint) override { hints[command] = hint; }
    void setWindowItems(int number, const std::vector<WindowItem>& items) override {
        windowItems[number] = items;
    }
    void setRecentFiles(const std::string& title, int, const std::vector<std::string>& paths,
                        const std::vector<bool>& present, int firstCommand) override {
        recentTitle = title;
        recentPaths = paths;
        recentPresent = present;
        firstRecentCommand = firstCommand;
    }
    void setWelcomeLine(const std::string& text) override { welcomeLine = text; }
    bool itemEnabled(int command) const override;
    int popupMenu(int x, int y, const std::vector<std::string>& entries,
                  const std::vector<bool>& headings) override;

    // ---- Dialogs ----
    MessageAnswer messageBox(const std::string& text, MessageKind kind) override;
    MessageAnswer messageBox(const std::string& text, const std::string& detail,
                             MessageKind kind) override;
    DialogResult runModal(const DialogSpec& form) override;
    void showModeless(const DialogSpec& form) override;
    void closeBox(int box) override;
    void progressOn(const std::string& text) override;
    void progressOff() override;
    void setThreeDimensional(bool on) override;

    // ---- File dialog ----
    std::string choose(const FileDialogSpec& form) override;

    // ---- Drawing ----
    void target(int number) override { target_ = number; }
    void setColor(Rgb colour) override { colour_ = colour; }
    void point(int x, int y) override;
    void line(int x1, int y1, int x2, int y2) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void writeBits(int number, const Raster& raster) override;
    void setPicture(int number, const Raster& raster) override;
    void releasePicture(int number) override;
    void drawPicture(int number) override;
    void showSourcePicture(int number, const GreyPicture* picture, const PixelBox& sheet) override {
        if (picture)
            sourcePictures[number] = {picture->width, picture->height, sheet};
        else
            sourcePictures.erase(number);
    }

    // ---- Printing ----
    std::unique_ptr<PrintJob> start(const std::string& documentName, int& copies) override;

    // ---- Clipboard ----
    void setText(const std::string& text) override { clipboardText = text; }

    // ---- System ----
    int64_t largestFreeBlock() const override { return freeBlock; }
    int64_t freeDiskSpace() const override { return freeDisk; }
    int64_t residentMemory() const override { return resident; }
    bool mouseButtonDown() override;
    void busyCursor(bool on) override { log.push_back(on ? "cursor busy" : "cursor normal"); }
    void waitTicks(int) override {}
    StartResult startProgram(const std::string& program, const std::string& argument) override;
    std::string programPath() const override { return ownPath; }
    std::string picturesFolder() const override { return userPictures; }
    std::string homeFolder() const override { return userHome; }
    std::string preference(const std::string& key) const override {
        const auto it = preferences.find(key);
        return it == preferences.end() ? std::string() : it->second;
    }
    void setPreference(const std::string& key, const std::string& value) override {
        preferences[key] = value;
    }

    // ---- Help window ----
    bool show(const std::string& path, bool french) override;
    bool isOpen() const override { return helpOpen; }

  private:
    void draw(DrawOp::Kind kind, int x1, int y1, int x2, int y2);

    std::unique_ptr<Files> files_;
    int target_ = 0;
    Rgb colour_;
};

}  // namespace scriptal
