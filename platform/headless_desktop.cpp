// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless_desktop.h"

#include <algorithm>

namespace scriptal {

// Stands in for a windowed desktop without a screen: calls change in-memory tables and are
// recorded in lists and a text log, while user input comes from queues filled beforehand. Popup
// choices, message answers, dialog responders, file choices and events are taken from the front of
// their queues, so they must be queued in the order the program will ask. An empty queue gives the
// result of a user who declines or cancels, or plain OK. File access goes through LocalFiles,
// which works on the real file system.
HeadlessDesktop::HeadlessDesktop() : files_(std::make_unique<LocalFiles>()) {}

// ---- Windows ----

void HeadlessDesktop::open(int number, WindowKind kind, const Rect& outer,
                           const std::string& title) {
    Window w;
    w.kind = kind;
    w.outer = outer;
    w.title = title;
    // Opening a number already in the table replaces the whole entry, so its old list lines,
    // repaint count and iconized state are dropped.
    windowTable[number] = w;
    log.push_back("open " + std::to_string(number) + " " + title);
}

void HeadlessDesktop::close(int number) {
    // Erasing an unknown number does nothing, yet the call is still logged.
    windowTable.erase(number);
    log.push_back("close " + std::to_string(number));
}

bool HeadlessDesktop::exists(int number) const {
    return windowTable.count(number) != 0;
}

bool HeadlessDesktop::iconized(int number) const {
    auto it = windowTable.find(number);
    return it != windowTable.end() && it->second.iconized;
}

void HeadlessDesktop::move(int number, int x, int y) {
    auto it = windowTable.find(number);
    // An unknown number must not create an entry, since exists() reports whatever the table holds;
    // hence find() here and not operator[].
    if (it == windowTable.end()) return;
    it->second.outer.x = x;
    it->second.outer.y = y;
}

void HeadlessDesktop::resize(int number, int width, int height) {
    auto it = windowTable.find(number);
    if (it == windowTable.end()) return;
    it->second.outer.width = width;
    it->second.outer.height = height;
}

void HeadlessDesktop::minimize(int number) {
    auto it = windowTable.find(number);
    // The state changes only for an open window, but the log line is written either way, so the
    // log shows calls and not their effect.
    if (it != windowTable.end()) it->second.iconized = true;
    log.push_back("minimize " + std::to_string(number));
}

void HeadlessDesktop::restore(int number) {
    auto it = windowTable.find(number);
    if (it != windowTable.end()) it->second.iconized = false;
    log.push_back("restore " + std::to_string(number));
}

void HeadlessDesktop::bringToTop(int number) {
    log.push_back("top " + std::to_string(number));
}

void HeadlessDesktop::retitle(int number, const std::string& title) {
    auto it = windowTable.find(number);
    if (it != windowTable.end()) it->second.title = title;
}

void HeadlessDesktop::repaint(int number) {
    auto it = windowTable.find(number);
    // Counts the request per window; no drawing happens here.
    if (it != windowTable.end()) ++it->second.repaints;
    log.push_back("repaint " + std::to_string(number));
}

Rect HeadlessDesktop::outerRect(int number) const {
    auto it = windowTable.find(number);
    return it == windowTable.end() ? Rect{} : it->second.outer;
}

// Takes a border off both sides, and a border at top and bottom plus the caption off the height.
// The clamp to 0 keeps a window smaller than its own frame from getting a negative size; an
// unknown window starts from an empty rectangle.
Rect HeadlessDesktop::clientSize(int number) const {
    const Rect outer = outerRect(number);
    return {0, 0, std::max(0, outer.width - 2 * borderWidth()),
            std::max(0, outer.height - 2 * borderHeight() - captionHeight())};
}

void HeadlessDesktop::setListLines(int number, const std::vector<std::string>& lines) {
    auto it = windowTable.find(number);
    if (it != windowTable.end()) it->second.lines = lines;
}

std::optional<Event> HeadlessDesktop::nextEvent() {
    if (events.empty()) return std::nullopt;
    // Copied out first, because pop_front() destroys the queued element.
    Event event = events.front();
    events.pop_front();
    return event;
}

void HeadlessDesktop::processOneEvent() {
    // Without a handler the event stays queued, where nextEvent() can still take it.
    if (!modalHandler || events.empty()) return;
    const Event event = events.front();
    // Removed before the handler runs, so a handler that calls processOneEvent() again gets the
    // following event and not the same one.
    events.pop_front();
    modalHandler(event);
}

void HeadlessDesktop::setModalHandler(std::function<void(const Event&)> handler) {
    modalHandler = std::move(handler);
}

// ---- Menus ----

void HeadlessDesktop::setMenuBar(const std::vector<std::string>& menuArray) {
    menuBar = menuArray;
    log.push_back("menu bar");
}

bool HeadlessDesktop::itemEnabled(int command) const {
    auto it = enabled.find(command);
    // A command that was never set counts as enabled.
    return it == enabled.end() || it->second;
}

int HeadlessDesktop::popupMenu(int x, int y, const std::vector<std::string>& entries,
                               const std::vector<bool>&) {
    log.push_back("popup " + std::to_string(x) + "," + std::to_string(y) + " " +
                  std::to_string(entries.size()));
    // 0 means nothing was chosen. A queued choice is returned as it stands, without regard to the
    // entries or headings, so the script must give a valid 1-based number.
    if (popupChoices.empty()) return 0;
    const int choice = popupChoices.front();
    popupChoices.pop_front();
    return choice;
}

// ---- Dialogs ----

MessageAnswer HeadlessDesktop::messageBox(const std::string& text, MessageKind kind) {
    return messageBox(text, "", kind);
}

MessageAnswer HeadlessDesktop::messageBox(const std::string& text, const std::string& detail,
                                          MessageKind kind) {
    // Recorded before the answer is picked, so the list holds every box in the order shown,
    // whichever overload was called.
    messages.push_back({text, kind, detail});
    if (!messageAnswers.empty()) {
        const MessageAnswer answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // With no scripted answer, the default button is taken: a Question gives No, a Notice gives
    // Ok.
    const bool asks = kind == MessageKind::Confirmation || kind == MessageKind::Question;
    return asks ? MessageAnswer::No : MessageAnswer::Ok;
}

DialogResult HeadlessDesktop::runModal(const DialogSpec& form) {
    dialogsShown.push_back(form);
    if (!dialogResponders.empty()) {
        // The responder is moved out and dequeued before it is called, so one that leads to
        // another modal box hands that box the next responder.
        DialogResponder r = std::move(dialogResponders.front());
        dialogResponders.pop_front();
        return r(form);
    }
    // Used once the queue is exhausted; failing that too, the box counts as closed without a push
    // button (0), its controls in their initial state.
    if (defaultResponder) return defaultResponder(form);
    return DialogResult::untouched(form, 0);
}

void HeadlessDesktop::showModeless(const DialogSpec& form) {
    modelessShown.push_back(form);
    log.push_back("modeless " + std::to_string(form.box) + " " + form.title);
}

void HeadlessDesktop::closeBox(int box) {
    log.push_back("close box " + std::to_string(box));
}

void HeadlessDesktop::progressOn(const std::string& text) {
    notices.push_back(text);
    noticeUp = true;
}

void HeadlessDesktop::progressOff() {
    noticeUp = false;
}

void HeadlessDesktop::setThreeDimensional(bool on) {
    log.push_back(on ? "3d on" : "3d off");
}

// ---- File dialog ----

std::string HeadlessDesktop::choose(const FileDialogSpec& form) {
    fileDialogsShown.push_back(form);
    // An empty path stands for a cancelled dialog.
    if (fileChoices.empty()) return {};
    std::string c = fileChoices.front();
    fileChoices.pop_front();
    return c;
}

// ---- Drawing ----

void HeadlessDesktop::draw(DrawOp::Kind kind, int x1, int y1, int x2, int y2) {
    // Counts every operation even while recording is off. A recorded one also carries the target
    // window and colour in force at that moment, so both must be set before drawing.
    ++drawCount;
    if (recordDrawing) drawOps.push_back({kind, target_, colour_, x1, y1, x2, y2});
}

void HeadlessDesktop::point(int x, int y) {
    // A point is stored with both ends equal, which lets it share the record of lines and
    // rectangles.
    draw(DrawOp::Point, x, y, x, y);
}
void HeadlessDesktop::line(int x1, int y1, int x2, int y2) {
    draw(DrawOp::Line, x1, y1, x2, y2);
}
void HeadlessDesktop::rectangle(int x1, int y1, int x2, int y2) {
    draw(DrawOp::Rectangle, x1, y1, x2, y2);
}

void HeadlessDesktop::writeBits(int number, const Raster&) {
    // Keeps just the count and the window number; the raster's contents are not stored.
    ++bitsWritten;
    log.push_back("bits " + std::to_string(number));
}

void HeadlessDesktop::setPicture(int number, const Raster& raster) {
    pictures[number] = raster;
    log.push_back("picture " + std::to_string(number));
}

void HeadlessDesktop::releasePicture(int number) {
    pictures.erase(number);
    log.push_back("release picture " + std::to_string(number));
}

void HeadlessDesktop::drawPicture(int number) {
    log.push_back("draw picture " + std::to_string(number));
}

// ---- Printing ----

namespace {

// Records every page as the printer would produce it: a page is started by its first line or
// by ending a page that holds none (an empty page).
class HeadlessPrintJob : public PrintJob {
  public:
    // The job writes its pages into the desktop through this reference, so the desktop must
    // outlive it.
    explicit HeadlessPrintJob(HeadlessDesktop& desktop) : desktop_(desktop) {}
    int dotsPerInchY() const override { return desktop_.printDpi; }
    int printableHeight() const override { return desktop_.printableHeightDots; }
    void setFont(int height) override {
        height_ = height;
        desktop_.printFontHeight = height;
    }
    int text(int x, int y, const std::string& line) override {
        // The page is created lazily, so a job that prints nothing and ends no page leaves no page
        // behind.
        if (!pageOpen_) {
            desktop_.printedPages.emplace_back();
            pageOpen_ = true;
        }
        desktop_.printedPages.back().lines.push_back({x, y, line});
        // The height last given to setFont(), or 0 before any call, whatever the line holds.
        return height_;
    }
    void endPage() override {
        // Two lines, endPage() and endPage() again give two pages: the first with both lines, the
        // second empty.
        if (!pageOpen_) desktop_.printedPages.emplace_back();
        pageOpen_ = false;
    }
    void endDocument() override {}

  private:
    HeadlessDesktop& desktop_;
    int height_ = 0;
    bool pageOpen_ = false;
};

}  // namespace

std::unique_ptr<PrintJob> HeadlessDesktop::start(const std::string& documentName, int& copies) {
    // On cancelling, neither the document name nor the caller's copies is touched.
    if (printCancelled) return nullptr;
    printDocumentName = documentName;
    copies = printCopies;
    return std::make_unique<HeadlessPrintJob>(*this);
}

// ---- System ----

bool HeadlessDesktop::mouseButtonDown() {
    // Incremented before the search, so mousePressAt is matched against the number of the current
    // call: if it holds 3, the call that raises mouseCalls to 3 reports a press and the next, at
    // 4, does not.
    ++mouseCalls;
    return !mousePressAt.empty() &&
           std::find(mousePressAt.begin(), mousePressAt.end(), mouseCalls) != mousePressAt.end();
}

StartResult HeadlessDesktop::startProgram(const std::string& program, const std::string& argument) {
    // The attempt is recorded whatever its outcome; a program without an entry in the table is
    // reported as missing.
    started.emplace_back(program, argument);
    auto it = programs.find(program);
    return it == programs.end() ? StartResult::ProgramMissing : it->second;
}

// ---- Help window ----

bool HeadlessDesktop::show(const std::string& path, bool french) {
    // A desktop without a help window refuses before anything is recorded, so guidesShown holds
    // just the guides accepted.
    if (!hasHelpWindow) return false;
    guidesShown.push_back({path, french});
    helpOpen = true;
    return true;
}

}  // namespace scriptal
