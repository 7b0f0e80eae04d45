// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/designed_report.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPdfWriter>

#include <functional>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "report/design_texts.h"

namespace scriptal {
namespace {

QString text(const Bilingual& b, bool french) {
    return QString::fromUtf8(french ? b.fr : b.en);
}

QString cp1252Text(const std::string& s) {
    return QString::fromStdString(fromCp1252(s));
}

// The title block's rows: label and value.
std::vector<std::pair<QString, QString>> titleBlock(const DesignedRun& run) {
    const bool fr = run.french;
    const DesignTexts& t = kDesignTexts;
    std::vector<std::pair<QString, QString>> rows;
    rows.emplace_back(text(t.file, fr), QString::fromStdString(run.fileName));
    if (!run.writerName.empty())
        rows.emplace_back(text(t.writer, fr), QString::fromStdString(run.writerName));
    const QLocale locale(fr ? QLocale::French : QLocale::English,
                         fr ? QLocale::France : QLocale::UnitedKingdom);
    rows.emplace_back(text(t.date, fr), locale.toString(run.analysedAt, "d MMMM yyyy, HH:mm"));
    QString height = QString::fromStdString(formatHeight(run.realHeightCm));
    if (fr) height.replace('.', ',');
    const Bilingual& source = run.heightSource == HeightSource::Option        ? t.heightTyped
                              : run.heightSource == HeightSource::HeightsFile ? t.heightRecorded
                              : run.heightSource == HeightSource::Resolution
                                  ? t.heightFromResolution
                                  : t.heightDefault;
    rows.emplace_back(text(t.realHeight, fr), height + " cm (" + text(source, fr) + ")");
    QStringList options{text(run.options.interpretMargins ? t.margins : t.noMargins, fr),
                        text(run.options.interpretDirection ? t.direction : t.noDirection, fr)};
    if (run.options.removeIsolatedPixels) options << text(t.cleaned, fr);
    rows.emplace_back(text(t.options, fr), options.join(", "));
    return rows;
}

QString reportTitle(const DesignedRun& run) {
    return text(kDesignTexts.title, run.french) + " : " + QString::fromStdString(run.fileName);
}

// --- PDF ------------------------------------------------------------------------------------

// The PDF is laid out first as pages of drawing steps, then drawn once their number is known.
using Step = std::function<void(QPainter&)>;

class PdfLayout {
  public:
    PdfLayout(QPdfWriter& writer, const DesignedRun& run)
        : writer_(writer), run_(run), pt_(writer.resolution() / 72.0) {
        const QRect r = writer.pageLayout().paintRectPixels(writer.resolution());
        width_ = r.width();
        // The foot of the page keeps one line for its number.
        height_ = r.height() - 18 * pt_;
    }

    void layOut() {
        titlePage();
        chartPage(ChartPart::Classes);
        chartPage(ChartPart::Marks);
        sections();
    }

    void paint(QPainter& p) {
        const int count = static_cast<int>(pages_.size());
        for (int i = 0; i < count; ++i) {
            if (i > 0) writer_.newPage();
            for (const Step& step : pages_[static_cast<size_t>(i)]) step(p);
            p.setFont(font(9));
            p.setPen(QColor(80, 80, 80));
            p.drawText(QRectF(0, height_ + 4 * pt_, width_, 14 * pt_), Qt::AlignCenter,
                       QString("%1 / %2").arg(i + 1).arg(count));
        }
    }

