// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt_windows.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "desktop/qt_desktop.h"

namespace scriptal {

// Draws the program's pictures, legends, report lines and charts with Qt, and turns what the user
// does to its windows into events for the desktop object. The picture and chart views each keep a
// zoom that keys, wheel and context menu change through one setter, which resizes the view before
// a repaint shows the result. Feedback drawing goes into a separate overlay in picture
// coordinates, so the picture itself stays untouched. The frame and document windows decide
// nothing themselves: a close is refused and posted as a request until the desktop says the window
// is closing.
QImage rasterImage(const Raster& raster) {
    QImage image(raster.width(), raster.height(), QImage::Format_Mono);
    // The table's order gives the bits their meaning: index 0 is black and index 1 white, so
    // raster bits are copied without inverting them.
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Rounded up to whole bytes: a raster 10 px wide needs 17 / 8 = 2 bytes a row.
    const size_t rowBytes = (static_cast<size_t>(raster.width()) + 7) / 8;
    // Rows are copied one by one because QImage pads its scan lines to 32 bits, while the raster
    // has a stride of its own.
    for (int y = 0; y < raster.height(); ++y)
        std::memcpy(image.scanLine(y),
                    raster.bits.data() + static_cast<size_t>(y) * raster.stride(), rowBytes);
    return image;
}

QFont reportFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // QFontInfo describes the font actually matched, so a substitute for a missing face shows up
    // here if it is not fixed pitch.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The largest size whose lines are at most 16 px high.
    int best = 8;
    // Line height grows with the size, so the first size that is too high ends the search. If even
    // 8 px is too high, 8 is still used.
    for (int px = 8; px <= 24; ++px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).height() > 16) break;
        best = px;
    }
    font.setPixelSize(best);
    return font;
}

// ---- PictureView ----

namespace {

// Must stay in ascending order: steppedZoom() searches it by bisection, and its first and last
// entries are the limits setZoomPercent() clamps to.
constexpr int kZoomSteps[] = {25, 33, 50, 67, 100, 150, 200, 300, 400, 600, 800};  // percent

}  // namespace

PictureView::PictureView(bool bordered, QWidget* parent) : QWidget(parent), bordered_(bordered) {
    // Qt then skips erasing the background, so paintEvent() has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without focus the view would get no key events; a bordered view does not zoom and needs
    // none.
    if (!bordered) setFocusPolicy(Qt::StrongFocus);
}

// The percentage is clamped first, so a request for 1000 at 800 changes nothing and `zoomed` is
// not called. The new zoom is stored before fitToPicture(), which reads it, and `zoomed` runs
// last, when the view already has its new size.
void PictureView::setZoomPercent(int percent) {
    percent = std::clamp(percent, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    if (percent == zoom_) return;
    zoom_ = percent;
    fitToPicture();
    update();
    if (zoomed) zoomed(zoom_);
}

QScrollArea* PictureView::scrollArea() const {
    // The scroll area's viewport is the view's parent.
    QWidget* viewport = parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

// Sizes round down, but never to nothing: a picture 3 px wide at 25 percent gives 75 / 100 = 0,
// raised to 1.
void PictureView::fitToPicture() {
    if (bordered_ || picture_.isNull() || !scrollArea()) return;
    resize(std::max(1, picture_.width() * zoom_ / 100),
           std::max(1, picture_.height() * zoom_ / 100));
}

// Keeps the point under the mouse in place by scrolling after the resize. With `at` x = 200 shown
// at viewport x = 50, going from 100 to 200 percent moves the point to x = 400, so the scroll bar
// is set to 350. Near an edge the scroll bar's own range limits this, and the point may shift.
void PictureView::zoomAround(int percent, QPointF at) {
    QScrollArea* area = scrollArea();
    if (!area) {
        setZoomPercent(percent);
        return;
    }
    // The picture point under `at`, and where `at` lies in the viewport, px.
    const double before = zoom_;
    // Taken before the zoom changes, as the resize alters the mapping. mapTo() is given a whole
    // point, so the fraction lost in rounding `at` is added back.
    const QPointF inViewport = mapTo(area->viewport(), at.toPoint()) + (at - at.toPoint());
    setZoomPercent(percent);
    // Uses the zoom as stored, not `percent`, because setZoomPercent() may have clamped it.
    const QPointF moved = at * (zoom_ / before);
    area->horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(moved.x() - inViewport.x())));
    area->verticalScrollBar()->setValue(static_cast<int>(std::lround(moved.y() - inViewport.y())));
}

