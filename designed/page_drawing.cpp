// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/page_drawing.h"

#include <QFontMetricsF>
#include <QPen>

#include <algorithm>
#include <utility>

#include "designed/text_wrap.h"
#include "designed/wording.h"
#include "report/design_texts.h"

namespace scriptal {
namespace {

// The ink in mid grey, so that the drawing over it stays visible, also in grey print.
constexpr QRgb kInk = qRgb(110, 110, 110);
constexpr QRgb kPaper = qRgb(255, 255, 255);

// A colour of the analysis' own palette, for what the designed page gives no colour of its own.
QColor paletteColour(int index) {
    // The mask keeps the index within 0..15, so 17 reads entry 1 and a negative index cannot reach
    // before the table.
    const PaletteColour& c = kDrawingPalette[static_cast<size_t>(index & 15)];
    return QColor(c.r, c.g, c.b);
}

// QFont takes whole pixel sizes above zero, so px is rounded to the nearest and held at 1 or more:
// 10.6 gives 11, 0.3 gives 1.
QFont legendFont(double px) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(px + 0.5)));
    return font;
}

}  // namespace

// Tells each operation's feature from its colour and, for the page-line colour, from its kind and
// its place in the sequence. The result runs parallel to page.operations: callers read feature i
// as that of operation i.
std::vector<DrawnFeature> drawnFeatures(const PageDrawing& page) {
    std::vector<DrawnFeature> features;
    features.reserve(page.operations.size());
    int passLines = 0;  // page lines so far: a base line, then its upper front
    for (const DrawingOperation& op : page.operations) {
        DrawnFeature f = DrawnFeature::Other;
        switch (op.colour) {
            case kInkBoundsColour:
                f = DrawnFeature::InkBounds;
                break;
            case kPageLineColour:  // and the underside walk, drawn in points
                // The first such line meets a count of 0 and is a base line, the second meets 1
                // and is an upper front. Only lines advance the count, so trace points between
                // them do not shift the pairing; one unpaired line in this colour would swap the
                // two roles for all that follow.
                if (op.kind == DrawingOperation::Line)
                    f = passLines++ % 2 == 0 ? DrawnFeature::BaseLine : DrawnFeature::UpperFront;
                else
                    f = DrawnFeature::UndersideTrace;
                break;
            case kMedianZoneLineColour:  // and the segment marks
                f = DrawnFeature::MedianZoneAndSegments;
                break;
            case kWordEndMarkColour:
                f = DrawnFeature::WordEnd;
                break;
            default:
                break;
        }
        // Pushed for Other as well: skipping an operation would break the match of the indices.
        features.push_back(f);
    }
    return features;
}

// pageLegend(page) finds its entries by comparing these colours, so they must stay different from
// one feature to the next.
QColor featureColour(DrawnFeature feature) {
    switch (feature) {
        case DrawnFeature::InkBounds:
            return QColor(0x00, 0x9e, 0x73);  // bluish green
        case DrawnFeature::BaseLine:
            return QColor(0x00, 0x72, 0xb2);  // blue
        case DrawnFeature::UpperFront:
            return QColor(0xd5, 0x5e, 0x00);  // vermilion
        case DrawnFeature::UndersideTrace:
            return QColor(0xcc, 0x79, 0xa7);  // reddish purple
        case DrawnFeature::MedianZoneAndSegments:
            return QColor(0xb4, 0xb4, 0xb4);  // light grey
        case DrawnFeature::WordEnd:
            return QColor(0x56, 0xb4, 0xe9);  // sky blue
        case DrawnFeature::Other:
            break;
    }
    // Reached for Other; drawPagePicture gives such operations their palette colour and does not
    // ask for this black.
    return Qt::black;
}

