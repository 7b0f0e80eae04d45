// SPDX-License-Identifier: GPL-3.0-or-later
// The frame, the document windows, their events and the menus.
#include "desktop/qt_desktop.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTranslator>

#include "desktop/box_dialog.h"
#include "desktop/qt_windows.h"
#include "platform/cp1252.h"
#include "platform/message_catalogue.h"

namespace scriptal {
namespace {

// Presents numbered windows on top of a Qt main window with an MDI area: table_ holds the widgets
// of each number, the frame's slot also serves the splash window, and documents start at 2. Menu
// choices, F1 and repaint requests become Event values that post() queues. The Qt event loop later
// runs deliver(), which hands them one at a time to the handler, or to the modal handler during a
// modal wait. repaint() alone calls the modal handler directly, without the queue. Document
// windows need the desk that openFrame() creates, so the frame has to be opened before them.
constexpr int kScanCodeF1 = 0x3B;
// close() writes the frame's geometry under this key as base64 text, and openFrame() reads it
// back.
constexpr const char* kFrameGeometryKey = "frameGeometry";

// For the program's own texts, which are in cp1252. File paths and shortcut keys are not, and go
// straight through QString::fromStdString.
QString qtext(const std::string& cp1252) {
    return QString::fromStdString(fromCp1252(cp1252));
}

// Delivers the queued events from Qt's event loop and turns the F1 key into a key-down event.
class Helper : public QObject {
  public:
    // Besides filtering, the helper is the context object of the queued delivery and of the menu
    // connections, so these end when it is destroyed.
    explicit Helper(QtDesktop& desktop) : desktop_(desktop) {}

  protected:
    // Installed on the application, so it sees the events of its widgets before they do; returning
    // true keeps an event from its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool escape =
            type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        // The second press of a quick pair arrives as a double click, so both types count as a
        // click.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || escape) &&
            desktop_.takesStopClick()) {
            // Taken as the stop click, not handed to the window under the mouse.
            desktop_.stopClicked();
            return true;
        }
        // F1 is the program's key-down event, never the Help item's shortcut as well.
        if (type == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            // Accepting the override makes Qt send the key as an ordinary KeyPress instead of
            // firing a shortcut; that KeyPress reaches the F1 branch below.
            event->accept();
            return true;
        }
        // The welcome line covers the whole viewport and no layout manages it, so it is fitted
        // again here. The event itself goes on to the viewport.
        if (type == QEvent::Resize && desktop_.desk() && watched == desktop_.desk()->viewport())
            desktop_.updateWelcomeLine();
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F1) {
                // Holding F1 down posts one event; the repeats are swallowed without posting.
                if (!key->isAutoRepeat())
                    desktop_.post({EventKind::KeyDown, desktop_.activeWindow(), 0, kScanCodeF1});
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QtDesktop& desktop_;
};

// Document windows iconized as wide as their title asks: Qt's style gives them one width.
class DeskStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    // A title 150 px wide asks for 150 + 120 = 270 px, and the base style's width stands when it
    // is larger. Other metrics, and calls without a widget, pass through unchanged.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int given = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric != PM_MdiSubWindowMinimizedWidth || !widget) return given;
        // px: the icon, the restore, maximize and close buttons and the margins of the title
        // bar, as Fusion draws them under a window manager.
        constexpr int kButtonsRoom = 120;
        // Measured in the font set for title bars, which can differ from the application's general
        // font.
        const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
        return std::max(given, title.horizontalAdvance(widget->windowTitle()) + kButtonsRoom);
    }
};

}  // namespace

// The QApplication must exist before this object, since the filter is installed on it at once.
QtDesktop::QtDesktop() : helper_(std::make_unique<Helper>(*this)) {
    qApp->installEventFilter(helper_.get());
}

// The order matters: the filter goes first and the handlers are emptied, so that closing widgets
// cannot call back into the program. The document windows are deleted before the frame that
// contains them, and the frame is skipped in the loop because frame_ owns it.
QtDesktop::~QtDesktop() {
    qApp->removeEventFilter(helper_.get());
    handler_ = nullptr;
    modalHandler_ = nullptr;
    for (auto& box : boxes_) delete box.data();
    for (Entry& entry : table_) {
        if (entry.window && entry.window != frame_.get()) delete entry.window.data();
    }
    frame_.reset();
}

// ---- Events ----

void QtDesktop::setEventHandler(std::function<void(const Event&)> handler) {
    handler_ = std::move(handler);
    // Events posted before there was a handler have stayed in the queue, and their delivery may
    // already have run in vain; without a new one they would wait for the next post().
    if (!queue_.empty()) scheduleDelivery();
}

void QtDesktop::setModalHandler(std::function<void(const Event&)> handler) {
    modalHandler_ = std::move(handler);
}

