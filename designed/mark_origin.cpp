// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/mark_origin.h"

#include "report/design_texts.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

QString text(const Bilingual& b, bool french) {
    return QString::fromUtf8(french ? b.fr : b.en);
}

QString decimal(double x, int decimals, bool french) {
    QString s = QString::number(x + 0.0, 'f', decimals);  // +0.0: never "-0"
    if (french) s.replace('.', ',');
    return s;
}

QString variableWords(int variable, bool french) {
    const Bilingual& name = variableName(variable).words;
    return QString::fromUtf8(french ? name.fr : name.en);
}

}  // namespace

QString originText(const ItemOrigin& origin, bool french) {
    const OriginTexts& t = kDesignTexts.origins;
    const QString percent = QString::number(static_cast<int>(origin.value));
    switch (origin.source) {
        case ItemSource::VariableClass:
            return text(t.variableClass, french)
                .arg(variableWords(origin.variable, french))
                .arg(origin.variableClass);
        case ItemSource::LeftMargin:
            return text(t.leftMargin, french).arg(percent);
        case ItemSource::RightMargin:
            return text(t.rightMargin, french).arg(percent);
        case ItemSource::TopMargin:
            return text(t.topMargin, french).arg(percent);
        case ItemSource::LeftMarginShape:
            return text(t.leftMarginShape, french);
        case ItemSource::RightMarginShape:
            return text(t.rightMarginShape, french);
        case ItemSource::Direction:
            return text(t.direction, french).arg(decimal(origin.value, 2, french));
        case ItemSource::Potentiality:
            return text(t.potentiality, french)
                .arg(decimal(origin.value, 2, french), decimal(origin.secondValue, 2, french));
    }
    return {};
}

bool sameOrigin(const ItemOrigin& a, const ItemOrigin& b) {
    return a.source == b.source && a.variable == b.variable && a.variableClass == b.variableClass &&
           a.value == b.value && a.secondValue == b.secondValue;
}

QString variableGroupText(int variable, int measurements, bool french) {
    const OriginTexts& t = kDesignTexts.origins;
    const QString words = text(measurements == 1 ? t.variableGroupOne : t.variableGroup, french)
                              .arg(variable)
                              .arg(variableWords(variable, french));
    return measurements == 1 ? words : words.arg(measurements);
}

}  // namespace scriptal
