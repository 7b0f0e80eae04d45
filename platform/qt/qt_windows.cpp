/*
 * Turns what happens to the frame and the document windows into numbered events posted to
 * QtDesktop, and paints one-bit rasters with a feedback layer over them. A close the user asks for
 * is refused and posted as CloseRequest; the window goes when a close arrives while
 * desktop_.closing() is true for its number. PictureView keeps picture and feedback in two images,
 * so drawing touches only the overlay, and paintEvent() lays one over the other.
 */
#include "platform/qt/qt_windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <cstring>

#include "platform/qt/qt_desktop.h"

namespace scriptal {

QImage rasterImage(const Raster& raster) {
    QImage image(raster.width(), raster.height(), QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // A row of 10 pixels takes (10 + 7) / 8 = 2 bytes. Rows are copied one by one because QImage
    // pads its scan lines to four bytes while the raster has its own stride, which must be at
    // least rowBytes.
    const size_t rowBytes = (static_cast<size_t>(raster.width()) + 7) / 8;
    for (int y = 0; y < raster.height(); ++y)
        std::memcpy(image.scanLine(y),
                    raster.bits.data() + static_cast<size_t>(y) * raster.stride(), rowBytes);
    return image;
}

QFont reportFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // QFontInfo describes the font Qt really matched, so a missing DejaVu Sans Mono shows here as
    // a substitute that may not be fixed pitch.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The largest size whose lines are at most 16 px high.
    int best = 8;
    for (int px = 8; px <= 24; ++px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).height() > 16) break;
        best = px;
    }
    // The loop can leave the font at a size that was too high, so the last fitting one is set
    // again; 8 stays if none fits.
    font.setPixelSize(best);
    return font;
}

// ---- PictureView ----

PictureView::PictureView(bool bordered, QWidget* parent) : QWidget(parent), bordered_(bordered) {
    // Qt no longer clears the background first, so paintEvent() must cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::showPicture(const QImage& picture, bool wipeOverlay) {
    picture_ = picture;
    if (wipeOverlay) overlay_ = QImage();
    update();
}

void PictureView::ensureOverlay() {
    if (!overlay_.isNull()) return;
    // The overlay keeps the size taken here until showPicture() wipes it. An empty size is raised
    // to 1 x 1, since a QImage without pixels is null and cannot be painted on.
    const QSize size = picture_.isNull() ? this->size() : picture_.size();
    overlay_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    overlay_.fill(Qt::transparent);
}

void PictureView::drawPoint(int x, int y, QColor colour) {
    ensureOverlay();
    if (!overlay_.rect().contains(x, y)) return;
    overlay_.setPixelColor(x, y, colour);
    update(x, y, 1, 1);
}

void PictureView::drawLine(int x1, int y1, int x2, int y2, QColor colour) {
    ensureOverlay();
    QPainter p(&overlay_);
    p.setPen(QPen(colour, 0));
    p.drawLine(x1, y1, x2, y2);
    update(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-1, -1, 1, 1));
}

void PictureView::drawRectangle(int x1, int y1, int x2, int y2, QColor colour) {
    ensureOverlay();
    QPainter p(&overlay_);
    p.setPen(QPen(colour, 0));
    const QPoint corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    p.drawPolygon(corners, 4);
    update(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-1, -1, 1, 1));
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
    if (!overlay_.isNull()) p.drawImage(0, 0, overlay_);
    if (bordered_) {
        p.setPen(Qt::black);
        // The outline reaches one pixel past the rectangle's width: in a view 100 wide, width 99
        // puts the right edge on column 99.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- FrameWindow ----

FrameWindow::FrameWindow(QtDesktop& desktop) : desktop_(desktop) {
    setAcceptDrops(true);
}

namespace {

std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

}  // namespace

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FrameWindow::dropEvent(QDropEvent* event) {
    Event given{EventKind::FilesGiven, kFrameNumber, 0, 0};
    given.files = localFiles(event->mimeData());
    if (given.files.empty()) return;
    event->acceptProposedAction();
    desktop_.post(given);
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    if (desktop_.closing(kFrameNumber)) {
        event->accept();
        return;
    }
    event->ignore();
    desktop_.post({EventKind::CloseRequest, kFrameNumber, 0, 0});
}

void FrameWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isMinimized()) return;
    desktop_.post({isMaximized() ? EventKind::Maximized : EventKind::Resized, kFrameNumber, 0, 0});
}

void FrameWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    desktop_.post({EventKind::Moved, kFrameNumber, 0, 0});
}

// ---- DocumentWindow ----

DocumentWindow::DocumentWindow(QtDesktop& desktop, int number)
    : desktop_(desktop), number_(number) {
    // An accepted close deletes the object, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+W is the frame's shortcut for the active window: the system menu keeps Ctrl+F4.
    if (QMenu* menu = systemMenu()) {
        const QKeySequence closeKeys(Qt::CTRL | Qt::Key_W);
        for (QAction* action : menu->actions()) {
            // Qt treats a key shared by two enabled actions as ambiguous and triggers neither; the
            // action's other keys stay.
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(closeKeys) > 0) action->setShortcuts(keys);
        }
    }
}

void DocumentWindow::post(EventKind kind) {
    if (!desktop_.quiet()) desktop_.post({kind, number_, 0, 0});
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (desktop_.closing(number_)) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    event->ignore();
    post(EventKind::CloseRequest);
}

void DocumentWindow::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    if (isMinimized()) return;
    post(isMaximized() ? EventKind::Maximized : EventKind::Resized);
    post(EventKind::Repaint);
}

void DocumentWindow::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    post(EventKind::Moved);
}

void DocumentWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool minimized = isMinimized();
    // State changes also come for other reasons, such as maximizing, so the last state is
    // compared. Minimizing posts Minimized, then Repaint; restoring posts Repaint alone. The state
    // is noted even while post() holds events back, so a change made then is not reported later.
    if (minimized && !wasMinimized_) post(EventKind::Minimized);
    if (minimized != wasMinimized_) post(EventKind::Repaint);
    wasMinimized_ = minimized;
}

}  // namespace scriptal