// The handler is not called from here, so this may be used inside a Qt signal or event handler
// without re-entering the program.
void QtDesktop::post(const Event& event) {
    queue_.push_back(event);
    scheduleDelivery();
}

// One pending call serves any number of posts, because deliver() empties the queue in a loop.
void QtDesktop::scheduleDelivery() {
    if (deliveryScheduled_) return;
    deliveryScheduled_ = true;
    QMetaObject::invokeMethod(
        helper_.get(),
        [this] {
            // Cleared before delivering, so that an event posted while a handler runs can schedule
            // a delivery of its own.
            deliveryScheduled_ = false;
            deliver();
        },
        Qt::QueuedConnection);
}

// The state is looked at again for each event, since a handler may begin or end a modal wait.
// Returning early leaves the remaining events queued in their order.
void QtDesktop::deliver() {
    while (!queue_.empty()) {
        if (modalDepth_ > 0) {
            // A modal wait: its handler repaints document windows and drops the rest.
            if (!modalHandler_) return;
            const Event event = queue_.front();
            queue_.pop_front();
            modalHandler_(event);
            continue;
        }
        // The handler is busy (its own work processed Qt's events): it takes the rest when
        // it returns.
        if (inHandler_ || !handler_) return;
        // Copied and removed before the call: the handler may post more events or take some with
        // nextEvent(), which changes the queue under it.
        const Event event = queue_.front();
        queue_.pop_front();
        inHandler_ = true;
        handler_(event);
        inHandler_ = false;
        // A stop click not taken by the command it was made in is forgotten with it.
        pressSeen_ = false;
    }
}

// Lets running code pull the oldest event itself instead of waiting for the handler; an empty
// queue gives no value and does not block.
std::optional<Event> QtDesktop::nextEvent() {
    if (queue_.empty()) return std::nullopt;
    Event event = queue_.front();
    queue_.pop_front();
    return event;
}

// Runs Qt's pending events, then passes at most one event left in the queue to the modal handler.
// A delivery already scheduled may run inside processEvents(), so the queue is tested only
// afterwards.
void QtDesktop::processOneEvent() {
    ModalWait wait(*this);
    QCoreApplication::processEvents();
    if (queue_.empty() || !modalHandler_) return;
    const Event event = queue_.front();
    queue_.pop_front();
    modalHandler_(event);
}

// While the mouse is polled, every press counts. Otherwise a press counts only while the handler
// is working, and not when a modal dialog or a popup is open, as these need their own clicks and
// Escape.
bool QtDesktop::takesStopClick() const {
    return pollingMouse_ ||
           (inHandler_ && !QApplication::activeModalWidget() && !QApplication::activePopupWidget());
}

// Falls back to the frame's number when there is no desk, no active document, or the active
// sub-window is not in the table, as while open() is still setting it up.
int QtDesktop::activeWindow() const {
    if (mdi_) {
        if (QMdiSubWindow* sub = mdi_->activeSubWindow()) {
            for (int n = 2; n < static_cast<int>(table_.size()); ++n)
                if (table_[n].window == sub) return n;
        }
    }
    return kFrameNumber;
}

// ---- Windows ----

QMainWindow* QtDesktop::frame() const {
    return frame_.get();
}

QMdiArea* QtDesktop::desk() const {
    return mdi_;
}

// Numbers below 2 are not documents. An empty slot gives null too, because qobject_cast accepts a
// null pointer.
QMdiSubWindow* QtDesktop::subWindow(int number) const {
    if (number < 2 || number >= static_cast<int>(table_.size())) return nullptr;
    return qobject_cast<QMdiSubWindow*>(table_[number].window.data());
}

// Accepts the frame's number, unlike subWindow(), because the splash window keeps its view in that
// slot. Callers that mean documents only test for 2 and above themselves.
PictureView* QtDesktop::pictureView(int number) const {
    if (number < 0 || number >= static_cast<int>(table_.size())) return nullptr;
    return table_[number].view.data();
}

ChartView* QtDesktop::reportChart(int number) const {
    return exists(number) ? table_[number].chart.data() : nullptr;
}

// Null as long as the report shows its bare list; the tabs appear with the first setReportChart().
QTabWidget* QtDesktop::reportTabs(int number) const {
    QMdiSubWindow* sub = subWindow(number);
    return sub ? qobject_cast<QTabWidget*>(sub->widget()) : nullptr;
}

// Taken from the table and not from the sub-window's widget, so it still finds the list after the
// list has moved into a tab.
QListWidget* QtDesktop::listBox(int number) const {
    if (number < 0 || number >= static_cast<int>(table_.size())) return nullptr;
    return table_[number].list.data();
}

