// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/chart.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QSvgGenerator>

#include <algorithm>

#include "designed/text_wrap.h"
#include "designed/wording.h"
#include "report/design_texts.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

// The designed layout, in px of 1/96 inch. The classes are drawn with words of 17 px at
// least: over the 482 pt of an A4 page between its margins, 1000 px give 8.2 pt.
constexpr double kWidth = 1000;
// Used for the figures, notes and legend of the classes; the marks' panels have smaller words of
// their own.
constexpr double kSmallestWordPx = 17;
constexpr double kTitleHeight = 40;
constexpr double kHeaderHeight = 24;  // the "n" over the measurements' column
constexpr double kRowHeight = 34;
constexpr double kBarHeight = 26;
constexpr double kLabelWidth = 300;
constexpr double kBarLeft = 310;
constexpr double kBarWidth = 590;
// The columns of a row: the name from 0 to 300, the bar from 310 to 900, the count from 910 to
// 1000.
constexpr double kCountLeft = 910;  // the measurements, right-aligned to the chart's edge
constexpr double kLegendRow = 26;
// A gap of 12 px, then one row of swatches and three of notes: 116 px. A note added in drawClasses
// needs a row more here.
constexpr double kLegendHeight = 12 + 4 * kLegendRow;
// Must equal what drawClasses fills, since chartSize and the place of the marks below both rest on
// it.
constexpr double kClassesRowsHeight = kHeaderHeight + kVariables * kRowHeight + kLegendHeight;
constexpr double kCaptionPx = 24;
constexpr double kCaptionGap = 12;  // px between the caption and the chart's title

constexpr double kPanelGap = 20;
// Two panels side by side: (1000 - 20) / 2 = 490 px each.
constexpr double kPanelWidth = (kWidth - kPanelGap) / 2;
constexpr double kPanelHeading = 28;
constexpr int kPanelRows = 5 * kClasses;  // a profile has at most five variables
constexpr double kTraitRow = 20;
// With seven classes this is 28 + 35 * 20 + 24 = 752 px; the last 24 take the scale's figures,
// which end 16 px below the rows.
constexpr double kPanelHeight = kPanelHeading + kPanelRows * kTraitRow + 24;
// Two rows of panels, for four profiles.
constexpr double kMarksRowsHeight = 2 * kPanelHeight;
constexpr double kPartGap = 24;

// The classes' colours: one hue each and a lightness falling steadily from class 7 to class
// 1, so that the classes stay apart in grey print (the viridis scale).
const std::array<QColor, kClasses + 1> kClassColours = {QColor(),
                                                        QColor(0x44, 0x01, 0x54),
                                                        QColor(0x44, 0x39, 0x83),
                                                        QColor(0x31, 0x68, 0x8e),
                                                        QColor(0x21, 0x91, 0x8c),
                                                        QColor(0x35, 0xb7, 0x79),
                                                        QColor(0x90, 0xd7, 0x43),
                                                        QColor(0xfd, 0xe7, 0x25)};
// Words on classes 1 to 3 are white, on 4 to 7 black.
QColor wordsOn(int c) {
    return c <= 3 ? Qt::white : Qt::black;
}

// Each profile's bars: a hue of its own, mid-dark so that black words beside them read.
const std::array<QColor, 4> kProfileColours = {QColor(0x3b, 0x6e, 0xa8), QColor(0xb5, 0x4a, 0x3c),
                                               QColor(0x4e, 0x8a, 0x3e), QColor(0x7a, 0x52, 0x9c)};

// Sized in pixels, not points, so that the words keep their proportion to the layout whatever the
// device's resolution. The fraction is cut: 11.5 gives 11.
QFont chartFont(double px, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(px));
    font.setBold(bold);
    return font;
}

// Shortens the words with an ellipsis to the width of their box, so a long name cannot run into
// the bar beside it. The painter's font is what gets measured, so it must be set before the call.
void drawLabel(QPainter& p, const QRectF& box, const QString& words, int flags) {
    const QFontMetricsF metrics(p.font());
    p.drawText(box, flags, metrics.elidedText(words, Qt::ElideRight, box.width()));
}

