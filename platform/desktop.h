// SPDX-License-Identifier: GPL-3.0-or-later
// The operations the program requires of the windowed desktop, grouped by kind.
//
// Every text crossing these interfaces is Windows-1252. Window numbers are those of the
// program's window table (0 to 31: 1 the frame, 2k-2 and 2k-1 the image and report windows
// of manuscript slot k). The shell and the outputs are written against these interfaces only;
// the Qt desktop and the scripted headless desktop implement them. Files are in files.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture_loader.h"
#include "picture/raster.h"
#include "platform/dialog_box.h"
#include "platform/files.h"

namespace scriptal {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// ---- Windows and events -------------------------------------------------------------------

enum class EventKind {
    None,
    CloseRequest,
    Minimized,
    Maximized,
    Resized,
    Moved,
    MenuCommand,
    Repaint,
    KeyDown,
    FilesGiven  // pictures to load: named on the command line or dropped on the frame
};

struct Event {
    Event() = default;
    Event(EventKind kind_, int window_, int command_ = 0, int scanCode_ = 0)
        : kind(kind_), window(window_), command(command_), scanCode(scanCode_) {}

    EventKind kind = EventKind::None;
    int window = 0;                  // window number the event concerns
    int command = 0;                 // menu item number, for MenuCommand
    int scanCode = 0;                // keyboard scan code, for KeyDown (F1 is 0x3B)
    std::vector<std::string> files;  // full paths, file system bytes, for FilesGiven
};

enum class WindowKind { Frame, Image, Report };

class Windows {
  public:
    virtual ~Windows() = default;
    // Opens window `number` at `outer` (desk coordinates for document windows) with `title`.
    virtual void open(int number, WindowKind kind, const Rect& outer, const std::string& title) = 0;
    virtual void close(int number) = 0;
    virtual bool exists(int number) const = 0;
    virtual bool iconized(int number) const = 0;
    virtual void move(int number, int x, int y) = 0;
    virtual void resize(int number, int width, int height) = 0;
    virtual void minimize(int number) = 0;
    virtual void restore(int number) = 0;
    virtual void bringToTop(int number) = 0;
    virtual void retitle(int number, const std::string& title) = 0;
    // Asks for a repaint of the window; the program's repaint handler then draws it.
    virtual void repaint(int number) = 0;
    virtual Rect outerRect(int number) const = 0;
    virtual Rect clientSize(int number) const = 0;  // width and height only
    virtual int borderWidth() const = 0;            // px, one side border of a window
    virtual int borderHeight() const = 0;           // px, the top or bottom border
    virtual int captionHeight() const = 0;          // px, the title bar
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual Rect deskRect() const = 0;  // the frame's client area in screen coordinates
    // The report window's list box: shows `lines` (Windows-1252) filling its client area.
    virtual void setListLines(int number, const std::vector<std::string>& lines) = 0;
    // The report window's chart (an SVG document, UTF-8), shown beside its lines and scaled to
    // the window; "" for none.
    virtual void setReportChart(int number, const std::string& svg) {
        (void)number;
        (void)svg;
    }
    // The legend of the drawing over image window `number`'s picture (Windows-1252, lines
    // separated by "\n"), shown as its tooltip; "" for none.
    virtual void setPictureLegend(int number, const std::string& text) {
        (void)number;
        (void)text;
    }
    // Takes the next pending event, if any.
    virtual std::optional<Event> nextEvent() = 0;
    // Processes one pending event through the installed modal-wait handler.
    virtual void processOneEvent() = 0;
    // Installs the modal-wait handler: processOneEvent() and the waits of modal boxes pass it
    // every event they take, and repaint() has it draw the window at once.
    virtual void setModalHandler(std::function<void(const Event&)> handler) { (void)handler; }
    // The window with the keyboard focus: a document window's number, else 1 (the frame).
    virtual int activeWindow() const { return 1; }
    // The zoom of an image window's picture, percent (25 to 800); the drawing over the picture
    // is given in picture coordinates and scaled with it.
    virtual int zoomPercent(int number) const {
        (void)number;
        return 100;
    }
    // The line shown on the desk while no document window is open.
    virtual void setWelcomeLine(const std::string& text) { (void)text; }
};

// ---- Menus --------------------------------------------------------------------------------

class Menus {
  public:
    virtual ~Menus() = default;
    // Builds the frame's menu bar from the menu array: a title, its items ("-" a separator,
    // "&" before a mnemonic), an empty string closing the menu, an empty title ending the bar.
    // An item's command number is its index in the array.
    virtual void setMenuBar(const std::vector<std::string>& menuArray) = 0;
    virtual void setItemEnabled(int command, bool enabled) = 0;
    virtual bool itemEnabled(int command) const = 0;
    // Shows a floating menu at a screen position; returns the chosen entry (1-based), 0 for none.
    // Entries flagged as headings are shown greyed and cannot be chosen.
    virtual int popupMenu(int x, int y, const std::vector<std::string>& entries,
                          const std::vector<bool>& headings) = 0;
    // Gives `command` a keyboard shortcut ("Ctrl+O"), shown beside its item; a command with no
    // item in the bar works from the frame alone, its event naming the active window.
    virtual void setShortcut(int command, const std::string& keys) {
        (void)command;
        (void)keys;
    }
    // Adds an item `text` for `command` after the item of `afterCommand`, in its menu: a
    // command outside the menu array shown with its shortcut; its event names the active window.
    virtual void addItem(int command, int afterCommand, const std::string& text) {
        (void)command;
        (void)afterCommand;
        (void)text;
    }
    // The items a document window's context menu adds to its own: choosing one posts its
    // command, the event naming the window. Replaces the window's items given before.
    struct WindowItem {
        int command = 0;
        std::string text;  // Windows-1252
        bool checked = false;
        bool enabled = true;
        bool operator==(const WindowItem&) const = default;
    };
    virtual void setWindowItems(int number, const std::vector<WindowItem>& items) {
        (void)number;
        (void)items;
    }
    // The hint shown in the status bar while the item is highlighted.
    virtual void setItemHint(int command, const std::string& hint) {
        (void)command;
        (void)hint;
    }
    // The recent files: a submenu titled `title` after the item `afterCommand`, entry i naming
    // paths[i] (file system bytes) and giving command firstCommand + i, greyed where
    // present[i] is false.
    virtual void setRecentFiles(const std::string& title, int afterCommand,
                                const std::vector<std::string>& paths,
                                const std::vector<bool>& present, int firstCommand) {
        (void)title;
        (void)afterCommand;
        (void)paths;
        (void)present;
        (void)firstCommand;
    }
};

// ---- Message boxes and dialog boxes -------------------------------------------------------

enum class MessageKind {
    Notice,        // OK, stop icon
    Confirmation,  // Yes and No, stop icon, No as default
    Question,      // Yes and No, question icon, No as default
    Information,   // OK, information icon
};

enum class MessageAnswer { Ok, Yes, No };

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A message box titled "Scriptal".
    virtual MessageAnswer messageBox(const std::string& text, MessageKind kind) = 0;
    // The same with a further text under the message (why, what helps); "" for none.
    virtual MessageAnswer messageBox(const std::string& text, const std::string& detail,
                                     MessageKind kind) = 0;
    // Shows the box and waits until a push button closes it; document windows keep
    // repainting and menu commands given meanwhile are discarded.
    virtual DialogResult runModal(const DialogSpec& form) = 0;
    // Shows the box and returns at once (the progress notice); replaces an open box of the
    // same number.
    virtual void showModeless(const DialogSpec& form) = 0;
    virtual void closeBox(int box) = 0;
    // The progress notice: a modeless box 0 near the bottom of the desk, with the busy cursor.
    virtual void progressOn(const std::string& text) = 0;
    virtual void progressOff() = 0;
    virtual void setThreeDimensional(bool on) = 0;
    // The language of the message boxes' own buttons (Yes and No); English until told.
    virtual void setFrench(bool /*french*/) {}
};