// The widgets are built once; a later call only sets title and geometry again and shows the same
// frame.
void QtDesktop::openFrame(const Rect& outer, const std::string& title) {
    if (!frame_) {
        auto* frame = new FrameWindow(*this);
        frame_.reset(frame);
        mdi_ = new QMdiArea(frame);
        mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frame->setCentralWidget(mdi_);
        frame->menuBar();    // in the layout before the frame shows, so the desk is final
        frame->statusBar();  // the menu items' hints
        frame->setWindowIcon(QApplication::windowIcon());
        // A child of the viewport, like the document windows, so that it lies on the desk itself.
        // Clicks pass through it to the desk.
        welcome_ = new QLabel(mdi_->viewport());
        welcome_->setAlignment(Qt::AlignCenter);
        welcome_->setWordWrap(true);
        welcome_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = welcome_->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        welcome_->setPalette(palette);
    }
    ++quiet_;
    frame_->setWindowTitle(qtext(title));
    // As the last run left it; else maximized, so that the window manager keeps its title bar
    // and buttons on the screen. The desk follows the client area it leaves.
    frame_->setGeometry(outer.x, outer.y, outer.width, outer.height);
    // A preference that is empty, or that Qt cannot restore, leads to the maximized frame. The
    // geometry set just before then remains as the size to go back to from maximized.
    const QByteArray saved =
        QByteArray::fromBase64(QByteArray::fromStdString(preference(kFrameGeometryKey)));
    if (!saved.isEmpty() && frame_->restoreGeometry(saved))
        frame_->show();
    else
        frame_->showMaximized();
    // Lays the frame out now instead of at the next event, so that a caller measuring the desk
    // right after gets its real size.
    frame_->layout()->activate();
    --quiet_;
    table_[kFrameNumber] =
        Entry{WindowKind::Frame, frame_.get(), nullptr, nullptr, nullptr, nullptr};
}

void QtDesktop::openSplash(const Rect& outer) {
    // Before the frame exists, window 1 is a bordered pop-up without caption.
    auto* view = new PictureView(true);
    view->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    view->setGeometry(outer.x, outer.y, outer.width, outer.height);
    view->show();
    // The view is both the window and the picture view of this slot, so pictureView() finds it and
    // close() can treat it like another window.
    table_[kFrameNumber] = Entry{WindowKind::Image, view, view, nullptr, nullptr, nullptr};
}

// For the frame's number the kind chooses between the frame and the splash window. For a document
// it builds the window, records it and posts a Repaint, through which the program fills it. A
// number outside the table is ignored.
void QtDesktop::open(int number, WindowKind kind, const Rect& outer, const std::string& title) {
    if (number < 0 || number >= static_cast<int>(table_.size())) return;
    if (number == kFrameNumber) {
        if (kind == WindowKind::Frame)
            openFrame(outer, title);
        else
            openSplash(outer);
        return;
    }
    if (!mdi_) return;
    // A number in use is closed first, which also drops its menu items; setWindowItems() therefore
    // belongs after open() when a window is replaced.
    if (exists(number)) close(number);

    // A counter and not a flag: when such calls nest, it stays above zero until the outermost one
    // ends.
    ++quiet_;
    auto* sub = new DocumentWindow(*this, number);
    // One style serves all document windows. QWidget::setStyle() does not take ownership, so
    // deskStyle_ has to outlive them.
    if (!deskStyle_) deskStyle_ = std::make_unique<DeskStyle>();
    sub->setStyle(deskStyle_.get());
    Entry entry{kind, sub, nullptr, nullptr, nullptr, nullptr};
    if (kind == WindowKind::Report) {
        auto* list = new ReportList;
        list->setFont(reportFont());
        sub->setWidget(list);
        entry.list = list;
    } else {
        auto* view = new PictureView;
        // A zoom in the view changes the window around it, through the number and not a pointer,
        // so fitZoomedWindow() can check that the window is still there.
        view->zoomed = [this, number](int) { fitZoomedWindow(number); };
        view->menuTexts = [this] { return viewMenuTexts(); };
        // Reads the legend and the items when it is called, so the menu shows the state of that
        // moment and not that of open().
        view->addItems = [this, number](QMenu& menu) {
            if (LegendOverlay* legend = pictureLegend(number); legend && legend->hasLegend()) {
                menu.addSeparator();
                QAction* shown = menu.addAction(viewMenuTexts().legend);
                shown->setCheckable(true);
                shown->setChecked(legend->isVisible());
                // The legend is shown or hidden directly; the program receives no event for it.
                QObject::connect(shown, &QAction::toggled, legend, &QWidget::setVisible);
            }
            const auto items = windowItems_.find(number);
            if (items == windowItems_.end() || items->second.empty()) return;
            menu.addSeparator();
            for (const WindowItem& item : items->second) {
                QAction* action = menu.addAction(qtext(item.text));
                action->setCheckable(true);
                action->setChecked(item.checked);
                action->setEnabled(item.enabled);
                // Copied, because setWindowItems() may replace the vector before the action is
                // triggered.
                const int command = item.command;
                QObject::connect(action, &QAction::triggered, helper_.get(),
                                 [this, number, command] {
                                     post({EventKind::MenuCommand, number, command, 0});
                                 });
            }
        };
        // Beyond the picture, when the window is larger than it, the desk's grey.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setBackgroundRole(QPalette::Dark);
        scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scroll->setWidget(view);
        // The keys go to the view (the zoom); those it leaves (arrows, pages) scroll.
        scroll->setFocusProxy(view);
        sub->setWidget(scroll);
        entry.view = view;
        // On the viewport and not on the view, so the legend keeps its place while the picture
        // scrolls beneath it.
        entry.legend = new LegendOverlay(scroll->viewport());
    }
    mdi_->addSubWindow(sub);
    sub->setWindowTitle(qtext(title));
    sub->setGeometry(outer.x, outer.y, outer.width, outer.height);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    // Recorded only after the window is shown and active: during those steps exists(number) is
    // still false.
    table_[number] = entry;
    --quiet_;
    updateWelcomeLine();
    // Queued and not called directly, so the program draws after the code that opened the window
    // has returned to the event loop.
    post({EventKind::Repaint, number, 0, 0});
}