const std::vector<PageLegendEntry>& pageLegend() {
    // Built at the first call and kept, so the reference stays valid. The line numbers must remain
    // the last entry, since pageLegend(page) takes them with back().
    static const std::vector<PageLegendEntry> legend = {
        {featureColour(DrawnFeature::BaseLine), kDesignTexts.baseLine},
        {featureColour(DrawnFeature::UpperFront), kDesignTexts.upperFront},
        {featureColour(DrawnFeature::UndersideTrace), kDesignTexts.undersideTrace},
        {featureColour(DrawnFeature::InkBounds), kDesignTexts.inkBounds},
        {featureColour(DrawnFeature::MedianZoneAndSegments), kDesignTexts.medianZone},
        {featureColour(DrawnFeature::WordEnd), kDesignTexts.wordEnds},
        {QColor(), kDesignTexts.lineNumbers},
    };
    return legend;
}

// Reduces the full legend to the features that occur at least once among the page's operations.
std::vector<PageLegendEntry> pageLegend(const PageDrawing& page) {
    const std::vector<DrawnFeature> features = drawnFeatures(page);
    const auto holds = [&](DrawnFeature f) {
        return std::find(features.begin(), features.end(), f) != features.end();
    };
    std::vector<PageLegendEntry> legend;
    // This list sets the order of the entries, whatever order the drawing has. An entry is taken
    // when its colour equals the feature's, which the invalid colour of the line numbers never
    // does.
    for (const DrawnFeature f :
         {DrawnFeature::BaseLine, DrawnFeature::UpperFront, DrawnFeature::UndersideTrace,
          DrawnFeature::InkBounds, DrawnFeature::MedianZoneAndSegments, DrawnFeature::WordEnd})
        if (holds(f))
            for (const PageLegendEntry& e : pageLegend())
                if (e.colour == featureColour(f)) legend.push_back(e);
    // Only base lines carry numbers, so the entry explaining them depends on there being one.
    if (holds(DrawnFeature::BaseLine)) legend.push_back(pageLegend().back());
    return legend;
}

std::vector<NumberedLine> numberedLines(const PageDrawing& page) {
    std::vector<NumberedLine> lines;
    const std::vector<DrawnFeature> features = drawnFeatures(page);
    for (size_t i = 0; i < features.size(); ++i) {
        if (features[i] != DrawnFeature::BaseLine) continue;
        const DrawingOperation& op = page.operations[i];
        // The number is the count of base lines already taken plus one, so other operations leave
        // no gaps. Half a pixel moves the point from the pixel's corner to its centre: x1 = 10
        // gives 10.5, as drawPagePicture draws the line.
        lines.push_back({static_cast<int>(lines.size()) + 1, op.x1 + 0.5, op.y1 + 0.5});
    }
    return lines;
}

QImage pictureImage(const Raster& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // Format_RGB32 holds one 32-bit value a pixel, the same layout as QRgb, so a row can be
        // written as an array. Another format would need another way of writing it.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) row[x] = picture.ink(x, y) ? kInk : kPaper;
    }
    return image;
}

