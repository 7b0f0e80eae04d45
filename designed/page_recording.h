// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing a run reports through its feedback, recorded for the designed reports
// (page_drawing.h draws it); no Qt, so that a run that makes no designed report needs none.
#pragma once

#include <utility>
#include <vector>

#include "analysis/analysis_feedback.h"
#include "picture/raster.h"

namespace scriptal {

// One drawing operation over the picture, in picture pixels from the top-left corner (0-based).
struct DrawingOperation {
    enum Kind { Point, Line, Rectangle } kind = Point;
    int colour = 0;  // index into kDrawingPalette
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The picture as the run left it (after the reduction, the binarization and any cleaning) and
// the drawing over it since the last repaint.
struct PageDrawing {
    Raster picture;
    std::vector<DrawingOperation> operations;
};

// Keeps what a run draws over the picture, as the image window would show it at the end of
// the run: a repaint wipes the drawing (the scan's red points), the cleaning replaces the
// picture. Never asks to stop.
class RecordingFeedback final : public AnalysisFeedback {
  public:
    explicit RecordingFeedback(const Raster& picture) { drawing_.picture = picture; }

    void showPicture() override {}
    void repaintPicture() override { drawing_.operations.clear(); }
    void progress(AnalysisStage) override {}
    void progressOff() override {}
    bool stopRequested() override { return false; }
    void drawOnPicture() override {}
    void selectColour(int index) override { colour_ = index; }
    void point(int x, int y) override { add(DrawingOperation::Point, x, y, x, y); }
    void line(int x1, int y1, int x2, int y2) override {
        add(DrawingOperation::Line, x1, y1, x2, y2);
    }
    void rectangle(int x1, int y1, int x2, int y2) override {
        add(DrawingOperation::Rectangle, x1, y1, x2, y2);
    }
    void pageCleaned(const Raster& picture) override { drawing_.picture = picture; }

    const PageDrawing& drawing() const { return drawing_; }
    PageDrawing take() { return std::move(drawing_); }

  private:
    void add(DrawingOperation::Kind kind, int x1, int y1, int x2, int y2) {
        drawing_.operations.push_back({kind, colour_, x1, y1, x2, y2});
    }
    PageDrawing drawing_;
    int colour_ = 0;
};

}  // namespace scriptal