// Replaces the whole list; an empty one removes the section from the view's menu. The items last
// until the window is closed.
void QtDesktop::setWindowItems(int number, const std::vector<WindowItem>& items) {
    windowItems_[number] = items;
}

// Closing a number without a window does nothing. The slot is emptied before the widget closes, so
// code that runs during the close already finds the number free.
void QtDesktop::close(int number) {
    if (!exists(number)) return;
    windowItems_.erase(number);
    QWidget* window = table_[number].window.data();
    table_[number] = Entry{};
    // The former value is put back at the end, so a close made inside another close does not lose
    // the outer number.
    const int before = closing_;
    closing_ = number;
    if (number == kFrameNumber && window == frame_.get()) {
        // Saved while the frame still stands as the user left it. The frame is then only closed,
        // not deleted, and openFrame() can show it again.
        setPreference(kFrameGeometryKey, frame_->saveGeometry().toBase64().toStdString());
        frame_->close();
    } else {
        window->close();
        // The splash window has no parent to delete it. It goes once control is back in the event
        // loop, as events for it may still be under way.
        if (number == kFrameNumber) window->deleteLater();
    }
    closing_ = before;
    updateWelcomeLine();
}

// The range is tested before the slot is read, so any number may be passed. Most methods here rely
// on it as their guard.
bool QtDesktop::exists(int number) const {
    return number >= 0 && number < static_cast<int>(table_.size()) && table_[number].window;
}

bool QtDesktop::iconized(int number) const {
    return exists(number) && table_[number].window->isMinimized();
}

// A maximized window is first made normal, since it has no position of its own to change. A
// document's coordinates count from the desk, the frame's from the screen.
void QtDesktop::move(int number, int x, int y) {
    if (!exists(number)) return;
    QWidget* window = table_[number].window.data();
    if (window->isMaximized()) window->showNormal();
    window->move(x, y);
}

// Leaves the maximized state first, as move() does. For a document the size includes border and
// caption, which the sub-window draws itself.
void QtDesktop::resize(int number, int width, int height) {
    if (!exists(number)) return;
    QWidget* window = table_[number].window.data();
    if (window->isMaximized()) window->showNormal();
    window->resize(width, height);
}

void QtDesktop::minimize(int number) {
    if (exists(number)) table_[number].window->showMinimized();
}

void QtDesktop::restore(int number) {
    if (exists(number)) table_[number].window->showNormal();
}

// A document is activated within the desk; the frame or the splash window is raised among the
// desktop's windows.
void QtDesktop::bringToTop(int number) {
    if (!exists(number)) return;
    if (QMdiSubWindow* sub = subWindow(number)) {
        mdi_->setActiveSubWindow(sub);
        sub->raise();
    } else {
        table_[number].window->raise();
        table_[number].window->activateWindow();
    }
}

// The title is set first because DeskStyle measures it for the minimum width used below. The cast
// leaves out the frame, whose icon is not drawn here.
void QtDesktop::retitle(int number, const std::string& title) {
    if (!exists(number)) return;
    QWidget* window = table_[number].window.data();
    window->setWindowTitle(qtext(title));
    // An iconized window takes the width of its new title.
    if (window->isMinimized() && qobject_cast<QMdiSubWindow*>(window))
        window->resize(window->minimumSizeHint().width(), window->height());
}

