// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/chart.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QSvgGenerator>

#include <algorithm>

#include "platform/cp1252.h"
#include "report/design_texts.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

// The designed layout, in px of 1/96 inch.
constexpr double kWidth = 1000;
constexpr double kTitleHeight = 40;
constexpr double kRowHeight = 32;
constexpr double kBarHeight = 22;
constexpr double kLabelWidth = 250;
constexpr double kBarLeft = 260;
constexpr double kBarWidth = 720;
constexpr double kLegendHeight = 84;
constexpr double kClassesHeight = kTitleHeight + kVariables * kRowHeight + kLegendHeight;

constexpr double kPanelGap = 20;
constexpr double kPanelWidth = (kWidth - kPanelGap) / 2;
constexpr double kPanelHeading = 28;
constexpr int kPanelRows = 5 * kClasses;  // a profile has at most five variables
constexpr double kTraitRow = 20;
constexpr double kPanelHeight = kPanelHeading + kPanelRows * kTraitRow + 24;
constexpr double kMarksHeight = kTitleHeight + 2 * kPanelHeight;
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

QString text(const Bilingual& b, bool french) {
    return QString::fromUtf8(french ? b.fr : b.en);
}

QFont chartFont(double px, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(px));
    font.setBold(bold);
    return font;
}

void drawLabel(QPainter& p, const QRectF& box, const QString& words, int flags) {
    const QFontMetricsF metrics(p.font());
    p.drawText(box, flags, metrics.elidedText(words, Qt::ElideRight, box.width()));
}