  private:
    QFont font(double points, bool bold = false) const {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    double lineHeight(const QFont& f) const { return QFontMetricsF(f, &writer_).lineSpacing(); }
    void newPage() {
        pages_.emplace_back();
        y_ = 0;
    }
    void add(Step step) { pages_.back().push_back(std::move(step)); }

    void titlePage() {
        newPage();
        const QFont titleFont = font(18, true);
        const QString title = reportTitle(run_);
        add([=, this](QPainter& p) {
            p.setFont(titleFont);
            p.setPen(Qt::black);
            p.drawText(QRectF(0, 0, width_, lineHeight(titleFont) * 2),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
        });
        y_ += lineHeight(titleFont) * 1.6;
        const QFont labelFont = font(10, true), valueFont = font(10);
        const double row = lineHeight(valueFont) * 1.25;
        for (const auto& [label, value] : titleBlock(run_)) {
            const double y = y_;
            add([=, this](QPainter& p) {
                p.setPen(Qt::black);
                p.setFont(labelFont);
                p.drawText(QRectF(0, y, 130 * pt_, row), Qt::AlignLeft | Qt::AlignVCenter, label);
                p.setFont(valueFont);
                p.drawText(QRectF(130 * pt_, y, width_ - 130 * pt_, row),
                           Qt::AlignLeft | Qt::AlignVCenter, value);
            });
            y_ += row;
        }
        y_ += 14 * pt_;
        heading(text(kDesignTexts.pageTitle, run_.french));
        const QRectF area(0, y_, width_, height_ - y_);
        add([=, this](QPainter& p) { drawPagePicture(p, area, run_.page, run_.french); });
    }

    void heading(const QString& words) {
        const QFont f = font(13, true);
        const double y = y_;
        add([=, this](QPainter& p) {
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QRectF(0, y, width_, lineHeight(f)), Qt::AlignLeft | Qt::AlignVCenter,
                       words);
        });
        y_ += lineHeight(f) * 1.4;
    }

    void chartPage(ChartPart part) {
        newPage();
        const QSizeF size = chartSize(part);
        const double h = std::min(height_, width_ * size.height() / size.width());
        const QRectF area(0, 0, width_, h);
        add([=, this](QPainter& p) { drawChart(p, area, run_.chart, run_.french, part); });
    }

    // The report's sections in two columns, then the closing paragraph across the page.
    void sections() {
        newPage();
        const QFont headingFont = font(10, true), lineFont = font(8.5);
        const double headingRow = lineHeight(headingFont) * 1.5;
        const double row = lineHeight(lineFont) * 1.15;
        const double gap = 18 * pt_;
        const double columnWidth = (width_ - gap) / 2;
        int column = 0;
        double deepest = 0;
        const auto room = [&](double needed) {
            if (y_ + needed <= height_) return;
            if (column == 0) {
                column = 1;
            } else {
                newPage();
                column = 0;
                deepest = 0;
            }
            y_ = 0;
        };
        for (const ReportSection& section : reportSections(run_.report, run_.french)) {
            // A heading stays with at least its first two lines.
            room(headingRow + 2 * row);
            const double x = column * (columnWidth + gap), y = y_;
            const QString words = cp1252Text(section.heading);
            add([=](QPainter& p) {
                p.setFont(headingFont);
                p.setPen(Qt::black);
                p.drawText(QRectF(x, y, columnWidth, headingRow), Qt::AlignLeft | Qt::AlignBottom,
                           words);
            });
            y_ += headingRow;
            for (const SectionLine& line : section.lines) {
                room(row);
                const double lx = column * (columnWidth + gap), ly = y_;
                const QString label = cp1252Text(line.text);
                const int mark = line.mark;
                add([=](QPainter& p) {
                    p.setFont(lineFont);
                    p.setPen(Qt::black);
                    const QFontMetricsF metrics(lineFont, p.device());
                    const double markWidth = metrics.horizontalAdvance("000") + 4;
                    const QRectF box(lx, ly, columnWidth - (mark >= 0 ? markWidth : 0), row);
                    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                               metrics.elidedText(label, Qt::ElideRight, box.width()));
                    if (mark < 0) return;
                    p.drawText(QRectF(lx + columnWidth - markWidth, ly, markWidth, row),
                               Qt::AlignRight | Qt::AlignVCenter, QString::number(mark));
                    // A dotted leader from the words to the mark.
                    const double end = lx + metrics.horizontalAdvance(label) + 4;
                    const double start = lx + columnWidth - markWidth;
                    if (start > end) {
                        p.setPen(QPen(QColor(150, 150, 150), 0, Qt::DotLine));
                        p.drawLine(QPointF(end, ly + row * 0.7), QPointF(start, ly + row * 0.7));
                    }
                });
                y_ += row;
            }
            deepest = std::max(deepest, y_);
            y_ += row * 0.5;
        }
        // The closing paragraph, below both columns.
        const QFont closingHeading = font(11, true), closingFont = font(9.5);
        const QString closing = text(kDesignTexts.reading, run_.french);
        const QRectF measure =
            QFontMetricsF(closingFont, &writer_)
                .boundingRect(QRectF(0, 0, width_, height_), Qt::TextWordWrap, closing);
        const double needed = lineHeight(closingHeading) * 1.6 + measure.height();
        y_ = std::max(deepest, y_) + row;
        if (y_ + needed > height_) newPage();
        const double y = y_;
        const QString title = text(kDesignTexts.readingTitle, run_.french);
        add([=, this](QPainter& p) {
            p.setPen(Qt::black);
            p.setFont(closingHeading);
            p.drawText(QRectF(0, y, width_, lineHeight(closingHeading) * 1.4),
                       Qt::AlignLeft | Qt::AlignVCenter, title);
            p.setFont(closingFont);
            p.drawText(QRectF(0, y + lineHeight(closingHeading) * 1.6, width_, measure.height()),
                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, closing);
        });
    }