void QtDesktop::repaint(int number) {
    // As a window system paints at once when asked to: the program's repaint handler draws the
    // window now, before the caller goes on drawing over it.
    if (modalHandler_) {
        // Saved and put back, since the handler may ask for the repaint of another window in the
        // middle of this one. The queue is not touched: a Repaint already waiting there is still
        // delivered later.
        const int before = programRepaint_;
        programRepaint_ = number;
        modalHandler_({EventKind::Repaint, number, 0, 0});
        programRepaint_ = before;
    } else if (exists(number))
        table_[number].window->update();
}

// For a top-level window the rectangle includes the window manager's frame, in screen coordinates.
// A document's geometry already contains its caption and counts from the desk. Without a window
// the rectangle is empty.
Rect QtDesktop::outerRect(int number) const {
    if (!exists(number)) return {};
    const QWidget* window = table_[number].window.data();
    const QRect frame = window->isWindow() ? window->frameGeometry() : window->geometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

Rect QtDesktop::clientSize(int number) const {
    if (!exists(number)) return {};
    // The frame's client area is the desk, without menu bar and status bar. Before the desk exists
    // this slot can hold the splash window, measured at the end like a plain widget.
    if (number == kFrameNumber && mdi_) return {0, 0, deskRect().width, deskRect().height};
    const QWidget* window = table_[number].window.data();
    // The widget is the scroll area, the list or the tabs, so what is measured is the visible part
    // and not the whole zoomed picture.
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window); sub && sub->widget())
        return {0, 0, sub->widget()->width(), sub->widget()->height()};
    return {0, 0, window->width(), window->height()};
}

// Measured on first use and kept: a negative borderWidth_ means not yet. The area is never shown
// and takes its trial sub-window with it at the end.
void QtDesktop::measureDecoration() const {
    if (borderWidth_ >= 0) return;
    // A sub-window's margins around its widget: the sizing border on three sides, the caption
    // and the border above. The caption height counts one pixel more, so that a window of
    // picture + 2 borders + caption - 1 shows the picture exactly.
    QMdiArea area;
    auto* sub = new QMdiSubWindow;
    sub->setWidget(new QWidget);
    area.addSubWindow(sub);
    sub->resize(300, 200);
    const QMargins margins = sub->contentsMargins();
    borderWidth_ = margins.left();
    borderHeight_ = margins.bottom();
    // With margins of 4 at the sides and below and 28 above, the caption counts 28 - 4 + 1 = 25. A
    // picture 100 high then asks for 100 + 8 + 25 - 1 = 132, and 132 - 28 - 4 leaves exactly 100.
    captionHeight_ = margins.top() - borderHeight_ + 1;
}

int QtDesktop::borderWidth() const {
    measureDecoration();
    return borderWidth_;
}

int QtDesktop::borderHeight() const {
    measureDecoration();
    return borderHeight_;
}

int QtDesktop::captionHeight() const {
    measureDecoration();
    return captionHeight_;
}

// The size of 640 by 480, here and in screenHeight(), stands in when Qt reports no screen.
int QtDesktop::screenWidth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 640;
}

int QtDesktop::screenHeight() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 480;
}

// The origin is in screen coordinates, so it can be used to place pop-ups and top-level windows.
// Until the desk exists the whole primary screen is given.
Rect QtDesktop::deskRect() const {
    if (!mdi_) return {0, 0, screenWidth(), screenHeight()};
    // Lay the frame out first: a menu bar built since changes the desk.
    if (frame_->isVisible()) frame_->layout()->activate();
    const QWidget* viewport = mdi_->viewport();
    const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y(), viewport->width(), viewport->height()};
}

// Null for a report as well, since open() makes a legend only together with a picture view.
LegendOverlay* QtDesktop::pictureLegend(int number) const {
    if (number < 2 || number >= static_cast<int>(table_.size())) return nullptr;
    return table_[number].legend.data();
}

// The text also becomes the view's tool tip, so it can be read while the legend is hidden. A
// number without a picture is ignored.
void QtDesktop::setPictureLegend(int number, const std::string& text) {
    PictureView* view = number >= 2 ? pictureView(number) : nullptr;
    if (!view) return;
    view->setToolTip(qtext(text));
    if (LegendOverlay* legend = pictureLegend(number))
        // The analysis's colours, in the order of the legend's lines.
        legend->setLegend(qtext(text), {QColor(255, 0, 0), QColor(192, 192, 192), QColor(0, 0, 255),
                                        QColor(0, 255, 0)});
}