void drawClasses(QPainter& p, const ChartData& data, bool french) {
    p.setPen(Qt::black);
    p.setFont(chartFont(18, true));
    drawLabel(p, QRectF(0, 0, kWidth, kTitleHeight - 8), text(kDesignTexts.classesTitle, french),
              Qt::AlignLeft | Qt::AlignVCenter);
    for (int var = 1; var <= kVariables; ++var) {
        const double top = kTitleHeight + (var - 1) * kRowHeight;
        const double barTop = top + (kRowHeight - kBarHeight) / 2;
        p.setPen(Qt::black);
        p.setFont(chartFont(14));
        const QString name =
            QString::number(var) + "  " +
            QString::fromUtf8(french ? variableName(var).words.fr : variableName(var).words.en);
        drawLabel(p, QRectF(0, top, kLabelWidth, kRowHeight), name,
                  Qt::AlignLeft | Qt::AlignVCenter);
        const QRectF whole(kBarLeft, barTop, kBarWidth, kBarHeight);
        if (data.measurements[var] == 0) {
            p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(whole);
            p.setPen(QColor(90, 90, 90));
            p.setFont(chartFont(12));
            p.drawText(whole, Qt::AlignCenter, text(kDesignTexts.notMeasured, french));
            continue;
        }
        p.setPen(QPen(QColor(170, 170, 170), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(whole);
        const int dominant = dominantClass(data, var);
        double x = kBarLeft;
        QRectF dominantBox;
        for (int c = 1; c <= kClasses; ++c) {
            const double w = kBarWidth * data.shares[var][c] / 100.0;
            if (w <= 0) continue;
            const QRectF box(x, barTop, w, kBarHeight);
            p.fillRect(box, kClassColours[c]);
            p.setPen(QPen(Qt::white, 1));
            p.drawLine(box.topRight(), box.bottomRight());
            if (w >= 30) {
                p.setPen(wordsOn(c));
                p.setFont(chartFont(12, c == dominant));
                p.drawText(box, Qt::AlignCenter, QString::number(data.shares[var][c]));
            }
            if (c == dominant) dominantBox = box;
            x += w;
        }
        if (!dominantBox.isNull()) {
            p.setPen(QPen(Qt::black, 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(dominantBox.adjusted(1.5, -2.5, -1.5, 2.5));
        }
    }
    // The legend: the seven classes, then how to read the frame and the scale.
    const double top = kTitleHeight + kVariables * kRowHeight + 12;
    const double step = kWidth / kClasses;
    p.setFont(chartFont(13));
    for (int c = 1; c <= kClasses; ++c) {
        const double x = (c - 1) * step;
        const QRectF swatch(x, top, 26, 18);
        p.fillRect(swatch, kClassColours[c]);
        p.setPen(wordsOn(c));
        p.setFont(chartFont(11, true));
        p.drawText(swatch, Qt::AlignCenter, QString::number(c));
        p.setPen(Qt::black);
        p.setFont(chartFont(13));
        drawLabel(p, QRectF(x + 32, top - 2, step - 36, 22),
                  text(kDesignTexts.classLabel, french).arg(c), Qt::AlignLeft | Qt::AlignVCenter);
    }
    p.setFont(chartFont(13));
    p.setPen(Qt::black);
    drawLabel(
        p, QRectF(0, top + 28, kWidth, 22),
        text(kDesignTexts.dominantClass, french) + "  ·  " + text(kDesignTexts.classScale, french),
        Qt::AlignLeft | Qt::AlignVCenter);
}

void drawMarks(QPainter& p, const ChartData& data, bool french) {
    p.setPen(Qt::black);
    p.setFont(chartFont(18, true));
    drawLabel(p, QRectF(0, 0, kWidth, kTitleHeight - 8), text(kDesignTexts.marksTitle, french),
              Qt::AlignLeft | Qt::AlignVCenter);
    constexpr double label = 250, barLeft = 256, barWidth = 180;
    for (size_t i = 0; i < data.profiles.size(); ++i) {
        const ChartProfile& profile = data.profiles[i];
        const double left = static_cast<double>(i % 2) * (kPanelWidth + kPanelGap);
        const double top = kTitleHeight + static_cast<double>(i / 2) * kPanelHeight;
        p.setPen(Qt::black);
        p.setFont(chartFont(15, true));
        drawLabel(p, QRectF(left, top, kPanelWidth, kPanelHeading - 4),
                  QString::fromStdString(profile.heading), Qt::AlignLeft | Qt::AlignVCenter);
        const double rowsTop = top + kPanelHeading;
        const double rowsHeight = kPanelRows * kTraitRow;
        // The scale: 0, 50 and 100.
        p.setFont(chartFont(10));
        for (int mark : {0, 50, 100}) {
            const double x = left + barLeft + barWidth * mark / 100.0;
            p.setPen(QPen(QColor(200, 200, 200), 1, mark == 50 ? Qt::DashLine : Qt::SolidLine));
            p.drawLine(QPointF(x, rowsTop), QPointF(x, rowsTop + rowsHeight));
            p.setPen(QColor(90, 90, 90));
            p.drawText(QRectF(x - 20, rowsTop + rowsHeight + 2, 40, 14), Qt::AlignCenter,
                       QString::number(mark));
        }
        for (size_t t = 0; t < profile.traits.size() && t < kPanelRows; ++t) {
            const ChartTrait& trait = profile.traits[t];
            const double y = rowsTop + static_cast<double>(t) * kTraitRow;
            // A thin rule between the variables: seven traits each.
            if (t > 0 && t % kClasses == 0) {
                p.setPen(QPen(QColor(120, 120, 120), 1));
                p.drawLine(QPointF(left, y), QPointF(left + kPanelWidth, y));
            }
            p.setPen(Qt::black);
            p.setFont(chartFont(11.5));
            drawLabel(p, QRectF(left, y, label, kTraitRow), QString::fromStdString(trait.text),
                      Qt::AlignLeft | Qt::AlignVCenter);
            const double w = barWidth * std::clamp(trait.mark, 0, 100) / 100.0;
            p.fillRect(QRectF(left + barLeft, y + 4, w, kTraitRow - 8), kProfileColours[i]);
            p.setPen(Qt::black);
            p.setFont(chartFont(11, trait.mark >= 50));
            p.drawText(QRectF(left + barLeft + w + 4, y, 40, kTraitRow),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::number(trait.mark));
        }
    }
}

}  // namespace

ChartData chartData(const AnalysisResult& run, const ReportModel& report, bool french) {
    ChartData data;
    for (int var = 1; var <= kVariables; ++var) {
        data.measurements[var] = run.variables.table.measurementCount[var];
        for (int c = 1; c <= kClasses; ++c)
            data.shares[var][c] = run.variables.table.byClass[var][c];
    }
    size_t profile = 0;
    for (const ReportPart& part : report.parts) {
        if (part.key == kGeneralKey || part.key == kPotentialityKey || profile >= 4) continue;
        data.profiles[profile].heading = fromCp1252(part.heading(french));
        for (const ReportItem& item : part.items)
            if (item.mark)
                data.profiles[profile].traits.push_back(
                    {fromCp1252(item.text(french)), *item.mark});
        ++profile;
    }
    return data;
}

int dominantClass(const ChartData& data, int variable) {
    int best = 0;
    for (int c = 1; c <= kClasses; ++c)
        if (data.shares[variable][c] > 0 &&
            (best == 0 || data.shares[variable][c] > data.shares[variable][best]))
            best = c;
    return best;
}

QSizeF chartSize(ChartPart part) {
    switch (part) {
        case ChartPart::Classes:
            return {kWidth, kClassesHeight};
        case ChartPart::Marks:
            return {kWidth, kMarksHeight};
        case ChartPart::Both:
            break;
    }
    return {kWidth, kClassesHeight + kPartGap + kMarksHeight};
}

void drawChart(QPainter& painter, const QRectF& area, const ChartData& data, bool french,
               ChartPart part) {
    const QSizeF size = chartSize(part);
    const double scale = std::min(area.width() / size.width(), area.height() / size.height());
    if (scale <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(area.left() + (area.width() - size.width() * scale) / 2,
                      area.top() + (area.height() - size.height() * scale) / 2);
    painter.scale(scale, scale);
    if (part != ChartPart::Marks) drawClasses(painter, data, french);
    if (part == ChartPart::Both) painter.translate(0, kClassesHeight + kPartGap);
    if (part != ChartPart::Classes) drawMarks(painter, data, french);
    painter.restore();
}

std::string chartSvg(const ChartData& data, bool french, ChartPart part) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSizeF size = chartSize(part);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(text(
        part == ChartPart::Marks ? kDesignTexts.marksTitle : kDesignTexts.classesTitle, french));
    QPainter painter(&svg);
    drawChart(painter, QRectF(QPointF(0, 0), size), data, french, part);
    painter.end();
    return buffer.data().toStdString();
}

QImage chartImage(const ChartData& data, bool french, ChartPart part, int width) {
    const QSizeF size = chartSize(part);
    const int height = static_cast<int>(width * size.height() / size.width() + 0.5);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawChart(painter, QRectF(0, 0, width, height), data, french, part);
    painter.end();
    return image;
}

}  // namespace scriptal
