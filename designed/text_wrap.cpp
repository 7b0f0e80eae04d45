// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/text_wrap.h"

#include <QTextOption>

namespace scriptal {

// Breaks words into lines of a given width with Qt's text layout and stacks them. drawWrapped lays
// its words out through layOutWrapped, so a height measured beforehand with the same font, width
// and device matches what is drawn.
double layOutWrapped(QTextLayout& layout, double width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

double drawWrapped(QPainter& painter, QPointF at, double width, const QFont& font,
                   const QString& words) {
    QTextLayout layout(words, font, painter.device());
    const double height = layOutWrapped(layout, width);
    layout.draw(&painter, at);
    return height;
}

}  // namespace scriptal
