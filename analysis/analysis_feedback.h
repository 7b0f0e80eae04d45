// SPDX-License-Identifier: GPL-3.0-or-later
// What an analysis run shows while it works, and how it learns that the user wants it to
// stop. Coordinates are picture pixels, 0-based from the top-left corner.
#pragma once

#include <array>
#include <cstdint>

#include "picture/raster.h"

namespace scriptal {

// The 16-colour palette of the drawing over a picture, by index: what selectColour means.
struct PaletteColour {
    uint8_t r = 0, g = 0, b = 0;
};
constexpr std::array<PaletteColour, 16> kDrawingPalette = {{{0, 0, 0},
                                                            {128, 0, 0},
                                                            {0, 128, 0},
                                                            {128, 128, 0},
                                                            {0, 0, 128},
                                                            {128, 0, 128},
                                                            {0, 128, 128},
                                                            {192, 192, 192},
                                                            {128, 128, 128},
                                                            {255, 0, 0},
                                                            {0, 255, 0},
                                                            {255, 255, 0},
                                                            {0, 0, 255},
                                                            {255, 0, 255},
                                                            {0, 255, 255},
                                                            {255, 255, 255}}};

// The palette colours the analysis selects, named for what each draws. Some share a colour.
enum DrawingColour : int {
    kRestingColour = 0,         // black: selected again after each drawing
    kMedianZoneLineColour = 7,  // light grey: the median-zone centre line of a text line
    kSegmentMarkColour = 7,     // light grey: the mark after a segment inside a word
    kScannedInkColour = 9,      // red: each ink pixel the scan keeps
    kPageLineColour = 9,        // red: the base line and the upper front of a text line
    kUndersideWalkColour = 9,   // red: the walk along the underside of the strokes
    kInkBoundsColour = 10,      // green: the box around the page's ink
    kWordEndMarkColour = 12,    // blue: the mark after the last segment of a word
    kErasedSpeckColour = 15,    // white: an isolated pixel the cleaning erases
};

// The notice shown during each stage of a run.
enum class AnalysisStage { Scanning, ScanningAndCleaning, Analysing };

class AnalysisFeedback {
  public:
    virtual ~AnalysisFeedback() = default;

    // The picture comes to the front and is shown afresh (before the scan).
    virtual void showPicture() = 0;
    // The picture is shown afresh, wiping the drawing done over it.
    virtual void repaintPicture() = 0;
    virtual void progress(AnalysisStage stage) = 0;
    virtual void progressOff() = 0;
    // Asked before every pixel of the scan: true when the user confirms a stop. The progress
    // notice is off when it answers true.
    virtual bool stopRequested() = 0;

    // The drawing that follows goes over the picture.
    virtual void drawOnPicture() = 0;
    // Colour 0..15 of kDrawingPalette (the analysis selects a DrawingColour).
    virtual void selectColour(int index) = 0;
    virtual void point(int x, int y) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;  // outline
    // The cleaning changed the picture: it is shown as it now is.
    virtual void pageCleaned(const Raster& picture) = 0;

    // True when the scan must ask before every pixel and paint each one. A feedback that
    // draws nothing during the scan and may stop it only between rows answers false: the scan
    // then reads a word at a time and asks once before each row, with the same results.
    virtual bool followsEachPixel() const { return true; }
    // False when point draws nothing: a walk then leaves out its call at every step.
    virtual bool drawsPoints() const { return true; }
};

// Nothing to draw, never stop: the batch tool's feedback. Given another feedback, it stops when
// that one asks to: a run beside the user's, which shows nothing of its own.
class NullFeedback : public AnalysisFeedback {
  public:
    NullFeedback() = default;
    explicit NullFeedback(AnalysisFeedback& stopsWith) : stopsWith_(&stopsWith) {}
    void showPicture() override {}
    void repaintPicture() override {}
    void progress(AnalysisStage) override {}
    void progressOff() override {}
    bool stopRequested() override { return stopsWith_ && stopsWith_->stopRequested(); }
    void drawOnPicture() override {}
    void selectColour(int) override {}
    void point(int, int) override {}
    void line(int, int, int, int) override {}
    void rectangle(int, int, int, int) override {}
    void pageCleaned(const Raster&) override {}
    bool followsEachPixel() const override { return false; }
    bool drawsPoints() const override { return false; }

  private:
    AnalysisFeedback* stopsWith_ = nullptr;
};

}  // namespace scriptal