// Works only on an open report. The first call turns its list into two tabs; later calls only give
// the existing chart a new drawing.
void QtDesktop::setReportChart(int number, const std::string& svg) {
    QListWidget* list = listBox(number);
    QMdiSubWindow* sub = subWindow(number);
    if (!list || !sub) return;
    ChartView* chart = reportChart(number);
    if (!chart) {
        // The lines on a first tab, the chart on a second; both follow the window's size.
        chart = new ChartView;
        chart->menuTexts = [this] { return viewMenuTexts(); };
        // The guarded pointer covers a save asked for after the chart is gone. The parameter svg
        // is the chosen format and hides the outer string of the same name.
        chart->save = [this, chart = QPointer<ChartView>(chart)](bool svg) {
            if (chart) saveChart(*chart, svg);
        };
        // Scrolled once the window is smaller than the chart reads.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(chart);
        auto* tabs = new QTabWidget;
        tabs->setDocumentMode(true);
        sub->setWidget(nullptr);  // hands the list back without deleting it
        // The tabs take ownership of the list, while the table still points to it, so
        // setListLines() works the same before and after. The two labels keep the language of this
        // moment.
        tabs->addTab(list, qtext(inLanguage(kMessages.reportTextTab, french_)));
        tabs->addTab(scroll, qtext(inLanguage(kMessages.reportChartTab, french_)));
        sub->setWidget(tabs);
        table_[number].chart = chart;
    }
    // The length is passed explicitly, so the bytes do not depend on a closing zero; QByteArray
    // makes its own copy.
    chart->setSvg(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
}

// Replaces the whole content. The lines are collected first and added in one call, which spares
// the list an update for each line.
void QtDesktop::setListLines(int number, const std::vector<std::string>& lines) {
    QListWidget* list = listBox(number);
    if (!list) return;
    list->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) items.append(qtext(line));
    list->addItems(items);
}

// ---- Menus ----

