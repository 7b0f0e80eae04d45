// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt windows behind the window numbers: the frame, the document windows, the picture view
// of image and splash windows, the report font.
#pragma once

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/desktop.h"

class QFont;
class QMenu;
class QScrollArea;
class QSvgRenderer;

namespace scriptal {

class QtDesktop;

inline constexpr int kFrameNumber = 1;

// The picture of a raster, one bit per pixel: 0 bits (ink) black, 1 bits (paper) white.
QImage rasterImage(const Raster& raster);

// The report font: fixed pitch, 16 px high and 8 px wide where DejaVu Sans Mono is installed,
// else the system's fixed font at the size nearest to 16 px high.
QFont reportFont();

// The texts of the picture and chart windows' context menus, in the program's language.
struct ViewMenuTexts {
    QString zoomIn, zoomOut, actualSize, fitToWindow, copySvg, copyPng, saveSvg, savePng, legend;
};

// Shows a picture from its top-left corner, with the feedback drawn over it in an overlay that
// showPicture() wipes when asked to. In a document window the view is as large as its zoomed
// picture and lies in a scroll area (the window's widget): the wheel scrolls it.
class PictureView : public QWidget {
  public:
    explicit PictureView(bool bordered = false, QWidget* parent = nullptr);
    // The zoom, percent: Ctrl+wheel (around the mouse) and Ctrl+plus or minus step it from 25
    // to 800, Ctrl+0 brings it back to 100; `zoomed` is told of each change.
    int zoomPercent() const { return zoom_; }
    void setZoomPercent(int percent);
    // Zooms so that the point `at` (view px) stays where it is in the scroll area.
    void zoomAround(int percent, QPointF at);
    // The largest zoom at which the whole picture fits the scroll area (without scroll bars).
    void fitToWindow();
    std::function<void(int)> zoomed;
    // The context menu's texts; a view without them has no context menu.
    std::function<ViewMenuTexts()> menuTexts;
    // Adds the window's own items to the context menu, after the zoom's.
    std::function<void(QMenu&)> addItems;
    void showPicture(const QImage& picture, bool wipeOverlay = true);
    const QImage& picture() const { return picture_; }
    const QImage& overlay() const { return overlay_; }
    // Picture coordinates; what lies outside the picture is not drawn.
    void drawPoint(int x, int y, QColor colour);
    void drawLine(int x1, int y1, int x2, int y2, QColor colour);
    void drawRectangle(int x1, int y1, int x2, int y2, QColor colour);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void ensureOverlay();
    void stepZoom(int steps, QPointF at);
    int steppedZoom(int steps) const;
    QScrollArea* scrollArea() const;
    // In a scroll area: as large as the zoomed picture.
    void fitToPicture();
    void updatePicturePart(const QRect& part);
    int zoom_ = 100;

    QImage picture_;
    QImage overlay_;
    bool bordered_;
};

// The legend of the drawing over a picture: a small box in the top-right corner of the
// picture window's scroll area (it stays there while the picture scrolls), each line after a
// swatch of its colour. A click hides it; setLegend("") hides it for good.
class LegendOverlay : public QLabel {
  public:
    explicit LegendOverlay(QWidget* viewport);
    // `lines` separated by line feeds, in the order of `colours`.
    void setLegend(const QString& lines, const std::vector<QColor>& colours);
    bool hasLegend() const { return !text().isEmpty(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void keepInCorner();
    int natural_ = 0;  // px: the width of its longest line
};

// A report window's lines: fixed-width lines kept whole, with a horizontal scroll bar when they
// are wider than the window. Ctrl+C copies the lines selected (Ctrl+A selects them all).
class ReportList : public QListWidget {
  public:
    explicit ReportList(QWidget* parent = nullptr);
    // The selected lines in their order, each ended by a line feed.
    QString selectedText() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The report window's chart: an SVG document drawn as large as the view allows, keeping its
// proportions, centred, never smaller than it reads (see minimumScale), in a scroll area.
// Ctrl+wheel and Ctrl+plus or minus zoom it; its context menu zooms, copies and saves it.
class ChartView : public QWidget {
  public:
    explicit ChartView(QWidget* parent = nullptr);
    void setSvg(const QByteArray& svg);
    bool hasChart() const;
    // The designed chart's scale (px on the screen per px of the design) at which its rows are
    // at least kChartRowMinPx apart and its words at least the system font's size.
    static double minimumScale();
    // The zoom over the minimum size, 1 to 4.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // The chart as PNG bytes, as it is shown but at least at its designed size.
    QByteArray pngBytes() const;
    const QByteArray& svg() const { return svg_; }
    std::function<ViewMenuTexts()> menuTexts;
    // Saves the chart as SVG (true) or PNG (false), asking the user where.
    std::function<void(bool svg)> save;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void stepZoom(int steps);
    void copy(bool svg) const;
    QSvgRenderer* renderer_;
    QByteArray svg_;
    double zoom_ = 1;
};

// A designed chart's rows are 20 px of design apart and its labels 11.5 px high; on the screen
// they stay at least this far apart and the labels at least the system font's height.
inline constexpr double kChartRowMinPx = 14;
inline constexpr double kChartDesignedRowPx = 20;
inline constexpr double kChartDesignedLabelPx = 11.5;

// The frame: reports its close requests, size changes and moves as window 1.
class FrameWindow : public QMainWindow {
  public:
    explicit FrameWindow(QtDesktop& desktop);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Local files dropped on the frame are given to the program to load.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QtDesktop& desktop_;
};

// A document window: reports its close requests, size and state changes and moves under its
// window number, and asks for a repaint whenever the program should draw it again.
class DocumentWindow : public QMdiSubWindow {
  public:
    DocumentWindow(QtDesktop& desktop, int number);
    int number() const { return number_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void post(EventKind kind);

    QtDesktop& desktop_;
    int number_;
    bool wasMinimized_ = false;
};

}  // namespace scriptal