// Paints in layers: the picture, the operations in picture pixels, the numbers in painter units,
// and the frame last, over the edges of the rest. An empty picture or area draws nothing and
// returns an empty rectangle.
QRectF drawPagePicture(QPainter& painter, const QRectF& area, const PageDrawing& page,
                       double numberPx) {
    const int w = page.picture.width(), h = page.picture.height();
    if (w <= 0 || h <= 0) return {};
    // The smaller ratio lets both sides fit: a page of 1000 x 2000 in an area of 500 x 800 gives
    // min(0.5, 0.4) = 0.4, so a frame of 400 x 800.
    const double scale = std::min(area.width() / w, area.height() / h);
    if (scale <= 0) return {};
    const QRectF frame(area.left(), area.top(), w * scale, h * scale);
    // This outer save holds the clip, which must last until the numbers are drawn; the inner one
    // below holds only what the operations need.
    painter.save();
    painter.setClipRect(frame);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(frame, pictureImage(page.picture));

    painter.save();
    painter.translate(frame.topLeft());
    // From here coordinates and pen widths are in picture pixels. At a scale of 0.25 the pen below
    // is 0.5 / 0.25 = 2 picture pixels, which comes out half a painter unit wide.
    painter.scale(scale, scale);
    // A pixel-wide pen, at least a third of a point wide when the page is drawn small; the
    // lines of the passes twice as wide, so that they stand out from the segment marks.
    const double penWidth = std::max(1.0, 0.5 / scale);
    const std::vector<DrawnFeature> features = drawnFeatures(page);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (size_t i = 0; i < page.operations.size(); ++i) {
        const DrawingOperation& op = page.operations[i];
        const DrawnFeature feature = features[i];
        const QColor colour =
            feature == DrawnFeature::Other ? paletteColour(op.colour) : featureColour(feature);
        const bool passLine =
            feature == DrawnFeature::BaseLine || feature == DrawnFeature::UpperFront;
        switch (op.kind) {
            case DrawingOperation::Point:
                // A point fills its whole pixel from the corner, so it takes no half-pixel shift,
                // unlike the ends of lines and the corners of rectangles.
                painter.fillRect(QRectF(op.x1, op.y1, 1, 1), colour);
                break;
            case DrawingOperation::Line:
                painter.setPen(
                    QPen(colour, passLine ? 2 * penWidth : penWidth, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(QPointF(op.x1 + 0.5, op.y1 + 0.5),
                                 QPointF(op.x2 + 0.5, op.y2 + 0.5));
                break;
            case DrawingOperation::Rectangle:
                painter.setPen(QPen(colour, penWidth));
                // Without this a brush already set on the painter would fill the rectangle and
                // hide the ink.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(
                    QRectF(QPointF(op.x1 + 0.5, op.y1 + 0.5), QPointF(op.x2 + 0.5, op.y2 + 0.5)));
                break;
        }
    }
    // Drops the scaling, so that the numbers keep the size numberPx asks for at any page scale;
    // the clip stays.
    painter.restore();

    // Each base line's number at its left end, in the margin where there is room, otherwise
    // over the page's left edge on a white ground.
    const QFont numberFont = legendFont(numberPx);
    painter.setFont(numberFont);
    // Measured for the painter's own device, whose resolution can differ from the screen's.
    const QFontMetricsF metrics(numberFont, painter.device());
    for (const NumberedLine& line : numberedLines(page)) {
        const QString words = QString::number(line.number);
        const double width = metrics.horizontalAdvance(words) + numberPx * 0.3;
        // The same mapping as the translate and scale above, done by hand now that they are
        // undone.
        const double startX = frame.left() + line.x * scale;
        const double baseY = frame.top() + line.y * scale;
        // With numberPx 16, a width of 14 and a line starting 100 units in, the box starts at 100
        // - 14 - 3.2 = 82.8. A line starting 10 units in would put it outside the frame, where the
        // clip cuts it, so it is held 1 unit inside.
        const double x = std::max(frame.left() + 1, startX - width - numberPx * 0.2);
        // The top lies one ascent above the line, so the digits stand on the base line itself.
        const QRectF box(x, baseY - metrics.ascent(), width, metrics.height());
        // True only where the limit above pushed the box over the line's start: 1 + 14 > 10 in the
        // second case.
        if (x + width > startX) painter.fillRect(box, QColor(255, 255, 255, 220));
        painter.setPen(featureColour(DrawnFeature::BaseLine));
        painter.drawText(box, Qt::AlignCenter, words);
    }
    painter.restore();

    // The frame, inside the picture's area.
    painter.save();
    const double framePen = std::max(1.0, numberPx / 14);
    painter.setPen(QPen(QColor(150, 150, 150), framePen));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on the outline it draws, so the rectangle shrinks by half the pen on each
    // side to keep the whole stroke inside.
    painter.drawRect(frame.adjusted(framePen / 2, framePen / 2, -framePen / 2, -framePen / 2));
    painter.restore();
    return frame;
}

namespace {

// The legend's layout: two entries a row, each its sample then its words, wrapped in their
// column; a row as high as its taller entry.
struct LegendLayout {
    // wordsLeft counts from the left edge of the entry's own column, not of the legend.
    double column = 0, wordsLeft = 0, wordsWidth = 0;
    std::vector<double> rowHeights;
};

// Shared by pageLegendHeight and drawPageLegend, so the space reserved and the rows drawn agree as
// long as both pass the same width, font size and kind of device.
LegendLayout legendLayout(const std::vector<PageLegendEntry>& legend, double width, bool french,
                          double fontPx, QPaintDevice* device) {
    LegendLayout layout;
    layout.column = width / 2;
    layout.wordsLeft = fontPx * 2.6;
    // With a width of 400 and a font of 10, a column is 200: the sample takes 0 to 20, the words
    // 26 to 198, and 2 units stay free before the next column.
    layout.wordsWidth = layout.column - fontPx * 2.8;
    const QFont font = legendFont(fontPx);
    for (size_t i = 0; i < legend.size(); ++i) {
        QTextLayout words(designedText(legend[i].words, french), font, device);
        // At least the sample's height; the 0.4 is the space above and below the words, which
        // drawPageLegend starts 0.2 down. With a font of 10, words 24 high need 28.
        const double h =
            std::max(fontPx * 1.6, layOutWrapped(words, layout.wordsWidth) + fontPx * 0.4);
        // An even entry opens a row and an odd one can only raise it, so seven entries give four
        // rows.
        if (i % 2 == 0)
            layout.rowHeights.push_back(h);
        else
            layout.rowHeights.back() = std::max(layout.rowHeights.back(), h);
    }
    return layout;
}

}  // namespace

double pageLegendHeight(const std::vector<PageLegendEntry>& legend, double width, bool french,
                        double fontPx, QPaintDevice* device) {
    if (legend.empty()) return 0;
    // The gap above the first row, the same 0.6 that drawPageLegend starts with; change both
    // together.
    double height = fontPx * 0.6;
    for (const double h : legendLayout(legend, width, french, fontPx, device).rowHeights)
        height += h;
    return height;
}

void drawPageLegend(QPainter& painter, const QRectF& area,
                    const std::vector<PageLegendEntry>& legend, bool french, double fontPx) {
    const LegendLayout layout =
        legendLayout(legend, area.width(), french, fontPx, painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = legendFont(fontPx);
    painter.setFont(font);
    double y = area.top() + fontPx * 0.6;
    for (size_t i = 0; i < legend.size(); ++i) {
        const PageLegendEntry& e = legend[i];
        const double x = area.left() + static_cast<double>(i % 2) * layout.column;
        // The sample beside the first line of the words.
        const QRectF sample(x, y, fontPx * 2, fontPx * 1.6);
        // An invalid colour marks the line-number entry, whose sample is two digits in the base
        // lines' colour in place of a stroke.
        if (e.colour.isValid()) {
            painter.setPen(QPen(e.colour, fontPx * 0.3, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(sample.left(), sample.center().y()),
                             QPointF(sample.right(), sample.center().y()));
        } else {
            painter.setPen(featureColour(DrawnFeature::BaseLine));
            painter.drawText(sample, Qt::AlignCenter, QStringLiteral("1 2"));
        }
        painter.setPen(Qt::black);
        drawWrapped(painter, QPointF(x + layout.wordsLeft, y + fontPx * 0.2), layout.wordsWidth,
                    font, designedText(e.words, french));
        // Moves down after the right-hand entry, or after a last one alone in its row; i / 2 is
        // the row, so entries 4 and 5 share row 2.
        if (i % 2 == 1 || i + 1 == legend.size()) y += layout.rowHeights[i / 2];
    }
    painter.restore();
}

QImage pagePictureImage(const PageDrawing& page, int scale, double numberPx) {
    // At least one pixel each way, because QPainter cannot paint on a null image: an empty picture
    // gives a single white pixel.
    const int width = std::max(page.picture.width() * scale, 1);
    const int height = std::max(page.picture.height() * scale, 1);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPagePicture(painter, QRectF(0, 0, width, height), page, numberPx);
    // Ends the painting before the image is handed out, while the painter still exists.
    painter.end();
    return image;
}

}  // namespace scriptal