void QtDesktop::setMenuBar(const std::vector<std::string>& menuArray) {
    if (!frame_) return;
    QMenuBar* bar = frame_->menuBar();
    bar->clear();
    // Both maps point at items of the bar just cleared and have to be emptied with it. Shortcuts
    // held by the frame itself stay.
    actions_.clear();
    menuOfCommand_.clear();
    // A title, its items up to an empty text, the next title; an empty title ends the bar.
    size_t i = 0;
    while (i < menuArray.size() && !menuArray[i].empty()) {
        QMenu* menu = bar->addMenu(qtext(menuArray[i]));
        for (++i; i < menuArray.size() && !menuArray[i].empty(); ++i) {
            if (menuArray[i] == "-") {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(qtext(menuArray[i]));
            // Without this, macOS would move items such as Quit or About to its application menu,
            // judging by their text.
            action->setMenuRole(QAction::NoRole);
            // The command is the item's index in the whole array, and titles, separators and empty
            // texts use up indexes too. With "File", "Open", "-", "Quit", "", "Help", "About", "",
            // "" the commands are 1 for Open, 3 for Quit and 6 for About.
            const int command = static_cast<int>(i);
            QObject::connect(action, &QAction::triggered, helper_.get(), [this, command] {
                post({EventKind::MenuCommand, kFrameNumber, command, 0});
            });
            actions_[command] = action;
            menuOfCommand_[command] = menu;
        }
        // Steps over the empty text that ended the items. If another empty text follows, the outer
        // loop stops there.
        ++i;
    }
}

// Filled by position, so the order here must match the fields of ViewMenuTexts. The language is
// read at each call, so a menu opened after a change is in the new one.
ViewMenuTexts QtDesktop::viewMenuTexts() const {
    const auto text = [this](const Bilingual& b) { return qtext(inLanguage(b, french_)); };
    return {text(kMessages.zoomInItem),     text(kMessages.zoomOutItem),
            text(kMessages.actualSizeItem), text(kMessages.fitToWindowItem),
            text(kMessages.copySvgItem),    text(kMessages.copyPngItem),
            text(kMessages.saveSvgItem),    text(kMessages.savePngItem),
            text(kMessages.legendItem)};
}

// A cancelled dialog gives an empty path, and nothing is written.
void QtDesktop::saveChart(const ChartView& chart, bool svg) {
    FileDialogSpec request;
    request.title = inLanguage(svg ? kMessages.saveSvgItem : kMessages.savePngItem, french_);
    request.directory = picturesFolder();
    request.defaultExtension = svg ? "svg" : "png";
    request.filters = {{svg ? "SVG" : "PNG", svg ? "*.svg" : "*.png"}};
    request.save = true;
    const std::string path = choose(request);
    if (path.empty()) return;
    // Any answer but Yes gives up the save and leaves the existing file as it was.
    if (files_.exists(path) && messageBox(inLanguage(kMessages.overwriteQuestion, french_),
                                          MessageKind::Question) != MessageAnswer::Yes)
        return;
    const QByteArray bytes = svg ? chart.svg() : chart.pngBytes();
    // A failed write is told to the user here, since the method returns nothing to its caller.
    if (!files_.replace(path, bytes.toStdString()))
        messageBox(inLanguage(kMessages.fileNotWritten, french_), MessageKind::Notice);
}

// A number without a picture counts as unzoomed, so callers can multiply by the result without a
// test.
int QtDesktop::zoomPercent(int number) const {
    const PictureView* view = number >= 2 ? pictureView(number) : nullptr;
    return view ? view->zoomPercent() : 100;
}

// Called through the view's zoomed callback. A minimized or maximized window keeps its size, which
// does not depend on the picture.
void QtDesktop::fitZoomedWindow(int number) {
    QMdiSubWindow* sub = subWindow(number);
    PictureView* view = pictureView(number);
    if (!sub || !view || sub->isMinimized() || sub->isMaximized()) return;
    // What the window adds around its widget, taken from its present size; it is added to the
    // zoomed picture to get the outer size.
    const QSize decoration = sub->size() - sub->widget()->size();
    // Whole pixels rounded down, as the program sizes image windows.
    const int zoom = view->zoomPercent();
    // Integer division does the rounding: a picture 333 px wide at 50 % gives 166.
    const QSize wanted =
        QSize(view->picture().width() * zoom / 100, view->picture().height() * zoom / 100) +
        decoration;
    const QRect desk = mdi_->viewport()->rect();
    // Grows up to the desk from where it stands, moving back when it would pass an edge.
    const QSize size = wanted.boundedTo(desk.size());
    QPoint at = sub->pos();
    // On a desk 1000 px wide, a window 400 wide standing at 700 moves to 600, and one at -50 moves
    // to 0. The size was limited to the desk first, so the upper bound is not negative.
    at.setX(std::max(0, std::min(at.x(), desk.width() - size.width())));
    at.setY(std::max(0, std::min(at.y(), desk.height() - size.height())));
    ++quiet_;
    sub->setGeometry(QRect(at, size));
    --quiet_;
}

void QtDesktop::setWelcomeLine(const std::string& text) {
    if (!welcome_) return;
    welcome_->setText(qtext(text));
    updateWelcomeLine();
}

// Run after a window opens or closes, when the text changes and when the desk is resized. The line
// shows only on a desk without documents, iconized ones included, and only if it has a text.
void QtDesktop::updateWelcomeLine() {
    if (!welcome_ || !mdi_) return;
    bool anyWindow = false;
    for (int n = 2; n < static_cast<int>(table_.size()); ++n) anyWindow = anyWindow || exists(n);
    welcome_->setGeometry(mdi_->viewport()->rect());
    // The document windows are its siblings on the viewport; at the bottom of the stack it cannot
    // cover them.
    welcome_->lower();
    welcome_->setVisible(!anyWindow && !welcome_->text().isEmpty());
}

// A command with a menu item gets the keys there. Otherwise an action on the frame, seen in no
// menu, holds them until addItem() makes an item for the command.
void QtDesktop::setShortcut(int command, const std::string& keys) {
    const QKeySequence sequence(QString::fromStdString(keys));
    if (QAction* item = menuItem(command)) {
        item->setShortcut(sequence);
        return;
    }
    if (!frame_) return;
    // A reference into the map: a command seen for the first time gets a null entry, which the new
    // action then fills. A second call only changes the keys.
    QAction*& action = frameShortcuts_[command];
    if (!action) {
        action = new QAction(frame_.get());
        frame_->addAction(action);
        QObject::connect(action, &QAction::triggered, helper_.get(), [this, command] {
            // The active window is looked up when the keys are pressed, not when they are set.
            post({EventKind::MenuCommand, activeWindow(), command, 0});
        });
    }
    action->setShortcut(sequence);
}

// Does nothing if the item to follow is unknown or the command already has an item, so a repeated
// call adds no duplicate.
void QtDesktop::addItem(int command, int afterCommand, const std::string& text) {
    QAction* after = menuItem(afterCommand);
    auto owner = menuOfCommand_.find(afterCommand);
    if (!after || owner == menuOfCommand_.end() || menuItem(command)) return;
    QMenu* menu = owner->second;
    const QList<QAction*> items = menu->actions();
    // With five items and the anchor last, at is 5, past the end; insertAction() then gets null
    // and appends.
    const qsizetype at = items.indexOf(after) + 1;
    auto* action = new QAction(qtext(text), menu);
    action->setMenuRole(QAction::NoRole);
    menu->insertAction(at < items.size() ? items[at] : nullptr, action);
    QObject::connect(action, &QAction::triggered, helper_.get(), [this, command] {
        post({EventKind::MenuCommand, activeWindow(), command, 0});
    });
    // Entered in both maps like the items of setMenuBar(), so it can be enabled, given a hint or
    // serve as the anchor of a further item.
    actions_[command] = action;
    menuOfCommand_[command] = menu;
    // The item takes over the keys the frame held alone.
    if (auto alone = frameShortcuts_.find(command); alone != frameShortcuts_.end()) {
        // The keys must not stay on both actions: Qt treats a shortcut held twice as ambiguous and
        // triggers neither.
        action->setShortcut(alone->second->shortcut());
        delete alone->second;
        frameShortcuts_.erase(alone);
    }
}

// Null once a menu item has taken the keys over, as well as for a command that never had any.
QAction* QtDesktop::shortcutAction(int command) const {
    auto it = frameShortcuts_.find(command);
    return it == frameShortcuts_.end() ? nullptr : it->second;
}

// A status tip appears in the frame's status bar while the item is highlighted.
void QtDesktop::setItemHint(int command, const std::string& hint) {
    if (QAction* item = menuItem(command)) item->setStatusTip(qtext(hint));
}

void QtDesktop::setRecentFiles(const std::string& title, int afterCommand,
                               const std::vector<std::string>& paths,
                               const std::vector<bool>& present, int firstCommand) {
    QAction* after = menuItem(afterCommand);
    auto owner = menuOfCommand_.find(afterCommand);
    if (!after || owner == menuOfCommand_.end()) return;
    QMenu* menu = owner->second;
    // The submenu is rebuilt at each call. The old one goes before the items are counted, so its
    // entry does not shift the place of the new one.
    if (recentMenu_) delete recentMenu_.data();
    recentMenu_ = new QMenu(qtext(title), menu);
    const QList<QAction*> items = menu->actions();
    const qsizetype at = items.indexOf(after) + 1;
    menu->insertMenu(at < items.size() ? items[at] : nullptr, recentMenu_);
    // The digit is (i + 1) % 10: the first path gets 1, the tenth 0, and an eleventh 1 again.
    for (size_t i = 0; i < paths.size(); ++i) {
        // Numbered for the keyboard; the path is shown as the file system names it.
        QAction* action = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(QString::fromStdString(paths[i])));
        // A path without a matching entry in present starts greyed.
        action->setEnabled(i < present.size() && present[i]);
        // The plain path is kept with the action, since the label carries the number too; the
        // check at opening reads it from here.
        action->setData(QString::fromStdString(paths[i]));
        // The commands run on from firstCommand in the order of paths. They are not entered in
        // actions_, so setItemEnabled() and menuItem() do not reach them through this call.
        const int command = firstCommand + static_cast<int>(i);
        QObject::connect(action, &QAction::triggered, helper_.get(), [this, command] {
            post({EventKind::MenuCommand, kFrameNumber, command, 0});
        });
    }
    recentMenu_->setEnabled(!paths.empty());
    // A file removed or put back since is greyed or not as soon as the menu opens.
    QObject::connect(recentMenu_, &QMenu::aboutToShow, helper_.get(), [this] {
        for (QAction* action : recentMenu_->actions())
            action->setEnabled(files_.exists(action->data().toString().toStdString()));
    });
}