// ---- File dialog --------------------------------------------------------------------------

struct FileFilter {
    std::string description;  // Windows-1252
    std::string pattern;      // "*.PCX"; matched in either letter case
};

struct FileDialogSpec {
    std::string title;
    std::string directory;
    std::string fileName;
    std::string defaultExtension;
    std::vector<FileFilter> filters;
    bool save = false;  // a save dialog: the named file need not exist
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // Returns the chosen full path, or "" when cancelled.
    virtual std::string choose(const FileDialogSpec& form) = 0;
};

// ---- Pictures and drawing -----------------------------------------------------------------

// The 16 colours of the feedback drawing.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class Drawing {
  public:
    virtual ~Drawing() = default;
    // Makes window `number` the target of the following drawing operations.
    virtual void target(int number) = 0;
    virtual void setColor(Rgb colour) = 0;
    // Picture coordinates, 0-based from the top-left corner of the image window's client area.
    virtual void point(int x, int y) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;  // outline
    // Writes a changed raster back into the picture shown in window `number`.
    virtual void writeBits(int number, const Raster& raster) = 0;
    // Makes `raster` the picture (bitmap) of window `number`, replacing any; it is shown at the
    // window's next drawPicture().
    virtual void setPicture(int number, const Raster& raster) {
        (void)number;
        (void)raster;
    }
    // Shows in window `number`, in place of its raster, the part `sheet` (px of `picture`) of
    // a grey picture, scaled to the raster's size so that picture coordinates stay the
    // raster's; a null `picture` brings the raster back. Shown at the next drawPicture().
    virtual void showSourcePicture(int number, const GreyPicture* picture, const PixelBox& sheet) {
        (void)number;
        (void)picture;
        (void)sheet;
    }
    // Releases the picture of window `number`.
    virtual void releasePicture(int number) { (void)number; }
    // Draws the picture of window `number` unscaled at its client origin, wiping the drawing
    // done over it since.
    virtual void drawPicture(int number) { (void)number; }
};

