// SPDX-License-Identifier: GPL-3.0-or-later
// Words wrapped in lines of a width, as the designed reports set their titles, their title
// blocks and their paragraphs: broken between words, or inside a word longer than the line (a
// long file name), never past the width.
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <QTextLayout>

namespace scriptal {

// Lays `layout` out in lines of `width` (units of its paint device); returns its height.
double layOutWrapped(QTextLayout& layout, double width);

// Draws `words` wrapped in `width` with their top left at `at`; returns their height.
double drawWrapped(QPainter& painter, QPointF at, double width, const QFont& font,
                   const QString& words);

}  // namespace scriptal
