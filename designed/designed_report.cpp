// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/designed_report.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "designed/mark_origin.h"
#include "designed/text_wrap.h"
#include "designed/wording.h"
#include "platform/cp1252.h"
#include "platform/message_catalogue.h"
#include "report/design_texts.h"
#include "report/refusal_text.h"

namespace scriptal {
namespace {

// A title block's row: its label and its value.
struct TitleRow {
    QString label, value;
};

// Both the PDF and the HTML take their title rows from here, so a row added here appears in both.
// The writer and the version are left out when empty, and the page's figures when the run was
// refused.
std::vector<TitleRow> titleBlock(const DesignedRun& run) {
    const bool fr = run.french;
    const DesignTexts& t = kDesignTexts;
    std::vector<TitleRow> rows;
    rows.push_back({designedText(t.file, fr), QString::fromStdString(run.fileName)});
    if (!run.writerName.empty())
        rows.push_back({designedText(t.writer, fr), QString::fromStdString(run.writerName)});
    // The locale is set from the report's language and not from the system, so that the month's
    // name agrees with the words around it.
    const QLocale locale(fr ? QLocale::French : QLocale::English,
                         fr ? QLocale::France : QLocale::UnitedKingdom);
    QString date = locale.toString(run.analysedAt, "d MMMM yyyy, HH:mm");
    // The zone is named for UTC only; a time of another kind is printed as it stands, without a
    // zone.
    if (run.analysedAt.timeSpec() == Qt::UTC) date += " UTC";
    rows.push_back({designedText(t.date, fr), date});
    // The height comes as text with a decimal point, which French prints as a comma: 29.7 becomes
    // 29,7.
    QString height = QString::fromStdString(formatHeight(run.realHeightCm));
    if (fr) height.replace('.', ',');
    // The source of the height is printed in brackets after it, so that a reader can tell a height
    // that was given from one that was assumed. Whatever is none of the three sources tested falls
    // to the words for the default.
    const Bilingual& source = run.heightSource == HeightSource::Option        ? t.heightTyped
                              : run.heightSource == HeightSource::HeightsFile ? t.heightRecorded
                              : run.heightSource == HeightSource::Resolution
                                  ? t.heightFromResolution
                                  : t.heightDefault;
    rows.push_back(
        {designedText(t.realHeight, fr), height + " cm (" + designedText(source, fr) + ")"});
    // Margins and direction are stated whether on or off, since both choices bear on the reading;
    // the cleaning is mentioned only when it was done.
    QStringList options{
        designedText(run.options.interpretMargins ? t.margins : t.noMargins, fr),
        designedText(run.options.interpretDirection ? t.direction : t.noDirection, fr)};
    if (run.options.removeIsolatedPixels) options << designedText(t.cleaned, fr);
    rows.push_back({designedText(t.options, fr), options.join(", ")});
    // A refused run shows no line count, direction or margins.
    if (!run.refusal) {
        const PageFigures& f = run.figures;
        rows.push_back({designedText(t.lineCount, fr), QString::number(f.lineCount)});
        rows.push_back({designedText(t.lineDirection, fr),
                        designedText(t.directionValue, fr)
                            .arg(designedDecimal(f.meanDirectionDegrees, 2, fr))});
        // The three margins share one row, and it needs both side margins: when pageFigures found
        // no measured line, the top margin is not printed either.
        if (f.leftMarginMm && f.rightMarginMm)
            rows.push_back({designedText(t.marginsMm, fr),
                            designedText(t.marginsValue, fr)
                                    .arg(designedDecimal(*f.leftMarginMm, 1, fr),
                                         designedDecimal(*f.rightMarginMm, 1, fr),
                                         designedDecimal(f.topMarginMm, 1, fr)) +
                                " (" + designedText(t.marginsMeans, fr) + ")"});
    }
    if (!run.version.empty())
        rows.push_back({designedText(t.version, fr), QString::fromStdString(run.version)});
    return rows;
}

// Asked by both the PDF and the HTML, which print a warning under the title block when the real
// height was assumed.
bool heightIsDefault(const DesignedRun& run) {
    return run.heightSource == HeightSource::Default;
}

// The text of the refusal: why, then what helps.
QStringList refusalParagraphs(const Refusal& refusal) {
    // The message is there in every case; an empty reason adds no paragraph, so that no blank one
    // is printed.
    QStringList paragraphs{QString::fromStdString(refusal.message)};
    if (!refusal.reason.empty()) paragraphs << QString::fromStdString(refusal.reason);
    return paragraphs;
}

// Qt 6.4 sets a PDF's creation date to the time of writing, with no way to choose it: it is
// put back to the run's time, in UTC, in a field of the same length, so that the offsets of
// the cross-reference table stay right.
void setCreationDate(std::string& pdf, const QDateTime& at) {
    // Static, so that the pattern is compiled once. The group captures the zone in either form, a
    // lone Z or an offset such as +02'00', because the length of the new field depends on it.
    static const QRegularExpression field(
        QStringLiteral("/CreationDate \\(D:[0-9]{14}(Z|[+-][0-9]{2}'[0-9]{2}')\\)"));
    // Latin-1 turns each byte into exactly one character, so a position found in this text is also
    // the byte's position in the PDF. Decoding as UTF-8 could shift the two apart. Only the first
    // 4096 bytes are searched, not the whole document.
    const QString head = QString::fromLatin1(pdf.data(), std::min<qsizetype>(pdf.size(), 4096));
    const QRegularExpressionMatch found = field.match(head);
    // Without the field in that stretch the PDF is left as it was written.
    if (!found.hasMatch()) return;
    // The zone keeps the form it had: Z is one character, +00'00' seven like any other offset.
    // Both mean UTC, to which the time is converted on the next line.
    const QString zone = found.captured(1).size() == 1 ? "Z" : "+00'00'";
    const QString date = "/CreationDate (D:" + at.toUTC().toString("yyyyMMddHHmmss") + zone + ")";
    // The last guard of the offsets. With a Z the field has 17 + 14 + 1 + 1 = 33 characters; an
    // invalid time formats to nothing and would leave 19, so the field is then not touched.
    if (date.size() != found.capturedLength()) return;
    pdf.replace(static_cast<size_t>(found.capturedStart()), date.size(), date.toStdString());
}

// A row of the report's list: an item with its words and its mark, the heading of the
// traits of one variable, or what the items above it come from.
struct ListedRow {
    // The kind decides how a row is drawn: only an Item may carry a mark, while Group and From
    // hold words alone.
    enum Kind { Item, Group, From } kind = Item;
    QString words;
    // Empty for headings and origins, and for an item that is a remark without a mark. That
    // differs from a mark of 0, which is printed.
    std::optional<int> mark;
    // 0 for rows that are not traits, which then get no coloured square in the PDF and an empty
    // cell in the HTML.
    int variableClass = 0;  // of a trait: the class whose share its mark is
};

struct ListedPart {
    QString heading;
    std::vector<ListedRow> rows;
};

// The report's parts as the designed reports list them: a trait under its variable's heading
// with its class beside its mark, any other item followed by what it comes from (once for the
// items of one origin).
std::vector<ListedPart> listedParts(const DesignedRun& run) {
    // Working the rows out here once keeps the PDF and the HTML in step: both walk the same list
    // and differ only in how they draw a row.
    const bool fr = run.french;
    std::vector<ListedPart> parts;
    for (const ReportPart& part : run.report.parts) {
        ListedPart& listed = parts.emplace_back();
        listed.heading = designedWording(part.heading(fr), fr);
        // The variable whose heading was printed last in this part, 0 for none. It starts afresh
        // with each part, so a part that opens with a trait opens with its heading.
        int variable = 0;
        for (size_t i = 0; i < part.items.size(); ++i) {
            const ReportItem& item = part.items[i];
            const ItemOrigin& origin = item.origin;
            const QString words = designedWording(item.text(fr), fr);
            if (origin.source == ItemSource::VariableClass) {
                // Traits of one variable that follow each other share one heading. For traits of
                // variables 3, 3, 5 the rows are: heading 3, trait, trait, heading 5, trait.
                if (origin.variable != variable) {
                    variable = origin.variable;
                    const int n = run.chart.measurements[static_cast<size_t>(variable)];
                    listed.rows.push_back(
                        {ListedRow::Group, variableGroupText(variable, n, fr), {}, 0});
                }
                listed.rows.push_back({ListedRow::Item, words, item.mark, origin.variableClass});
                continue;
            }
            // Another kind of item ends the group: if a trait of the same variable comes after it,
            // the heading is printed again.
            variable = 0;
            listed.rows.push_back({ListedRow::Item, words, item.mark, 0});
            // The origin is printed when the next item has another one, or when there is no next
            // item; the test for the last item comes first, so that items[i + 1] is not read past
            // the end. Items of origins A, A, B give: item, item, from A, item, from B.
            const bool last = i + 1 == part.items.size();
            if (last || !sameOrigin(origin, part.items[i + 1].origin))
                listed.rows.push_back({ListedRow::From, originText(origin, fr), {}, 0});
        }
    }
    return parts;
}

// --- PDF ------------------------------------------------------------------------------------

// The PDF is laid out first as pages of drawing steps, then drawn once their number is known.
using Step = std::function<void(QPainter&)>;

// The smallest type of the PDF is 8 pt: its legends and its sections' lines are 8.5.
constexpr double kSmallPt = 8.5;

class PdfLayout {
  public:
    // The writer's resolution and page layout are read here once, so both must be set before this
    // is built. At 600 dots an inch a point is 600 / 72 = 8.33 device pixels, and lengths given in
    // points are multiplied by pt_.
    PdfLayout(QPdfWriter& writer, const DesignedRun& run)
        : writer_(writer), run_(run), pt_(writer.resolution() / 72.0) {
        // The rectangle inside the margins. The painter's origin is its top left corner, so the
        // steps count from 0 and only the width and the height are kept.
        const QRect r = writer.pageLayout().paintRectPixels(writer.resolution());
        width_ = r.width();
        // The foot of the page keeps one line for its number.
        height_ = r.height() - 18 * pt_;
    }