// ---- Printing -----------------------------------------------------------------------------

class PrintJob {
  public:
    virtual ~PrintJob() = default;
    virtual int dotsPerInchY() const = 0;
    virtual int printableHeight() const = 0;  // dots
    // Creates the print font: fixed pitch, `height` dots high.
    virtual void setFont(int height) = 0;
    // Draws one line with its top-left corner at (x, y) dots; returns the line's height.
    virtual int text(int x, int y, const std::string& line) = 0;
    virtual void endPage() = 0;
    virtual void endDocument() = 0;
};

class Printing {
  public:
    virtual ~Printing() = default;
    // Shows the print dialog (copies; page range and selection off). Returns the job, started
    // with `documentName`, and the number of copies; no job when cancelled.
    virtual std::unique_ptr<PrintJob> start(const std::string& documentName, int& copies) = 0;
};

// ---- Clipboard ----------------------------------------------------------------------------

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;  // Windows-1252
};

// ---- System services ----------------------------------------------------------------------

enum class StartResult { Started, ProgramMissing, Failed };

class System {
  public:
    virtual ~System() = default;
    virtual int64_t largestFreeBlock() const = 0;  // bytes
    virtual int64_t freeDiskSpace() const = 0;     // bytes, file system of the current directory
    // The program's own resident memory, bytes (0 where unknown).
    virtual int64_t residentMemory() const { return 0; }
    virtual bool mouseButtonDown() = 0;
    virtual void busyCursor(bool on) = 0;
    virtual void waitTicks(int ticks) = 0;  // 55 ms ticks
    // Starts `program` with `argument` as its only argument, without a shell.
    virtual StartResult startProgram(const std::string& program, const std::string& argument) = 0;
    virtual std::string programPath() const = 0;  // full path of the program's own file
    // The user's pictures folder, file system bytes; "" when the system has none.
    virtual std::string picturesFolder() const { return {}; }
    // The user's home folder ("" where unknown).
    virtual std::string homeFolder() const { return {}; }
    // The program's preferences beside its settings file (the full picture folder, the recent
    // files): a text by key, "" when none.
    virtual std::string preference(const std::string& key) const {
        (void)key;
        return {};
    }
    virtual void setPreference(const std::string& key, const std::string& value) {
        (void)key;
        (void)value;
    }
};

// ---- Help window -------------------------------------------------------------------------

class Help {
  public:
    virtual ~Help() = default;
    // Shows the user guide at `path` (an HTML file) in the help window, opening the window or
    // bringing it to the front, with its own buttons in French or English. False when this
    // desktop has no help window or the guide cannot be read.
    virtual bool show(const std::string& path, bool french) = 0;
    virtual bool isOpen() const = 0;
};

// ---- The whole desktop --------------------------------------------------------------------

class Desktop {
  public:
    virtual ~Desktop() = default;
    virtual Windows& windows() = 0;
    virtual Menus& menus() = 0;
    virtual Dialogs& dialogs() = 0;
    virtual FileDialogs& fileDialogs() = 0;
    virtual Files& files() = 0;
    virtual Drawing& drawing() = 0;
    virtual Printing& printing() = 0;
    virtual Clipboard& clipboard() = 0;
    virtual System& system() = 0;
    virtual Help& help() = 0;
};

}  // namespace scriptal
