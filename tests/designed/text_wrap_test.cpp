// SPDX-License-Identifier: GPL-3.0-or-later
// Words wrapped in lines of a width: between words, inside a word longer than the line, never
// past the width.
#include <QTextLine>

#include "designed/text_wrap.h"
#include "tests/designed/designed_fixture.h"

namespace scriptal {
namespace {

using TextWrap = testing::Designed;

struct Lines {
    std::vector<QString> texts;
    double widest = 0, height = 0;
};

Lines wrapped(const QString& words, double width) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    QTextLayout layout(words, font);
    Lines lines;
    lines.height = layOutWrapped(layout, width);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines.texts.push_back(words.mid(line.textStart(), line.textLength()));
        lines.widest = std::max(lines.widest, line.naturalTextWidth());
    }
    return lines;
}

TEST_F(TextWrap, BreaksBetweenWordsWhereItCan) {
    const Lines lines = wrapped("margins interpreted, direction interpreted", 260);
    ASSERT_EQ(lines.texts.size(), 2u);
    EXPECT_EQ(lines.texts[0], "margins interpreted, ");
    EXPECT_EQ(lines.texts[1], "direction interpreted");
    EXPECT_LE(lines.widest, 260);
}

TEST_F(TextWrap, BreaksALongNameAnywhereAndKeepsItWhole) {
    const QString name = testing::kLongPictureName;
    const Lines lines = wrapped(name, 300);
    EXPECT_GE(lines.texts.size(), 4u);
    QString joined;
    for (const QString& t : lines.texts) joined += t;
    EXPECT_EQ(joined, name);
    EXPECT_LE(lines.widest, 300);
    EXPECT_GT(lines.height, 20 * static_cast<double>(lines.texts.size()));
}

// Short words take one line, and no words too: a row of a title block keeps its height.
TEST_F(TextWrap, ShortWordsTakeOneLine) {
    const Lines lines = wrapped("SAMPLE.BMP", 300);
    ASSERT_EQ(lines.texts.size(), 1u);
    EXPECT_EQ(wrapped("", 300).height, lines.height);
}

}  // namespace
}  // namespace scriptal
