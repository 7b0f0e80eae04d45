// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt windows behind the window numbers: the frame, the document windows, the picture view
// of image and splash windows, the report font.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QWidget>
#include <functional>

#include "platform/desktop.h"

class QFont;
class QSvgRenderer;

namespace scriptal {

class QtDesktop;

inline constexpr int kFrameNumber = 1;

// The picture of a raster, one bit per pixel: 0 bits (ink) black, 1 bits (paper) white.
QImage rasterImage(const Raster& raster);

// The report font: fixed pitch, 16 px high and 8 px wide where DejaVu Sans Mono is installed,
// else the system's fixed font at the size nearest to 16 px high.
QFont reportFont();

// Shows a picture unscaled from its top-left corner, with the feedback drawn over it in an
// overlay that showPicture() wipes when asked to.
class PictureView : public QWidget {
  public:
    explicit PictureView(bool bordered = false, QWidget* parent = nullptr);
    // The zoom, percent: Ctrl+wheel and Ctrl+plus or minus step it from 25 to 800, Ctrl+0
    // brings it back to 100; `zoomed` is told of each change.
    int zoomPercent() const { return zoom_; }
    void setZoomPercent(int percent);
    std::function<void(int)> zoomed;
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

  private:
    void ensureOverlay();
    void stepZoom(int steps);
    void updatePicturePart(const QRect& part);
    int zoom_ = 100;

    QImage picture_;
    QImage overlay_;
    bool bordered_;
};

// The report window's chart: an SVG document drawn as large as the view allows, keeping its
// proportions, centred.
class ChartView : public QWidget {
  public:
    explicit ChartView(QWidget* parent = nullptr);
    void setSvg(const QByteArray& svg);
    bool hasChart() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QSvgRenderer* renderer_;
};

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
