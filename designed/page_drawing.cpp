// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/page_drawing.h"

#include <QPen>

#include <array>
#include <utility>

#include "report/design_texts.h"

namespace scriptal {
namespace {

// The ink in dark grey, so that the drawing over it stays visible, also in grey print.
constexpr QRgb kInk = qRgb(80, 80, 80);
constexpr QRgb kPaper = qRgb(255, 255, 255);

QColor paletteColour(int index) {
    // The mask keeps the index within 0 to 15 whatever the recorded operation holds: 17 reads
    // entry 1, and -1 reads entry 15.
    const PaletteColour& c = kDrawingPalette[static_cast<size_t>(index & 15)];
    return QColor(c.r, c.g, c.b);
}

// The legend's entries: a colour of the drawing and what it shows.
struct LegendEntry {
    int colour;
    const Bilingual* first;
    const Bilingual* second;  // or nullptr
};

const std::array<LegendEntry, 4> kLegend = {{
    {10, &kDesignTexts.inkBounds, nullptr},
    {9, &kDesignTexts.baseLines, nullptr},
    {7, &kDesignTexts.medianZone, &kDesignTexts.segmentMarks},
    {12, &kDesignTexts.wordEnds, nullptr},
}};

QString text(const Bilingual& b, bool french) {
    return QString::fromUtf8(french ? b.fr : b.en);
}

double legendFontPx(double width) {
    // Narrow areas stop at 7 units so that the words stay legible: a width of 750 gives 10, and
    // below 525 the floor applies.
    return std::max(7.0, width / 75);
}

}  // namespace

QImage pictureImage(const Raster& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // RGB32 stores each pixel as one QRgb, so a row can be filled directly; its start is asked
        // for on every row because the image decides the row spacing.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) row[x] = picture.ink(x, y) ? kInk : kPaper;
    }
    return image;
}

double pageLegendHeight(double width) {
    // Two rows of 1.6 font heights and one more for the gaps. The row count and spacing must agree
    // with the legend loop in drawPagePicture, which uses 3.8 of these 4.2 font heights.
    return legendFontPx(width) * 1.6 * 2 + legendFontPx(width);
}

void drawPagePicture(QPainter& painter, const QRectF& area, const PageDrawing& page, bool french) {
    const int w = page.picture.width(), h = page.picture.height();
    if (w <= 0 || h <= 0) return;
    const double legend = pageLegendHeight(area.width());
    // The tighter direction decides: a 1200 x 1500 picture in a 600 x 800 area leaves 766.4 above
    // the legend, so the width's 0.5 wins over the height's 0.51.
    const double scale = std::min(area.width() / w, (area.height() - legend) / h);
    // An area no taller than its legend leaves no room for the picture, and then the legend is not
    // drawn either.
    if (scale <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF pictureArea(area.left(), area.top(), w * scale, h * scale);
    painter.drawImage(pictureArea, pictureImage(page.picture));
    // Width 0 makes a cosmetic pen, one device pixel wide at any scale.
    painter.setPen(QPen(QColor(160, 160, 160), 0));
    painter.drawRect(pictureArea);

    // From here to the restore, coordinates are picture pixels, as the operations were recorded.
    painter.translate(area.left(), area.top());
    painter.scale(scale, scale);
    // A pixel-wide pen, at least a third of a point wide when the page is drawn small.
    const double penWidth = std::max(1.0, 0.5 / scale);
    for (const DrawingOperation& op : page.operations) {
        const QColor colour = paletteColour(op.colour);
        switch (op.kind) {
            case DrawingOperation::Point:
                painter.fillRect(QRectF(op.x1, op.y1, 1, 1), colour);
                break;
            case DrawingOperation::Line:
                painter.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::SquareCap));
                // The half pixel aims at pixel centres; with the square caps, a one-pixel pen from
                // 3 to 7 covers both end pixels, 3.0 to 8.0.
                painter.drawLine(QPointF(op.x1 + 0.5, op.y1 + 0.5),
                                 QPointF(op.x2 + 0.5, op.y2 + 0.5));
                break;
            case DrawingOperation::Rectangle:
                painter.setPen(QPen(colour, penWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(
                    QRectF(QPointF(op.x1 + 0.5, op.y1 + 0.5), QPointF(op.x2 + 0.5, op.y2 + 0.5)));
                break;
        }
    }
    painter.restore();

    // The legend: two entries a row, each a short stroke of its colour and its words.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font(QStringLiteral("DejaVu Sans"));
    const double fontPx = legendFontPx(area.width());
    // Qt takes whole pixels, so 7.9 becomes 7; the floor in legendFontPx keeps this above zero.
    font.setPixelSize(static_cast<int>(fontPx));
    painter.setFont(font);
    const double top = pictureArea.bottom() + fontPx * 0.6;
    const double rowHeight = fontPx * 1.6;
    const double column = area.width() / 2;
    for (size_t i = 0; i < kLegend.size(); ++i) {
        const LegendEntry& e = kLegend[i];
        // Entries fill row by row: entry 3 lands in the right column of the second row.
        const double x = area.left() + static_cast<double>(i % 2) * column;
        const double y = top + static_cast<double>(i / 2) * rowHeight;
        painter.setPen(QPen(paletteColour(e.colour), fontPx * 0.35, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(x, y + rowHeight / 2), QPointF(x + fontPx * 2, y + rowHeight / 2));
        QString words = text(*e.first, french);
        if (e.second) words += ", " + text(*e.second, french);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + fontPx * 2.6, y, column - fontPx * 2.8, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, words);
    }
    painter.restore();
}

QImage pagePictureImage(const PageDrawing& page, bool french, int scale) {
    const int width = page.picture.width() * scale;
    // The added 1 outweighs the truncation, so the legend always fits and the width alone sets the
    // scale, exactly `scale`.
    const int height =
        page.picture.height() * scale + static_cast<int>(pageLegendHeight(width) + 1);
    // An empty picture still needs an image that can be painted on; it stays white.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPagePicture(painter, QRectF(0, 0, width, height), page, french);
    painter.end();
    return image;
}

}  // namespace scriptal