// A command without an item is ignored. setMenuBar() makes new items, which start enabled, so the
// states have to be set again after it.
void QtDesktop::setItemEnabled(int command, bool enabled) {
    if (QAction* action = menuItem(command)) action->setEnabled(enabled);
}

// An unknown command counts as disabled.
bool QtDesktop::itemEnabled(int command) const {
    const QAction* action = menuItem(command);
    return action && action->isEnabled();
}

QAction* QtDesktop::menuItem(int command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

// Waits until the menu closes and returns the chosen entry counted from 1, so the second entry
// gives 2 and 0 is left for a menu dismissed without a choice.
int QtDesktop::popupMenu(int x, int y, const std::vector<std::string>& entries,
                         const std::vector<bool>& headings) {
    QMenu menu(frame_.get());
    std::vector<QAction*> actions;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Keys after a tab are shown as the menu bar shows them, in Qt's words for them.
        QString text = qtext(entries[i]);
        // For "Copy", a tab and "Ctrl+C", the part up to and including the tab is kept and only
        // the keys are rewritten in the platform's form.
        if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0)
            text = text.left(tab + 1) + QKeySequence(text.mid(tab + 1), QKeySequence::PortableText)
                                            .toString(QKeySequence::NativeText);
        QAction* action = menu.addAction(text);
        // A heading is a disabled entry: it cannot be chosen, but it still counts in the numbering
        // of the result.
        if (i < headings.size() && headings[i]) action->setEnabled(false);
        actions.push_back(action);
    }
    // exec() runs an event loop of its own, in which queued deliveries go on; the wait covers it
    // until the method returns.
    ModalWait wait(*this);
    QAction* chosen = menu.exec(QPoint(x, y));
    // A dismissed menu gives null, which equals none of the actions, so the loop ends without a
    // match.
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace scriptal