    // To be called once, before paint(). A refused run gets the title page alone, which also holds
    // the refusal and the picture of the page; the table of measured values appears only if the
    // run carries them.
    void layOut() {
        titlePage();
        if (run_.refusal) return;
        chartPage();
        if (run_.measured) measuredPage();
        sections();
    }

    // Runs the steps in the order they were added. The painter's font and pen carry over from one
    // step to the next, so a step that draws words has to set its own, and the page's number must
    // not rely on what the last step left.
    void paint(QPainter& p) {
        const int count = static_cast<int>(pages_.size());
        for (int i = 0; i < count; ++i) {
            // The writer opens its first page itself when painting begins; a call before page 1
            // would leave a blank page in front.
            if (i > 0) writer_.newPage();
            for (const Step& step : pages_[static_cast<size_t>(i)]) step(p);
            p.setFont(font(9));
            p.setPen(QColor(80, 80, 80));
            // Fills the strip the constructor took off the height: 4 pt of space and a line of 14
            // pt make up the 18 pt.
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
    // Measured for the writer, at its resolution. Metrics without a device are those of the
    // screen, and rows spaced by them would be far too close on a page of 600 dots an inch.
    double lineHeight(const QFont& f) const { return QFontMetricsF(f, &writer_).lineSpacing(); }
    // Lays the words out without drawing them, so that what follows can be placed before anything
    // is painted.
    double wrappedHeight(const QFont& f, double width, const QString& words) const {
        QTextLayout layout(words, f, &writer_);
        return layOutWrapped(layout, width);
    }
    // Every later position counts from the top of this page. The steps already added stay with the
    // page they were added to.
    void newPage() {
        pages_.emplace_back();
        y_ = 0;
    }
    // The step goes to the newest page, so one must exist: the methods that lay out a page call
    // newPage() first. Steps run long after layout, when y_ has moved on; that is why callers copy
    // y_ into a local and let the lambda capture the copy.
    void add(Step step) { pages_.back().push_back(std::move(step)); }

    // A paragraph across the page, wrapped; `ground` colours a box behind it.
    void paragraph(const QString& words, const QFont& f, QColor ground = QColor()) {
        // A default QColor is invalid and means no box. With a box the words are inset by 6 pt on
        // each side, so they are measured at a width smaller by 12 pt, the same width they are
        // drawn at.
        const double pad = ground.isValid() ? 6 * pt_ : 0;
        const double h = wrappedHeight(f, width_ - 2 * pad, words);
        const double y = y_;
        add([=, this](QPainter& p) {
            if (ground.isValid()) {
                p.setPen(QPen(ground.darker(250), 1.5 * pt_));
                p.setBrush(ground);
                p.drawRect(QRectF(0, y, width_, h + 2 * pad));
            }
            p.setPen(Qt::black);
            drawWrapped(p, QPointF(pad, y + pad), width_ - 2 * pad, f, words);
        });
        y_ += h + 2 * pad;
    }

    // Goes down the page in order: title, rows, warning, refusal, picture. Each piece is measured
    // when it is laid out and moves y_, and the picture comes last because it takes the height
    // that is left.
    void titlePage() {
        newPage();
        const QFont titleFont = font(18, true);
        const QString title = reportTitle(run_);
        const double titleHeight = wrappedHeight(titleFont, width_, title);
        add([=, this](QPainter& p) {
            p.setPen(Qt::black);
            drawWrapped(p, QPointF(0, 0), width_, titleFont, title);
        });
        y_ += titleHeight + lineHeight(titleFont) * 0.5;
        const QFont labelFont = font(10, true), valueFont = font(10);
        const double labelWidth = 140 * pt_;
        const double gap = lineHeight(valueFont) * 0.25;
        for (const auto& [label, value] : titleBlock(run_)) {
            const double y = y_;
            // Label and value wrap separately, so the row is as high as the taller of them: a long
            // file name pushes the next row down instead of running into it. The label wraps 6 pt
            // before its column ends, which keeps it off the value.
            const double h = std::max(wrappedHeight(labelFont, labelWidth - 6 * pt_, label),
                                      wrappedHeight(valueFont, width_ - labelWidth, value));
            add([=, this](QPainter& p) {
                p.setPen(Qt::black);
                drawWrapped(p, QPointF(0, y), labelWidth - 6 * pt_, labelFont, label);
                drawWrapped(p, QPointF(labelWidth, y), width_ - labelWidth, valueFont, value);
            });
            y_ += h + gap;
        }
        y_ += 8 * pt_;
        if (heightIsDefault(run_)) {
            paragraph("\u26a0 " + designedText(kDesignTexts.heightWarning, run_.french),
                      font(10, true), QColor(0xff, 0xe9, 0xa8));
            y_ += 8 * pt_;
        }
        if (run_.refusal) {
            heading(designedText(kDesignTexts.refusedTitle, run_.french));
            for (const QString& words : refusalParagraphs(*run_.refusal)) {
                paragraph(words, font(10));
                y_ += 4 * pt_;
            }
            y_ += 6 * pt_;
        }
        heading(designedText(kDesignTexts.pageTitle, run_.french));
        // A refused run shows its page too, with a sentence of its own between the heading and the
        // picture.
        if (run_.refusal) {
            paragraph(designedText(kDesignTexts.refusedPage, run_.french), font(kSmallPt));
            y_ += 4 * pt_;
        }
        const double legendPx = kSmallPt * pt_;
        const std::vector<PageLegendEntry> legend = pageLegend(run_.page);
        // The legend is measured first and its height taken off the space left, so that it still
        // fits when the picture fills its whole area.
        const double legendHeight =
            pageLegendHeight(legend, width_, run_.french, legendPx, &writer_);
        // A long title block can use up the page; the height then stops at 0 instead of turning
        // negative.
        const QRectF area(0, y_, width_, std::max(0.0, height_ - y_ - legendHeight));
        // The picture's frame is known once drawn: the legend follows it at once.
        add([=, this](QPainter& p) {
            const QRectF frame = drawPagePicture(p, area, run_.page, kSmallPt * pt_);
            drawPageLegend(p, QRectF(0, frame.bottom(), width_, legendHeight), legend, run_.french,
                           legendPx);
        });
    }

    // Draws one line, not wrapped, and moves down by 1.4 lines, of which 0.4 is the space before
    // what follows.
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

    // The chart takes the page's width and the height its proportions ask for, but no more than
    // the page: when the height is cut, drawChart scales the whole to fit and centres it. No
    // heading is added, because the default frame keeps the chart's own title.
    void chartPage() {
        newPage();
        const QSizeF size = chartSize(ChartPart::Classes);
        const double h = std::min(height_, width_ * size.height() / size.width());
        const QRectF area(0, 0, width_, h);
        add([=, this](QPainter& p) {
            drawChart(p, area, run_.chart, run_.french, ChartPart::Classes);
        });
    }

    // The values the variables measured: a row a variable, its unit under its name.
    void measuredPage() {
        // The widths are settled over all the rows before the first one is drawn, so the columns
        // stay in line when the table runs on to another page.
        newPage();
        const bool fr = run_.french;
        const MeasuredTexts& t = kDesignTexts.measured;
        heading(designedText(t.title, fr));
        paragraph(designedText(t.note, fr), font(kSmallPt));
        y_ += 8 * pt_;
        const QFont headFont = font(kSmallPt, true), cellFont = font(kSmallPt);
        const double row = lineHeight(cellFont) * 1.1;
        const QStringList heads = {designedText(t.variable, fr), "n",
                                   designedText(t.mean, fr),     designedText(t.median, fr),
                                   designedText(t.sd, fr),       designedText(t.limits, fr)};
        // The rows come from the same call as in the HTML table, so both reports print the same
        // values.
        const std::vector<MeasuredRow> rows =
            measuredRows(*run_.measured, run_.chart.measurements, fr);
        // Each column as wide as its widest cell, and a gap; the names take what is left.
        std::array<double, 6> widths{};
        const QFontMetricsF headMetrics(headFont, &writer_), cellMetrics(cellFont, &writer_);
        // The heads count as cells, so a column of short figures is still wide enough for its
        // title.
        for (int c = 0; c < 6; ++c) widths[c] = headMetrics.horizontalAdvance(heads[c]);
        for (const MeasuredRow& m : rows) {
            const QStringList cells = {
                m.name, QString::number(m.measurements), m.mean, m.median, m.sd, m.limits};
            for (int c = 0; c < 6; ++c)
                widths[c] = std::max(widths[c], cellMetrics.horizontalAdvance(cells[c]));
        }
        const double gap = 8 * pt_;
        double figures = 0;
        for (int c = 1; c < 6; ++c) figures += widths[c] + gap;
        // Replaces the width measured for the names by what the figures leave. On a page 400 wide,
        // with five columns of 50 and gaps of 10, the figures take 300 and the names get 100.
        widths[0] = std::max(0.0, width_ - figures);
        // Where each column starts. With the numbers above: 0, 100, 160, 220, 280, 340 and 400 at
        // the end. A figure's box starts one gap after its column does, so column 1 runs from 110
        // to 160, and column 5 ends exactly at the page's edge.
        std::array<double, 7> left{};
        for (int c = 0; c < 6; ++c) left[c + 1] = left[c] + widths[c] + (c == 0 ? 0 : gap);
        // A cell's box: its column less the gap after it.
        const auto cell = [=](size_t c, double y, double h) {
            return QRectF(c == 0 ? 0 : left[c] + gap, y, widths[c], h);
        };
        const double headY = y_;
        add([=, this](QPainter& p) {
            p.setFont(headFont);
            p.setPen(Qt::black);
            for (size_t c = 0; c < 6; ++c) {
                // The names and the limits are text and start at the left; the figures between
                // them are set to the right, so that their last digits stand under each other. The
                // rows below use the same rule.
                const int align = c == 0 || c == 5 ? Qt::AlignLeft : Qt::AlignRight;
                p.drawText(cell(c, headY, row), align | Qt::AlignVCenter,
                           heads[static_cast<int>(c)]);
            }
            p.setPen(QPen(QColor(120, 120, 120), pt_ * 0.5));
            p.drawLine(QPointF(0, headY + row), QPointF(width_, headY + row));
        });
        y_ += row * 1.3;
        for (const MeasuredRow& m : rows) {
            // A variable takes two lines, its values and its unit, and they are kept together: if
            // both do not fit, the pair moves to a new page and starts at its top.
            if (y_ + 2 * row > height_) newPage();
            const double y = y_;
            const QStringList cells = {
                m.name, QString::number(m.measurements), m.mean, m.median, m.sd, m.limits};
            const QString unit = m.unit;
            add([=, this](QPainter& p) {
                p.setFont(cellFont);
                const QFontMetricsF metrics(cellFont, p.device());
                p.setPen(Qt::black);
                for (size_t c = 0; c < 6; ++c) {
                    const int align = c == 0 || c == 5 ? Qt::AlignLeft : Qt::AlignRight;
                    const QRectF box = cell(c, y, row);
                    // The widest cell of a column is exactly as wide as its box. The extra pixel
                    // keeps rounding from cutting it short; a name wider than the space left to it
                    // does end in dots.
                    p.drawText(box, align | Qt::AlignVCenter,
                               metrics.elidedText(cells[static_cast<int>(c)], Qt::ElideRight,
                                                  box.width() + 1));
                }
                // The unit under the name, across the figures, which it says.
                p.setPen(QColor(90, 90, 90));
                // Indented by 8 pt and free to run under the figures to the page's edge, as a
                // unit's words can be longer than the column of names.
                p.drawText(QRectF(8 * pt_, y + row, width_ - 8 * pt_, row),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           metrics.elidedText(unit, Qt::ElideRight, width_ - 8 * pt_));
                p.setPen(QPen(QColor(200, 200, 200), pt_ * 0.4));
                p.drawLine(QPointF(0, y + 2 * row + pt_), QPointF(width_, y + 2 * row + pt_));
            });
            y_ += 2 * row + 2 * pt_;
        }
    }

    // The report's sections in two columns, then the closing paragraph across the page.
    void sections() {
        newPage();
        const QFont headingFont = font(10, true), lineFont = font(kSmallPt);
        const double headingRow = lineHeight(headingFont) * 1.5;
        const double row = lineHeight(lineFont) * 1.15;
        const double gap = 18 * pt_;
        // On A4 with margins of 20 mm the width is about 482 pt, so each column gets (482 - 18) /
        // 2 = 232 pt.
        const double columnWidth = (width_ - gap) / 2;
        int column = 0;
        double deepest = 0;
        // Called before a row is placed, with the height that must stay together. If that does not
        // fit, it moves on from the left column to the right one, or from the right one to a new
        // page. It captures by reference because it changes the column and the position the loop
        // goes on from.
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
        const bool fr = run_.french;
        paragraph(designedText(kDesignTexts.origins.listNote, fr), font(kSmallPt));
        y_ += row * 0.5;
        const QFont fromFont = font(kSmallPt, false);
        const QFont groupFont = font(kSmallPt, true);
        for (const ListedPart& part : listedParts(run_)) {
            // A heading stays with at least its first two lines.
            room(headingRow + 2 * row);
            const double x = column * (columnWidth + gap), y = y_;
            // A copy, so that the step holds only the words: the list of parts is gone by the time
            // the steps are painted, and capturing the part itself would copy all of its rows.
            const QString words = part.heading;
            add([=](QPainter& p) {
                p.setFont(headingFont);
                p.setPen(Qt::black);
                p.drawText(QRectF(x, y, columnWidth, headingRow), Qt::AlignLeft | Qt::AlignBottom,
                           words);
            });
            y_ += headingRow;
            for (size_t i = 0; i < part.rows.size(); ++i) {
                const ListedRow& line = part.rows[i];
                // A variable's heading stays with its first trait.
                room(line.kind == ListedRow::Group ? 2 * row : row);
                // Read after room(), which may have changed both the column and the height.
                const double lx = column * (columnWidth + gap), ly = y_;
                // Headings and origins are one grey line without a mark. The heading is bold and
                // flush with the column, the origin regular and indented, so that it reads as a
                // note to the items above it.
                if (line.kind != ListedRow::Item) {
                    const bool group = line.kind == ListedRow::Group;
                    const QString label = line.words;
                    add([=, this](QPainter& p) {
                        p.setFont(group ? groupFont : fromFont);
                        p.setPen(QColor(90, 90, 90));
                        const QFontMetricsF metrics(p.font(), p.device());
                        const double indent = group ? 0 : 8 * pt_;
                        p.drawText(QRectF(lx + indent, ly, columnWidth - indent, row),
                                   Qt::AlignLeft | Qt::AlignVCenter,
                                   metrics.elidedText(label, Qt::ElideRight, columnWidth - indent));
                    });
                    y_ += row;
                    continue;
                }
                const QString label = line.words;
                const std::optional<int> mark = line.mark;
                const int variableClass = line.variableClass;
                add([=, this](QPainter& p) {
                    p.setFont(lineFont);
                    p.setPen(Qt::black);
                    const QFontMetricsF metrics(lineFont, p.device());
                    // Room for three digits, as marks go up to 100, and 3 pt. A fixed width keeps
                    // the marks and squares of all rows in line, whatever the number of digits.
                    const double markWidth = metrics.horizontalAdvance("000") + 3 * pt_;
                    const double swatch = variableClass ? row * 0.95 : 0;
                    // Where the words must end. In a column of 232 pt, with say 20 pt for the mark
                    // and 11 for the square, they have 201 pt; an item without a class has 212,
                    // and one without a mark the whole column.
                    const double right = lx + columnWidth - (mark ? markWidth + swatch : 0);
                    const QRectF box(lx, ly, right - lx, row);
                    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                               metrics.elidedText(label, Qt::ElideRight, box.width()));
                    // A remark ends here: it has no mark, no square and no leader.
                    if (!mark) return;
                    p.drawText(QRectF(lx + columnWidth - markWidth, ly, markWidth, row),
                               Qt::AlignRight | Qt::AlignVCenter, QString::number(*mark));
                    if (variableClass) {
                        // The class whose share the mark is, in its colour in the chart.
                        const QRectF square(right + swatch * 0.1, ly + row * 0.05, swatch * 0.85,
                                            row * 0.9);
                        p.fillRect(square, classColour(variableClass));
                        // The digit's colour is chosen for its ground, so that it stays legible on
                        // light and dark classes alike. The pen is set again before the leader is
                        // drawn.
                        p.setPen(wordsOnClass(variableClass));
                        p.drawText(square, Qt::AlignCenter, QString::number(variableClass));
                    }
                    // A dotted leader from the words to the mark.
                    const double end = lx + metrics.horizontalAdvance(label) + 4;
                    const double start = right - 2 * pt_;
                    // Words that fill their box leave no room for a leader. This also covers words
                    // cut short: their full width is what was measured, so the end lies beyond the
                    // box and no line is drawn across them.
                    if (start > end) {
                        // A pen of width 0 is Qt's cosmetic pen, a hairline that does not grow
                        // with the scale.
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
        const QString closing = designedText(kDesignTexts.reading, fr);
        // Measured for the writer with the same wrapping flag as it is drawn with below, so that
        // the box given to the text is high enough for all its lines.
        const double closingHeight =
            QFontMetricsF(closingFont, &writer_)
                .boundingRect(QRectF(0, 0, width_, height_), Qt::TextWordWrap, closing)
                .height();
        // The heading's share, 1.6 lines, is the same offset at which the text is drawn; the two
        // must change together.
        const double needed = lineHeight(closingHeading) * 1.6 + closingHeight;
        y_ = std::max(deepest, y_) + row;
        // The heading and its text are not split between pages. room() would not do here: it could
        // move to the right column, while this paragraph spans both.
        if (y_ + needed > height_) newPage();
        const double y = y_;
        const QString title = designedText(kDesignTexts.readingTitle, fr);
        add([=, this](QPainter& p) {
            p.setPen(Qt::black);
            p.setFont(closingHeading);
            p.drawText(QRectF(0, y, width_, lineHeight(closingHeading) * 1.4),
                       Qt::AlignLeft | Qt::AlignVCenter, title);
            p.setFont(closingFont);
            p.drawText(QRectF(0, y + lineHeight(closingHeading) * 1.6, width_, closingHeight),
                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, closing);
        });
    }

    // The layout holds references only, so the writer and the run must outlive paint(). The steps
    // also capture this, so the layout must stay where it is between layOut() and paint().
    QPdfWriter& writer_;
    const DesignedRun& run_;
    double pt_;  // device pixels a point
    double width_ = 0, height_ = 0;
    // The top of the next piece on the newest page, in device pixels. It has a meaning during
    // layout only; steps use their own copies.
    double y_ = 0;
    // One list of steps a page, in drawing order: what is added later covers what came before.
    std::vector<std::vector<Step>> pages_;
};

// --- HTML -----------------------------------------------------------------------------------

// The line numbers' height in the page picture, whose 2 pixels a picture pixel a browser shows
// at some 0.6 to 0.8 of their size on a screen or an A4 page: 9 pt and more.
constexpr double kHtmlNumberPx = 22;

// Escapes the double quote as well as the angle brackets and the ampersand, so the result can
// stand in a quoted attribute, as it does for the picture's alt text, and not only between tags.
QString escaped(const QString& s) {
    return s.toHtmlEscaped();
}

// The PNG is made in memory, since the HTML carries the picture inside itself.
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
    // An XML declaration is not allowed in the middle of an HTML document. If no svg tag is found,
    // the text is passed on whole.
    const qsizetype start = s.indexOf("<svg");
    return start < 0 ? s : s.mid(start);
}

// The class names here are those that measuredTable, htmlLegend and htmlReport write, so a name
// must change in both places. The percent signs are harmless because this text is not passed
// through arg(). The colours of the classes 1 to 7 are not here: htmlReport adds them from the
// chart's own.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Verdana, sans-serif; max-width: 60em; margin: 2em auto;
       padding: 0 1em; color: #111; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.4em; overflow-wrap: anywhere; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #999; }
table.title th { text-align: left; vertical-align: top; padding-right: 1.5em; font-weight: bold;
                 white-space: nowrap; }
table.title td { overflow-wrap: anywhere; }
p.warning { padding: 0.6em 0.8em; background: #ffe9a8; border: 2px solid #8a6d00;
            font-weight: bold; }
figure { margin: 1em 0; }
figure img, figure svg { display: block; max-width: 100%; height: auto; }
figure.page img { border: 1px solid #999; box-sizing: border-box; }
ul.legend { list-style: none; padding: 0; columns: 2 18em; font-size: 0.9em; }
ul.legend li { margin: 0.15em 0; }
ul.legend span.swatch { display: inline-block; width: 2em; height: 0.3em; margin-right: 0.6em;
                        vertical-align: middle; }
ul.legend span.number { display: inline-block; width: 2em; margin-right: 0.6em; color: #0072b2; }
div.sections { columns: 2 22em; column-gap: 2em; }
section { break-inside: avoid-column; }
section h3 { font-size: 1em; margin: 1em 0 0.3em; }
table.marks { border-collapse: collapse; width: 100%; font-size: 0.9em; }
table.marks td { padding: 0.05em 0.3em; border-bottom: 1px dotted #bbb; }
table.marks td.mark { text-align: right; width: 3em; font-variant-numeric: tabular-nums; }
table.marks td.class { width: 1.4em; text-align: center; font-size: 0.85em; }
table.marks tr.variable th { text-align: left; color: #555; padding-top: 0.5em; }
table.marks tr.from td, p.from { color: #555; font-size: 0.9em; padding-left: 1em; }
p.from { margin: 0 0 0.3em; }
p.remark { margin: 0.2em 0; font-size: 0.9em; }
table.measured { border-collapse: collapse; width: 100%; font-size: 0.9em; }
table.measured th, table.measured td { padding: 0.2em 0.4em; border-bottom: 1px solid #ddd;
                                       text-align: right; vertical-align: top; }
table.measured th:first-child, table.measured td:first-child, table.measured td.limits,
table.measured th:last-child { text-align: left; }
table.measured span.unit { color: #555; font-size: 0.9em; }
p.closing { margin-top: 2em; padding: 0.8em 1em; background: #f3f3f3; border-left: 4px solid #777; }
@media print { body { max-width: none; } figure, ul.legend, p.warning { break-inside: avoid; }
               h2, h3, tr.variable { break-after: avoid; } }
)";

// The values the variables measured, a row a variable, its unit under its name.
QString measuredTable(const DesignedRun& run) {
    // Reads the measured values without testing for them: the caller must have checked that the
    // run has them.
    const bool fr = run.french;
    const MeasuredTexts& t = kDesignTexts.measured;
    QString html = "<h2>" + escaped(designedText(t.title, fr)) + "</h2>\n";
    html += "<p class=\"note\">" + escaped(designedText(t.note, fr)) + "</p>\n";
    html += "<table class=\"measured\">\n<tr><th>" + escaped(designedText(t.variable, fr)) +
            "</th><th>n</th><th>" + escaped(designedText(t.mean, fr)) + "</th><th>" +
            escaped(designedText(t.median, fr)) + "</th><th>" + escaped(designedText(t.sd, fr)) +
            "</th><th>" + escaped(designedText(t.limits, fr)) + "</th></tr>\n";
    for (const MeasuredRow& m : measuredRows(*run.measured, run.chart.measurements, fr))
        html += "<tr><td>" + escaped(m.name) + "<br><span class=\"unit\">" + escaped(m.unit) +
                "</span></td><td>" + QString::number(m.measurements) + "</td><td>" +
                escaped(m.mean) + "</td><td>" + escaped(m.median) + "</td><td>" + escaped(m.sd) +
                "</td><td class=\"limits\">" + escaped(m.limits) + "</td></tr>\n";
    return html + "</table>\n";
}

QString htmlLegend(const PageDrawing& page, bool french) {
    const std::vector<PageLegendEntry> legend = pageLegend(page);
    // No entries, no list: an empty frame would only add space under the picture.
    if (legend.empty()) return {};
    QString html = "<ul class=\"legend\">\n";
    for (const PageLegendEntry& e : legend) {
        html += "<li>";
        // An entry with a colour explains a line of that colour and shows a sample of it. One
        // without a valid colour stands for the line numbers, shown by the sample 1 2.
        if (e.colour.isValid())
            html += "<span class=\"swatch\" style=\"background: " + e.colour.name() + "\"></span>";
        else
            html += "<span class=\"number\">1 2</span>";
        html += escaped(designedText(e.words, french)) + "</li>\n";
    }
    return html + "</ul>\n";
}

}  // namespace

PageFigures pageFigures(const AnalysisResult& run, const Manuscript& manuscript) {
    PageFigures f;
    f.lineCount = run.record.lineCount;
    f.meanDirectionDegrees = run.state.meanDirectionDegrees;
    const int width = manuscript.raster.width(), height = manuscript.raster.height();
    // Guards the division by the height below. The margins stay unset, so the title block leaves
    // out their row. For a full page, share 1, of 29.7 cm over 2970 rows, a pixel is 29.7 x 10 /
    // 2970 = 0.1 mm.
    if (height <= 0) return f;
    // Pixels are square: the raster's real height over its rows gives the size of one pixel.
    const double mmPerPixel = run.options.realHeightCm * manuscript.heightShare * 10 / height;
    const VariableState& vars = run.variables;
    double left = 0, right = 0;
    int lines = 0;
    // Only the lines measured: a line's margin column is never 0.
    for (int line = 1; line <= std::min(run.record.lineCount, 20); ++line) {
        const int l = vars.leftMarginColumns[line], r = vars.rightMarginColumns[line];
        // A line with both columns 0 was not measured. Counting it would give it a left margin of
        // -1 pixel and a right one as wide as the page, and spoil both means.
        if (l == 0 && r == 0) continue;
        // Columns count from 1, so ink that begins in column 201 has 200 blank columns before it:
        // 20 mm at 0.1 mm a pixel. On the right, ink that ends in column 1900 of 2100 also leaves
        // 200 columns, or 20 mm.
        left += (l - 1) * mmPerPixel;
        right += (width - r) * mmPerPixel;
        ++lines;
    }
    // Without a measured line there is no mean: the margins stay unset rather than 0, which would
    // claim that the writing touches the edge.
    if (lines > 0) {
        f.leftMarginMm = left / lines;
        f.rightMarginMm = right / lines;
    }
    // The row counts from 1 too, hence the 1 taken off. A row of 0 gives a margin of 0 and not a
    // negative one. This figure needs no measured line.
    f.topMarginMm = std::max(0, run.state.firstInkRow - 1) * mmPerPixel;
    return f;
}

Refusal refusalOf(const AnalysisResult& run, bool french) {
    // The texts of the refusal are kept in code page 1252 and converted here, because the reports
    // read the strings of a Refusal as UTF-8.
    Refusal refusal{fromCp1252(analysisImpossibleText(french)),
                    fromCp1252(refusalReasonText(run, french))};
    // Only this outcome gets a further sentence of advice, put after the reason in the same
    // paragraph.
    if (run.outcome == AnalysisOutcome::NoTextLine)
        refusal.reason += " " + designedText(kDesignTexts.noTextLineAdvice, french).toStdString();
    return refusal;
}

// One wording for the PDF's first page and its document title, the HTML's title and heading, and
// the caption of the SVG.
QString reportTitle(const DesignedRun& run) {
    return designedText(kDesignTexts.title, run.french).arg(QString::fromStdString(run.fileName));
}

QPageSize::PageSizeId localePageSize() {
    // Letter where the system's measures are those of the United States, A4 everywhere else, the
    // United Kingdom's imperial measures included.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                              : QPageSize::A4;
}

// Gives the finished PDF as bytes and touches no file.
std::string pdfReport(const DesignedRun& run, QPageSize::PageSizeId size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Resolution and page layout come before PdfLayout, whose constructor turns them into its
        // width, height and point size.
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(size), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        writer.setTitle(reportTitle(run));
        writer.setCreator(run.version.empty() ? QStringLiteral("Scriptal")
                                              : QString::fromStdString(run.version));
        PdfLayout layout(writer, run);
        // The whole document is laid out before the painter starts, because each page prints the
        // total number of pages.
        layout.layOut();
        QPainter painter(&writer);
        layout.paint(painter);
        // Ending the painter completes the document, and the block closes the writer, before the
        // bytes are read. Read earlier, the PDF would lack its end.
        painter.end();
    }
    std::string pdf = buffer.data().toStdString();
    // Done on the finished bytes, since it replaces a field in place.
    setCreationDate(pdf, run.analysedAt);
    return pdf;
}

// Builds one document that needs no other file: the style stands in its head, the picture is
// embedded as base64 and the chart as inline SVG.
std::string htmlReport(const DesignedRun& run) {
    const bool fr = run.french;
    QString html;
    html += "<!DOCTYPE html>\n<html lang=\"" + QString(fr ? "fr" : "en") + "\">\n<head>\n";
    html += "<meta charset=\"utf-8\">\n<title>" + escaped(reportTitle(run)) + "</title>\n";
    if (!run.version.empty())
        html += "<meta name=\"generator\" content=\"" +
                escaped(QString::fromStdString(run.version)) + "\">\n";
    html += "<style>" + QString(kStyle);
    // The classes beside the traits' marks, in the chart's colours.
    for (int c = 1; c <= kClasses; ++c)
        html += QString("td.c%1 { background: %2; color: %3; }\n")
                    .arg(c)
                    .arg(classColour(c).name(), wordsOnClass(c).name());
    html += "</style>\n</head>\n<body>\n";
    html += "<header>\n<h1>" + escaped(reportTitle(run)) + "</h1>\n<table class=\"title\">\n";
    for (const auto& [label, value] : titleBlock(run))
        html += "<tr><th>" + escaped(label) + "</th><td>" + escaped(value) + "</td></tr>\n";
    html += "</table>\n";
    // The same condition as in the PDF, so that both reports warn of an assumed height or neither
    // does.
    if (heightIsDefault(run))
        html += "<p class=\"warning\" role=\"alert\">\u26a0 " +
                escaped(designedText(kDesignTexts.heightWarning, fr)) + "</p>\n";
    html += "</header>\n";
    if (run.refusal) {
        html += "<h2>" + escaped(designedText(kDesignTexts.refusedTitle, fr)) + "</h2>\n";
        for (const QString& words : refusalParagraphs(*run.refusal))
            html += "<p class=\"refusal\">" + escaped(words) + "</p>\n";
    }
    html += "<h2>" + escaped(designedText(kDesignTexts.pageTitle, fr)) + "</h2>\n";
    // From here on a refused run differs from the others: it gets this sentence and the picture
    // with its legend, but no chart, table, sections or closing text.
    if (run.refusal) html += "<p>" + escaped(designedText(kDesignTexts.refusedPage, fr)) + "</p>\n";
    html += "<figure class=\"page\"><img alt=\"" +
            escaped(designedText(kDesignTexts.pageTitle, fr)) + "\" src=\"data:image/png;base64," +
            QString::fromLatin1(pngBytes(pagePictureImage(run.page, 2, kHtmlNumberPx)).toBase64()) +
            "\"></figure>\n";
    html += htmlLegend(run.page, fr);
    if (!run.refusal) {
        html += "<h2>" + escaped(designedText(kDesignTexts.classesTitle, fr)) + "</h2>\n";
        ChartFrame frame;
        frame.title = false;  // the heading above says it
        html += "<figure class=\"chart\">" +
                inlineSvg(chartSvg(run.chart, fr, ChartPart::Classes, frame)) + "</figure>\n";
        if (run.measured) html += measuredTable(run);
        html += "<h2>" + escaped(designedText(kDesignTexts.report, fr)) + "</h2>\n";
        html += "<p class=\"note\">" + escaped(designedText(kDesignTexts.origins.listNote, fr)) +
                "</p>\n";
        html += "<div class=\"sections\">\n";
        for (const ListedPart& part : listedParts(run)) {
            html += "<section>\n<h3>" + escaped(part.heading) + "</h3>\n";
            // Marked items, headings and origins are rows of a table, while remarks are
            // paragraphs, which may not stand between rows. This flag remembers whether a table is
            // open.
            bool inTable = false;
            for (const ListedRow& line : part.rows) {
                // For a marked item, a remark and another marked item, the first opens a table,
                // the remark closes it before its paragraph, and the third opens a new one. Rows
                // of the same kind in a row change nothing.
                const bool tableRow = line.kind != ListedRow::Item || line.mark;
                if (tableRow && !inTable) html += "<table class=\"marks\">\n";
                if (!tableRow && inTable) html += "</table>\n";
                inTable = tableRow;
                const QString words = escaped(line.words);
                // The table has three columns: words, mark and class. Headings and origins span
                // all three, and an item without a class still gets an empty third cell, so that
                // the marks stay in line.
                if (line.kind == ListedRow::Group)
                    html += "<tr class=\"variable\"><th colspan=\"3\">" + words + "</th></tr>\n";
                else if (line.kind == ListedRow::From)
                    html += inTable
                                ? "<tr class=\"from\"><td colspan=\"3\">" + words + "</td></tr>\n"
                                : "<p class=\"from\">" + words + "</p>\n";
                else if (!line.mark)
                    html += "<p class=\"remark\">" + words + "</p>\n";
                else
                    html += "<tr><td>" + words + "</td><td class=\"mark\">" +
                            QString::number(*line.mark) + "</td>" +
                            (line.variableClass
                                 ? "<td class=\"class c" + QString::number(line.variableClass) +
                                       "\">" + QString::number(line.variableClass) + "</td>"
                                 : QString("<td></td>")) +
                            "</tr>\n";
            }
            // A part that ends on a table row leaves its table open; it must be closed before the
            // section is.
            if (inTable) html += "</table>\n";
            html += "</section>\n";
        }
        html += "</div>\n<h2>" + escaped(designedText(kDesignTexts.readingTitle, fr)) + "</h2>\n";
        html +=
            "<p class=\"closing\">" + escaped(designedText(kDesignTexts.reading, fr)) + "</p>\n";
    }
    html += "</body>\n</html>\n";
    // Converts to UTF-8, as the charset in the head declares.
    return html.toStdString();
}

// This chart stands alone, so it brings what a report's page would supply: the run's title as a
// caption and a white margin of 24 px. It holds the trait marks too, which the reports list in
// their sections instead.
std::string svgChart(const DesignedRun& run) {
    ChartFrame frame;
    frame.caption = reportTitle(run);
    frame.marginPx = 24;
    return chartSvg(run.chart, run.french, ChartPart::Both, frame);
}

// The report is complete in memory before the file is handed its new content. The result is that
// of replace(), for the caller to check.
bool writePdfReport(Files& files, const std::string& path, const DesignedRun& run) {
    return files.replace(path, pdfReport(run));
}

// Works like writePdfReport, with the HTML document as the content.
bool writeHtmlReport(Files& files, const std::string& path, const DesignedRun& run) {
    return files.replace(path, htmlReport(run));
}

}  // namespace scriptal