void PictureView::fitToWindow() {
    QScrollArea* area = scrollArea();
    if (!area || picture_.isNull()) return;
    // The area's own size, not the viewport's, which shrinks while scroll bars show and would make
    // the result depend on the present zoom.
    const QSize room = area->size();
    // The tighter side decides: a 1000 x 500 picture in 800 x 600 gives min(80, 120) = 80. The
    // clamp still applies, so a picture that would need 16 percent is shown at 25 and has to be
    // scrolled.
    setZoomPercent(
        std::min(room.width() * 100 / picture_.width(), room.height() * 100 / picture_.height()));
}

int PictureView::steppedZoom(int steps) const {
    const int* at = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
    int index = static_cast<int>(at - std::begin(kZoomSteps));
    if (steps < 0 && (at == std::end(kZoomSteps) || *at > zoom_)) --index;  // between steps
    // Holds at both ends of the table: from 800 a step up stays at 800, from 25 a step down stays
    // at 25. In between, 100 is index 4, so one step up gives 150 and one down 67.
    index = std::clamp(index + steps, 0, static_cast<int>(std::size(kZoomSteps)) - 1);
    return kZoomSteps[index];
}

void PictureView::stepZoom(int steps, QPointF at) {
    zoomAround(steppedZoom(steps), at);
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    // The base class ignores keys it does not use, which lets them travel on to the parent
    // widgets.
    if (bordered_ || !(event->modifiers() & Qt::ControlModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The keys zoom around the middle of what is shown.
    const QScrollArea* area = scrollArea();
    // The viewport's centre is converted to view coordinates, which zoomAround() expects; the
    // view's own centre may be scrolled out of sight.
    const QPointF middle =
        area ? QPointF(mapFrom(area->viewport(), area->viewport()->rect().center()))
             : QPointF(rect().center());
    switch (event->key()) {
        case Qt::Key_Plus:
        // On many keyboards plus is the shifted equals key, so Ctrl with that key zooms in without
        // Shift as well.
        case Qt::Key_Equal:
            stepZoom(1, middle);
            break;
        case Qt::Key_Minus:
            stepZoom(-1, middle);
            break;
        case Qt::Key_0:
            zoomAround(100, middle);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

void PictureView::wheelEvent(QWheelEvent* event) {
    if (!bordered_ && !(event->modifiers() & Qt::ControlModifier)) {
        // Without Ctrl the scroll area scrolls: handed on here, whoever sent the event.
        if (QScrollArea* area = scrollArea()) {
            QCoreApplication::sendEvent(area->viewport(), event);
            return;
        }
    }
    // A purely sideways turn has a vertical delta of 0 and must stop here, or the sign test below
    // would take it for a step down.
    if (bordered_ || !(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // Only the sign counts: each event is one step, however large its delta.
    stepZoom(event->angleDelta().y() > 0 ? 1 : -1, event->position());
    event->accept();
}

void PictureView::contextMenuEvent(QContextMenuEvent* event) {
    if (bordered_ || !menuTexts) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // Asked for at each opening, so the menu follows a change of the texts.
    const ViewMenuTexts texts = menuTexts();
    const QPointF at = event->pos();
    QMenu menu(this);
    menu.addAction(texts.zoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus), this,
                   [this, at] { stepZoom(1, at); });
    menu.addAction(texts.zoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus), this,
                   [this, at] { stepZoom(-1, at); });
    menu.addSeparator();
    menu.addAction(texts.actualSize, QKeySequence(Qt::CTRL | Qt::Key_0), this,
                   [this, at] { zoomAround(100, at); });
    menu.addAction(texts.fitToWindow, this, [this] { fitToWindow(); });
    // The keys are the view's own: the menu only shows them.
    for (QAction* action : menu.actions()) action->setShortcutContext(Qt::WidgetShortcut);
    // Runs after the loop above, so items added here keep the shortcut context their owner gave
    // them.
    if (addItems) addItems(menu);
    menu.exec(event->globalPos());
}

void PictureView::updatePicturePart(const QRect& part) {
    // Picture coordinates: scaled to the widget's, with a pixel of margin for rounding.
    if (zoom_ == 100) {
        update(part);
        return;
    }
    // At 150 percent the picture pixel at 3 covers 4.5 to 6 in the view; aligned outwards that is
    // 4 to 6, and with the margin 3 to 7.
    const double scale = zoom_ / 100.0;
    update(QRectF(part.x() * scale, part.y() * scale, part.width() * scale, part.height() * scale)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

void PictureView::showPicture(const QImage& picture, bool wipeOverlay) {
    picture_ = picture;
    // A null overlay is created anew by the next drawing call, at the size of the picture then
    // shown. An overlay that is kept also keeps its old size.
    if (wipeOverlay) overlay_ = QImage();
    fitToPicture();
    update();
}

// Makes the overlay on first use, as large as the picture, or as the view when there is no
// picture. The size is at least 1 x 1, since an empty QImage is null and cannot be painted on, and
// the fill is needed because new image memory is not initialised.
void PictureView::ensureOverlay() {
    if (!overlay_.isNull()) return;
    const QSize size = picture_.isNull() ? this->size() : picture_.size();
    overlay_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    overlay_.fill(Qt::transparent);
}

void PictureView::drawPoint(int x, int y, QColor colour) {
    ensureOverlay();
    // setPixelColor() does not clip, unlike the painter used for lines and rectangles.
    if (!overlay_.rect().contains(x, y)) return;
    overlay_.setPixelColor(x, y, colour);
    updatePicturePart(QRect(x, y, 1, 1));
}

void PictureView::drawLine(int x1, int y1, int x2, int y2, QColor colour) {
    ensureOverlay();
    QPainter p(&overlay_);
    // Width 0 is a cosmetic pen: one overlay pixel wide. The line then grows with the picture when
    // the view is zoomed.
    p.setPen(QPen(colour, 0));
    p.drawLine(x1, y1, x2, y2);
    // The ends may come in either order, hence normalized(). The margin is added here because
    // updatePicturePart() adds none at 100 percent.
    updatePicturePart(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-1, -1, 1, 1));
}

void PictureView::drawRectangle(int x1, int y1, int x2, int y2, QColor colour) {
    ensureOverlay();
    QPainter p(&overlay_);
    p.setPen(QPen(colour, 0));
    // As a polygon the outline passes through both given corners, in whichever order they come;
    // with no brush set, the inside stays clear.
    const QPoint corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    p.drawPolygon(corners, 4);
    updatePicturePart(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-1, -1, 1, 1));
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.save();
    if (zoom_ != 100) p.scale(zoom_ / 100.0, zoom_ / 100.0);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
    if (!overlay_.isNull()) p.drawImage(0, 0, overlay_);
    // Ends the scaling, so the border below is one view pixel wide at the view's real edge.
    p.restore();
    if (bordered_) {
        p.setPen(Qt::black);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height: in a view
        // 100 px wide it has to run from 0 to 99 to be seen whole.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---- LegendOverlay ----

LegendOverlay::LegendOverlay(QWidget* viewport) : QLabel(viewport) {
    setTextFormat(Qt::RichText);
    setMargin(6);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 240));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    // Its own roles: a child takes its parent's, the grey of the scroll area beyond the picture.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // The label is not in a layout, so watching the viewport's resizes is what keeps it in its
    // corner.
    viewport->installEventFilter(this);
    hide();
}

void LegendOverlay::setLegend(const QString& lines, const std::vector<QColor>& colours) {
    QString html;
    // Empty lines are dropped before colours are matched, so they use none up: "a", an empty line
    // and "b" take the first two colours. Lines beyond the colours given get black.
    const QStringList each = lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < each.size(); ++i) {
        const QColor swatch = i < static_cast<qsizetype>(colours.size())
                                  ? colours[static_cast<size_t>(i)]
                                  : Qt::black;
        // All three arguments go in with one arg() call, so a "%1" within a legend line is not
        // replaced. Escaping keeps characters such as < as text.
        html += QStringLiteral("%1<span style=\"color:%2\">&#9632;</span> %3")
                    .arg(i > 0 ? QStringLiteral("<br>") : QString(), swatch.name(),
                         each[i].toHtmlEscaped());
    }
    // The natural width has to be measured with wrapping off; wrapping is then turned on so that
    // keepInCorner() can narrow the box.
    setWordWrap(false);
    setText(html);
    natural_ = sizeHint().width();
    setWordWrap(true);
    keepInCorner();
    // A new legend also brings back a box that a click had hidden; with no lines it stays hidden.
    setVisible(!html.isEmpty());
}

bool LegendOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it goes on to the viewport, which still needs its resize.
    if (watched == parent() && event->type() == QEvent::Resize) keepInCorner();
    return QLabel::eventFilter(watched, event);
}

void LegendOverlay::mousePressEvent(QMouseEvent* event) {
    // The text stays, so hasLegend() remains true after a click. Accepting the click keeps it from
    // the widget beneath.
    hide();
    event->accept();
}

void LegendOverlay::keepInCorner() {
    // px: clear of the corner, never past the left edge of a narrow window.
    constexpr int kMargin = 6;
    const auto* viewport = parentWidget();
    // As wide as its longest line, wrapped in a window narrower than that.
    const int wide = std::max(1, std::min(natural_, viewport->width() - 2 * kMargin));
    // In a viewport 300 px wide, a legend 400 px wide gets 300 - 12 = 288 px and its left edge at
    // 6. The height follows from the wrapped text at that width.
    resize(wide, heightForWidth(wide));
    move(std::max(0, viewport->width() - wide - kMargin), kMargin);
    // The picture view shares this parent and could otherwise cover the box.
    raise();
}

// ---- ReportList ----

ReportList::ReportList(QWidget* parent) : QListWidget(parent) {
    // Each line's own width: with uniform sizes every line would take the first one's.
    setUniformItemSizes(false);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFrameShape(QFrame::NoFrame);
}

QString ReportList::selectedText() const {
    QString text;
    // Goes by row, so the text follows the list from top to bottom whatever order the lines were
    // selected in.
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected()) text += item(row)->text() + QLatin1Char('\n');
    return text;
}

void ReportList::keyPressEvent(QKeyEvent* event) {
    // Handled before the base class, whose own copy takes only the current item. With nothing
    // selected the clipboard receives an empty text.
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(selectedText());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- ChartView ----

namespace {

// Ascending for the search in stepZoom(); the ends are the limits of setZoom().
constexpr double kChartZoomSteps[] = {1, 1.25, 1.5, 2, 3, 4};  // over the minimum size

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent), renderer_(new QSvgRenderer(this)) {
    // Lets paintEvent() pass its whole rectangle: the renderer fits the chart into it without
    // distortion.
    renderer_->setAspectRatioMode(Qt::KeepAspectRatio);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

double ChartView::minimumScale() {
    // The system font's size in px, as the chart's words are sized (not its line height).
    const double wordsPx = QFontInfo(QApplication::font()).pixelSize();
    // The larger need wins: rows ask for 14 / 20 = 0.7, and a 13 px system font for 13 / 11.5,
    // about 1.13, which is used. With an 8 px font the words need about 0.696 and the rows decide.
    return std::max(kChartRowMinPx / kChartDesignedRowPx, wordsPx / kChartDesignedLabelPx);
}

void ChartView::setSvg(const QByteArray& svg) {
    svg_ = svg;
    // Loading comes before setZoom(), which works out the minimum size from the chart's designed
    // size. The same zoom is passed again just for that, so setZoom() must not return early on an
    // unchanged value.
    renderer_->load(svg);
    setZoom(zoom_);
    update();
}

bool ChartView::hasChart() const {
    return renderer_->isValid();
}

void ChartView::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, kChartZoomSteps[0], kChartZoomSteps[std::size(kChartZoomSteps) - 1]);
    // The scroll area gives the view the room it has, never less than this.
    const QSizeF least =
        QSizeF(renderer_->isValid() ? renderer_->defaultSize() : QSize()) * minimumScale() * zoom_;
    setMinimumSize(least.toSize());
    update();
}

void ChartView::stepZoom(int steps) {
    // The small tolerance makes a zoom that is on a step, give or take rounding, find that step:
    // 1.25 is index 1, and one step up gives 1.5.
    const auto* at =
        std::lower_bound(std::begin(kChartZoomSteps), std::end(kChartZoomSteps), zoom_ - 1e-9);
    int index = static_cast<int>(at - std::begin(kChartZoomSteps));
    index = std::clamp(index + steps, 0, static_cast<int>(std::size(kChartZoomSteps)) - 1);
    setZoom(kChartZoomSteps[index]);
}

QByteArray ChartView::pngBytes() const {
    const QSize designed = renderer_->defaultSize();
    // A 600 x 400 design in a 1000 x 500 view gives 750 x 500. In a 300 x 700 view the bounds
    // first grow to 600 x 700, and the result is the designed 600 x 400.
    const QSize shown = designed.scaled(size().expandedTo(designed), Qt::KeepAspectRatio);
    QImage image(shown.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // In a block of its own so that painting has ended before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer_->render(&painter, QRectF(image.rect()));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Offers each form twice: SVG also as plain text for editors, PNG also as image data for programs
// that paste pictures. The clipboard takes ownership of the data object, so it is not deleted
// here.
void ChartView::copy(bool svg) const {
    auto* data = new QMimeData;
    if (svg) {
        data->setData(QStringLiteral("image/svg+xml"), svg_);
        data->setText(QString::fromUtf8(svg_));
    } else {
        data->setData(QStringLiteral("image/png"), pngBytes());
        data->setImageData(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG"));
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

void ChartView::keyPressEvent(QKeyEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            stepZoom(1);
            break;
        case Qt::Key_Minus:
            stepZoom(-1);
            break;
        case Qt::Key_0:
            setZoom(1);
            // Zoom 1 is the smallest: the view may then shrink to the minimum readable size and
            // otherwise fills the room it is given.
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

void ChartView::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the base class ignores the event, which so reaches the scroll area around the
    // chart.
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    stepZoom(event->angleDelta().y() > 0 ? 1 : -1);
    event->accept();
}

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
    if (!menuTexts || !hasChart()) {
        QWidget::contextMenuEvent(event);
        return;
    }
    const ViewMenuTexts texts = menuTexts();
    QMenu menu(this);
    menu.addAction(texts.zoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus), this,
                   [this] { stepZoom(1); });
    menu.addAction(texts.zoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus), this,
                   [this] { stepZoom(-1); });
    menu.addAction(texts.fitToWindow, QKeySequence(Qt::CTRL | Qt::Key_0), this,
                   [this] { setZoom(1); });
    menu.addSeparator();
    menu.addAction(texts.copySvg, this, [this] { copy(true); });
    menu.addAction(texts.copyPng, this, [this] { copy(false); });
    // The save items appear only when the window has supplied a way to save.
    if (save) {
        menu.addSeparator();
        menu.addAction(texts.saveSvg, this, [this] { save(true); });
        menu.addAction(texts.savePng, this, [this] { save(false); });
    }
    for (QAction* action : menu.actions()) action->setShortcutContext(Qt::WidgetShortcut);
    menu.exec(event->globalPos());
}

void ChartView::paintEvent(QPaintEvent*) {
    if (!renderer_->isValid()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, QRectF(rect()));
}

// ---- FrameWindow ----

FrameWindow::FrameWindow(QtDesktop& desktop) : desktop_(desktop) {
    // Without this Qt delivers no drag or drop events to the frame.
    setAcceptDrops(true);
}

namespace {

// Keeps local files only, in the order given: web links in a mixed drop are left out, and missing
// data gives an empty list.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

}  // namespace

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag left unaccepted here is refused, and no drop follows from it.
    if (!localFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FrameWindow::dropEvent(QDropEvent* event) {
    Event given{EventKind::FilesGiven, kFrameNumber, 0, 0};
    given.files = localFiles(event->mimeData());
    if (given.files.empty()) return;
    event->acceptProposedAction();
    desktop_.post(given);
}

// Closing takes two passes: the first is refused and posted as a request, and the window goes only
// when it is closed again while the desktop reports it as closing.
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
    // A minimised frame reports no size, so the program is not told to lay out for it.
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
    // An accepted close deletes the window object, so pointers to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+W is the frame's shortcut for the active window: the system menu keeps Ctrl+F4.
    if (QMenu* menu = systemMenu()) {
        const QKeySequence closeKeys(Qt::CTRL | Qt::Key_W);
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            // Only the one key is taken away; the action's other shortcuts are set again as they
            // were.
            if (keys.removeAll(closeKeys) > 0) action->setShortcuts(keys);
        }
    }
}

void DocumentWindow::post(EventKind kind) {
    // Everything a document window reports passes here, so while the desktop is quiet its changes
    // go unreported, close requests included. The frame posts directly and has no such gate.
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
    // Follows the size event, so the program learns the new size before it is asked to draw.
    post(EventKind::Repaint);
}

void DocumentWindow::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    post(EventKind::Moved);
}

void DocumentWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Compared with the last known state, as this event also comes for maximising and activation.
    // Minimising posts Minimized and then Repaint, restoring posts Repaint alone, and going from
    // normal to maximised posts nothing here; resizeEvent() reports that.
    const bool minimized = isMinimized();
    if (minimized && !wasMinimized_) post(EventKind::Minimized);
    if (minimized != wasMinimized_) post(EventKind::Repaint);
    wasMinimized_ = minimized;
}

}  // namespace scriptal
