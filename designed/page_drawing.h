// SPDX-License-Identifier: GPL-3.0-or-later
// The page with what the analysis found drawn over it: the drawing a run recorded
// (page_recording.h) drawn again with QPainter over the analysed picture, each kind of line in
// a colour of its own, the text lines numbered, with a legend.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <vector>

#include "designed/page_recording.h"
#include "picture/raster.h"
#include "platform/message_catalogue.h"

namespace scriptal {

// What a drawing operation shows. The analysis draws the base line, the upper front and the
// underside trace in one colour: a pass draws its base line, then its upper front, as lines
// across the page, and the trace as points.
enum class DrawnFeature {
    InkBounds,
    BaseLine,
    UpperFront,
    UndersideTrace,
    MedianZoneAndSegments,  // the median zone's centre line and the segment marks
    WordEnd,
    Other,
};

// What each operation of the drawing shows, in its order.
std::vector<DrawnFeature> drawnFeatures(const PageDrawing& page);

// The colour each feature is drawn in: apart in hue and in lightness, and for the common
// colour blindnesses (the Okabe-Ito colours).
QColor featureColour(DrawnFeature feature);

// A legend entry: its colour (invalid for the line numbers, which are words) and its words.
struct PageLegendEntry {
    QColor colour;
    Bilingual words;  // UTF-8
};
// Every entry of the legend.
const std::vector<PageLegendEntry>& pageLegend();
// The entries of what the drawing holds: none over a page refused before its lines.
std::vector<PageLegendEntry> pageLegend(const PageDrawing& page);

// A base line's number, from the bottom as the analysis counts the passes, and where it
// starts, in picture pixels.
struct NumberedLine {
    int number = 0;
    double x = 0, y = 0;
};
std::vector<NumberedLine> numberedLines(const PageDrawing& page);

// The picture in black and white, white = paper.
QImage pictureImage(const Raster& picture);

// Draws the picture and the drawing over it scaled to fit `area`, at its top left, nothing
// outside the picture's frame; the line numbers in `numberPx` units of the painter. Returns
// the picture's frame.
QRectF drawPagePicture(QPainter& painter, const QRectF& area, const PageDrawing& page,
                       double numberPx);

// The height of `legend` across `width`, with a font of `fontPx` units of the painter that
// will draw on `device` (the screen's metrics when none).
double pageLegendHeight(const std::vector<PageLegendEntry>& legend, double width, bool french,
                        double fontPx, QPaintDevice* device = nullptr);
// Draws the legend at the top of `area`, two entries a row, their words wrapped in their column.
void drawPageLegend(QPainter& painter, const QRectF& area,
                    const std::vector<PageLegendEntry>& legend, bool french, double fontPx);

// The page picture at `scale` device pixels a picture pixel, without its legend; the line
// numbers `numberPx` pixels high.
QImage pagePictureImage(const PageDrawing& page, int scale = 2, double numberPx = 16);

}  // namespace scriptal