void drawTitle(QPainter& p, const QString& words) {
    p.setPen(Qt::black);
    p.setFont(chartFont(20, true));
    drawLabel(p, QRectF(0, 0, kWidth, kTitleHeight - 8), words, Qt::AlignLeft | Qt::AlignVCenter);
}

// Draws from the painter's origin down, in layout pixels; drawChart has already moved the origin
// below the caption and title. Variables and classes count from 1, as in the data.
void drawClasses(QPainter& painter, const ChartData& data, bool french) {
    painter.setPen(QColor(60, 60, 60));
    painter.setFont(chartFont(kSmallestWordPx, true));
    painter.drawText(QRectF(kCountLeft, 0, kWidth - kCountLeft, kHeaderHeight),
                     Qt::AlignRight | Qt::AlignVCenter,
                     designedText(kDesignTexts.measurementsColumn, french));
    for (int var = 1; var <= kVariables; ++var) {
        const double top = kHeaderHeight + (var - 1) * kRowHeight;
        // Centres the bar in its row: (34 - 26) / 2 leaves 4 px above and below, which the
        // dominant class's frame uses.
        const double barTop = top + (kRowHeight - kBarHeight) / 2;
        painter.setPen(Qt::black);
        painter.setFont(chartFont(18));
        const QString name =
            QString::number(var) + "  " +
            QString::fromUtf8(french ? variableName(var).words.fr : variableName(var).words.en);
        drawLabel(painter, QRectF(0, top, kLabelWidth, kRowHeight), name,
                  Qt::AlignLeft | Qt::AlignVCenter);
        const QRectF whole(kBarLeft, barTop, kBarWidth, kBarHeight);
        painter.setPen(QColor(60, 60, 60));
        painter.setFont(chartFont(kSmallestWordPx));
        painter.drawText(QRectF(kCountLeft, top, kWidth - kCountLeft, kRowHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(data.measurements[var]));
        // An unmeasured variable has no shares to show: a dashed box with a note stands in for the
        // bar, beside the count 0 already drawn.
        if (data.measurements[var] == 0) {
            painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(whole);
            painter.setPen(QColor(90, 90, 90));
            painter.setFont(chartFont(kSmallestWordPx));
            painter.drawText(whole, Qt::AlignCenter,
                             designedText(kDesignTexts.notMeasured, french));
            continue;
        }
        painter.setPen(QPen(QColor(170, 170, 170), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(whole);
        // Is 0 when no share is above zero; no class then matches it and no frame is drawn.
        const int dominant = dominantClass(data, var);
        double x = kBarLeft;
        QRectF dominantBox;
        for (int c = 1; c <= kClasses; ++c) {
            // A share of 25 takes 147.5 px of the 590. The parts follow one another from the left,
            // so shares adding up to less than 100 leave the end of the bar empty.
            const double sharePx = kBarWidth * data.shares[var][c] / 100.0;
            if (sharePx <= 0) continue;
            const QRectF box(x, barTop, sharePx, kBarHeight);
            painter.fillRect(box, kClassColours[c]);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawLine(box.topRight(), box.bottomRight());
            // A share's figure where it fits inside its part of the bar.
            const QFont figure = chartFont(kSmallestWordPx, c == dominant);
            const QString share = QString::number(data.shares[var][c]);
            // Measured in the font it will be drawn in, as bold is wider, with 6 px to spare. A
            // share of 1 has 5.9 px and so never shows its figure.
            if (QFontMetricsF(figure).horizontalAdvance(share) + 6 <= sharePx) {
                painter.setPen(wordsOn(c));
                painter.setFont(figure);
                painter.drawText(box, Qt::AlignCenter, share);
            }
            // Kept for after the loop: a frame drawn now would be partly covered by the next
            // class's part.
            if (c == dominant) dominantBox = box;
            x += sharePx;
        }
        if (!dominantBox.isNull()) {
            painter.setPen(QPen(Qt::black, 3));
            painter.setBrush(Qt::NoBrush);
            // The pen is 3 px wide and centred on the rectangle's edge. Moving the sides in by 1.5
            // keeps the frame within its own part; moving top and bottom out by 2.5 leaves 1 px
            // clear of the bar and ends exactly at the row's edges.
            painter.drawRect(dominantBox.adjusted(1.5, -2.5, -1.5, 2.5));
        }
    }
    // The legend: the seven classes, then how to read the frame, the scale and the column n.
    const double top = kHeaderHeight + kVariables * kRowHeight + 12;
    // About 143 px for a class, of which the swatch takes 30 and the label begins at 36.
    const double step = kWidth / kClasses;
    for (int c = 1; c <= kClasses; ++c) {
        const double x = (c - 1) * step;
        const QRectF swatch(x, top, 30, kLegendRow - 4);
        painter.fillRect(swatch, kClassColours[c]);
        painter.setPen(wordsOn(c));
        painter.setFont(chartFont(kSmallestWordPx, true));
        painter.drawText(swatch, Qt::AlignCenter, QString::number(c));
        painter.setPen(Qt::black);
        painter.setFont(chartFont(kSmallestWordPx));
        drawLabel(painter, QRectF(x + 36, top - 2, step - 38, kLegendRow),
                  designedText(kDesignTexts.classLabel, french).arg(c),
                  Qt::AlignLeft | Qt::AlignVCenter);
    }
    painter.setFont(chartFont(kSmallestWordPx));
    painter.setPen(Qt::black);
    const Bilingual* notes[] = {&kDesignTexts.dominantClass, &kDesignTexts.classScale,
                                &kDesignTexts.measurementsNote};
    for (int i = 0; i < 3; ++i)
        drawLabel(painter, QRectF(0, top + (i + 1) * kLegendRow, kWidth, kLegendRow),
                  designedText(*notes[i], french), Qt::AlignLeft | Qt::AlignVCenter);
}

// Draws a panel for each profile from the painter's origin, two to a row. The words were put into
// their language by chartData, so no language is passed.
void drawMarks(QPainter& painter, const ChartData& data) {
    // The bar ends at 436 of the panel's 490 px; after a full bar the figure's box still fits,
    // from 440 to 480.
    constexpr double labelWidth = 250, barLeft = 256, barWidth = 180;
    for (size_t i = 0; i < data.profiles.size(); ++i) {
        const ChartProfile& profile = data.profiles[i];
        // The second profile starts at 510 px, the third at the left again and one panel lower. An
        // empty profile keeps its place and its scale.
        const double left = static_cast<double>(i % 2) * (kPanelWidth + kPanelGap);
        const double top = static_cast<double>(i / 2) * kPanelHeight;
        painter.setPen(Qt::black);
        painter.setFont(chartFont(15, true));
        drawLabel(painter, QRectF(left, top, kPanelWidth, kPanelHeading - 4),
                  QString::fromStdString(profile.heading), Qt::AlignLeft | Qt::AlignVCenter);
        const double rowsTop = top + kPanelHeading;
        const double rowsHeight = kPanelRows * kTraitRow;
        // The scale: 0, 50 and 100.
        painter.setFont(chartFont(11));
        for (int mark : {0, 50, 100}) {
            const double x = left + barLeft + barWidth * mark / 100.0;
            painter.setPen(
                QPen(QColor(200, 200, 200), 1, mark == 50 ? Qt::DashLine : Qt::SolidLine));
            painter.drawLine(QPointF(x, rowsTop), QPointF(x, rowsTop + rowsHeight));
            painter.setPen(QColor(90, 90, 90));
            painter.drawText(QRectF(x - 20, rowsTop + rowsHeight + 2, 40, 14), Qt::AlignCenter,
                             QString::number(mark));
        }
        // Traits beyond the panel's rows are left out, or they would run over the scale's figures
        // and the panel below.
        for (size_t row = 0; row < profile.traits.size() && row < kPanelRows; ++row) {
            const ChartTrait& trait = profile.traits[row];
            const double y = rowsTop + static_cast<double>(row) * kTraitRow;
            // A thin rule between the variables: seven traits each.
            if (row > 0 && row % kClasses == 0) {
                painter.setPen(QPen(QColor(120, 120, 120), 1));
                painter.drawLine(QPointF(left, y), QPointF(left + kPanelWidth, y));
            }
            painter.setPen(Qt::black);
            painter.setFont(chartFont(11.5));
            drawLabel(painter, QRectF(left, y, labelWidth, kTraitRow),
                      QString::fromStdString(trait.text), Qt::AlignLeft | Qt::AlignVCenter);
            // A mark of 50 gives 90 px. The clamp keeps the bar inside the scale, while the figure
            // beside it shows the mark as given.
            const double markPx = barWidth * std::clamp(trait.mark, 0, 100) / 100.0;
            painter.fillRect(QRectF(left + barLeft, y + 4, markPx, kTraitRow - 8),
                             kProfileColours[i]);
            painter.setPen(Qt::black);
            // Marks of 50 and above, from the dashed middle line on, are printed bold.
            painter.setFont(chartFont(11, trait.mark >= 50));
            painter.drawText(QRectF(left + barLeft + markPx + 4, y, 40, kTraitRow),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::number(trait.mark));
        }
    }
}

}  // namespace

// Gathers what the drawing needs, so that it no longer depends on the run or the report. The
// headings and traits are fixed in one language here: give drawChart the same `french`, or the
// chart mixes two.
ChartData chartData(const AnalysisResult& run, const ReportModel& report, bool french) {
    ChartData data;
    for (int var = 1; var <= kVariables; ++var) {
        data.measurements[var] = run.variables.table.measurementCount[var];
        for (int c = 1; c <= kClasses; ++c)
            data.shares[var][c] = run.variables.table.byClass[var][c];
    }
    size_t profile = 0;
    for (const ReportPart& part : report.parts) {
        // The general and potentiality parts are no profiles. The limit of four keeps the index
        // within the panels and colours there are; with fewer profiles the remaining ones stay
        // empty.
        if (part.key == kGeneralKey || part.key == kPotentialityKey || profile >= 4) continue;
        data.profiles[profile].heading =
            designedWording(part.heading(french), french).toStdString();
        // Items without a mark have no bar to draw and are passed over.
        for (const ReportItem& item : part.items)
            if (item.mark)
                data.profiles[profile].traits.push_back(
                    {designedWording(item.text(french), french).toStdString(), *item.mark});
        ++profile;
    }
    return data;
}

QColor classColour(int variableClass) {
    // Out of range, the nearest class is taken: 0 gives the colour of class 1 and 9 that of class
    // 7, never the invalid colour at index 0.
    return kClassColours[static_cast<size_t>(std::clamp(variableClass, 1, kClasses))];
}

QColor wordsOnClass(int variableClass) {
    // Needs no clamp to agree with classColour: below 1 it gives white, as for class 1, and above
    // 7 black, as for class 7.
    return wordsOn(variableClass);
}

// Returns 0 when the variable has no share above zero. Of equal shares the lower class wins,
// because a later one must be strictly greater: 40 in both 2 and 5 gives 2.
int dominantClass(const ChartData& data, int variable) {
    int best = 0;
    for (int c = 1; c <= kClasses; ++c)
        if (data.shares[variable][c] > 0 &&
            (best == 0 || data.shares[variable][c] > data.shares[variable][best]))
            best = c;
    return best;
}

namespace {

// The height of the part's own drawing, below its title.
double partHeight(ChartPart part) {
    switch (part) {
        case ChartPart::Classes:
            return kClassesRowsHeight;
        case ChartPart::Marks:
            return kMarksRowsHeight;
        case ChartPart::Both:
            break;
    }
    // The marks' title is counted here, since drawChart draws it between the two parts even when
    // the frame asks for no title; the title above the classes belongs to headHeight.
    return kClassesRowsHeight + kPartGap + kTitleHeight + kMarksRowsHeight;
}

// The caption wraps, so its height is known only by laying it out. Font and width must be those
// drawChart uses, or the chart would not fit the size reported for it.
double captionHeight(const QString& caption) {
    if (caption.isEmpty()) return 0;
    QTextLayout layout(caption, chartFont(kCaptionPx, true));
    return layOutWrapped(layout, kWidth) + kCaptionGap;
}

double headHeight(const ChartFrame& frame) {
    return captionHeight(frame.caption) + (frame.title ? kTitleHeight : 0);
}

}  // namespace

// The size in layout pixels, margins included. It depends on the part and the frame but not on the
// data, so a caller can reserve room before drawing.
QSizeF chartSize(ChartPart part, const ChartFrame& frame) {
    return {kWidth + 2 * frame.marginPx, headHeight(frame) + partHeight(part) + 2 * frame.marginPx};
}

void drawChart(QPainter& painter, const QRectF& area, const ChartData& data, bool french,
               ChartPart part, const ChartFrame& frame) {
    const QSizeF size = chartSize(part, frame);
    // The smaller ratio fits both ways: a layout of 1000 x 2000 in an area of 500 x 500 is scaled
    // by 0.25, not 0.5, and centred with 125 px free on each side.
    const double scale = std::min(area.width() / size.width(), area.height() / size.height());
    // An empty area draws nothing, and leaves before the painter's state is saved.
    if (scale <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Comes before the scaling, so it counts in the area's own units; the moves after it are in
    // layout pixels.
    painter.translate(area.left() + (area.width() - size.width() * scale) / 2,
                      area.top() + (area.height() - size.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.translate(frame.marginPx, frame.marginPx);
    if (!frame.caption.isEmpty()) {
        painter.setPen(Qt::black);
        const double height =
            drawWrapped(painter, QPointF(0, 0), kWidth, chartFont(kCaptionPx, true), frame.caption);
        // From here each block is drawn at the origin, which then moves down by the block's
        // height. These moves must add up to the heights in chartSize.
        painter.translate(0, height + kCaptionGap);
    }
    if (part != ChartPart::Marks) {
        if (frame.title) {
            drawTitle(painter, designedText(kDesignTexts.classesTitle, french));
            painter.translate(0, kTitleHeight);
        }
        drawClasses(painter, data, french);
    }
    // drawClasses leaves the origin at its own top, so its whole height is passed here along with
    // the gap.
    if (part == ChartPart::Both) painter.translate(0, kClassesRowsHeight + kPartGap);
    if (part != ChartPart::Classes) {
        if (frame.title || part == ChartPart::Both) {
            drawTitle(painter, designedText(kDesignTexts.marksTitle, french));
            painter.translate(0, kTitleHeight);
        }
        drawMarks(painter, data);
    }
    // Gives the caller back its pen, font and transformation, all changed above.
    painter.restore();
}

std::string chartSvg(const ChartData& data, bool french, ChartPart part, const ChartFrame& frame) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSizeF size = chartSize(part, frame);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size.toSize());
    // One unit of the drawing is one layout pixel. The view box keeps the exact size, while the
    // size set above is rounded to whole pixels.
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setResolution(96);
    // Without a caption a chart of both parts is named by the classes' title, the first one in it.
    svg.setTitle(frame.caption.isEmpty()
                     ? designedText(part == ChartPart::Marks ? kDesignTexts.marksTitle
                                                             : kDesignTexts.classesTitle,
                                    french)
                     : frame.caption);
    QPainter painter(&svg);
    drawChart(painter, QRectF(QPointF(0, 0), size), data, french, part, frame);
    // The generator writes the document out when painting ends, so the buffer must not be read
    // before this.
    painter.end();
    return buffer.data().toStdString();
}

QImage chartImage(const ChartData& data, bool french, ChartPart part, int width,
                  const ChartFrame& frame) {
    const QSizeF size = chartSize(part, frame);
    // Rounded to the nearest pixel: 500 wide for a layout of 1000 x 1501 gives 751. drawChart
    // absorbs the difference by fitting and centring.
    const int height = static_cast<int>(width * size.height() / size.width() + 0.5);
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels and drawChart paints no background, so the white has to
    // come first.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawChart(painter, QRectF(0, 0, width, height), data, french, part, frame);
    painter.end();
    return image;
}

}  // namespace scriptal