    QPdfWriter& writer_;
    const DesignedRun& run_;
    double pt_;  // device pixels a point
    double width_ = 0, height_ = 0;
    double y_ = 0;
    std::vector<std::vector<Step>> pages_;
};

// --- HTML -----------------------------------------------------------------------------------

QString escaped(const QString& s) {
    return s.toHtmlEscaped();
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The SVG document without its XML declaration, to sit inside the HTML.
QString inlineSvg(const std::string& svg) {
    QString s = QString::fromStdString(svg);
    const qsizetype start = s.indexOf("<svg");
    return start < 0 ? s : s.mid(start);
}

constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Verdana, sans-serif; max-width: 60em; margin: 2em auto;
       padding: 0 1em; color: #111; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.4em; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #999; }
table.title th { text-align: left; padding-right: 1.5em; font-weight: bold; }
figure { margin: 1em 0; }
figure img, figure svg { max-width: 100%; height: auto; }
div.sections { columns: 2 22em; column-gap: 2em; }
section { break-inside: avoid-column; }
section h3 { font-size: 1em; margin: 1em 0 0.3em; }
table.marks { border-collapse: collapse; width: 100%; font-size: 0.9em; }
table.marks td { padding: 0.05em 0.3em; border-bottom: 1px dotted #bbb; }
table.marks td.mark { text-align: right; width: 3em; font-variant-numeric: tabular-nums; }
p.remark { margin: 0.2em 0; font-size: 0.9em; }
p.closing { margin-top: 2em; padding: 0.8em 1em; background: #f3f3f3; border-left: 4px solid #777; }
@media print { body { max-width: none; } figure { break-inside: avoid; } }
)";

}  // namespace

QPageSize::PageSizeId localePageSize() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                              : QPageSize::A4;
}

std::string pdfReport(const DesignedRun& run, QPageSize::PageSizeId size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(size), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        writer.setTitle(reportTitle(run));
        writer.setCreator(QStringLiteral("Scriptal"));
        PdfLayout layout(writer, run);
        layout.layOut();
        QPainter painter(&writer);
        layout.paint(painter);
        painter.end();
    }
    return buffer.data().toStdString();
}

std::string htmlReport(const DesignedRun& run) {
    const bool fr = run.french;
    QString html;
    html += "<!DOCTYPE html>\n<html lang=\"" + QString(fr ? "fr" : "en") + "\">\n<head>\n";
    html += "<meta charset=\"utf-8\">\n<title>" + escaped(reportTitle(run)) + "</title>\n";
    html += "<style>" + QString(kStyle) + "</style>\n</head>\n<body>\n";
    html += "<header>\n<h1>" + escaped(reportTitle(run)) + "</h1>\n<table class=\"title\">\n";
    for (const auto& [label, value] : titleBlock(run))
        html += "<tr><th>" + escaped(label) + "</th><td>" + escaped(value) + "</td></tr>\n";
    html += "</table>\n</header>\n";
    html += "<h2>" + escaped(text(kDesignTexts.pageTitle, fr)) + "</h2>\n";
    html += "<figure class=\"page\"><img alt=\"" + escaped(text(kDesignTexts.pageTitle, fr)) +
            "\" src=\"data:image/png;base64," +
            QString::fromLatin1(pngBytes(pagePictureImage(run.page, fr)).toBase64()) +
            "\"></figure>\n";
    html += "<h2>" + escaped(text(kDesignTexts.classesTitle, fr)) + "</h2>\n";
    html += "<figure class=\"chart\">" + inlineSvg(chartSvg(run.chart, fr)) + "</figure>\n";
    html += "<h2>" + escaped(text(kDesignTexts.report, fr)) + "</h2>\n<div class=\"sections\">\n";
    for (const ReportSection& section : reportSections(run.report, run.french)) {
        html += "<section>\n<h3>" + escaped(cp1252Text(section.heading)) + "</h3>\n";
        bool inTable = false;
        for (const SectionLine& line : section.lines) {
            if (line.mark >= 0 && !inTable) html += "<table class=\"marks\">\n";
            if (line.mark < 0 && inTable) html += "</table>\n";
            inTable = line.mark >= 0;
            if (inTable)
                html += "<tr><td>" + escaped(cp1252Text(line.text)) + "</td><td class=\"mark\">" +
                        QString::number(line.mark) + "</td></tr>\n";
            else
                html += "<p class=\"remark\">" + escaped(cp1252Text(line.text)) + "</p>\n";
        }
        if (inTable) html += "</table>\n";
        html += "</section>\n";
    }
    html += "</div>\n<h2>" + escaped(text(kDesignTexts.readingTitle, fr)) + "</h2>\n";
    html += "<p class=\"closing\">" + escaped(text(kDesignTexts.reading, fr)) + "</p>\n";
    html += "</body>\n</html>\n";
    return html.toStdString();
}

bool writePdfReport(Files& files, const std::string& path, const DesignedRun& run) {
    return files.replace(path, pdfReport(run));
}

bool writeHtmlReport(Files& files, const std::string& path, const DesignedRun& run) {
    return files.replace(path, htmlReport(run));
}

}  // namespace scriptal
