// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/mark_origin.h"

#include "designed/wording.h"
#include "report/design_texts.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

QString variableWords(int variable, bool french) {
    return designedText(variableName(variable).words, french);
}

}  // namespace

// Picks the sentence for the origin's source and fills its markers; which fields of the origin are
// read depends on that source, so the others have no effect on the text.
QString originText(const ItemOrigin& origin, bool french) {
    const OriginTexts& t = kDesignTexts.origins;
    // The cast cuts the fraction instead of rounding: 12.9 gives "12". Only the three margin cases
    // use it.
    const QString percent = QString::number(static_cast<int>(origin.value));
    switch (origin.source) {
        case ItemSource::VariableClass:
            return designedText(t.variableClass, french)
                .arg(variableWords(origin.variable, french))
                .arg(origin.variableClass);
        case ItemSource::LeftMargin:
            return designedText(t.leftMargin, french).arg(percent);
        case ItemSource::RightMargin:
            return designedText(t.rightMargin, french).arg(percent);
        case ItemSource::TopMargin:
            return designedText(t.topMargin, french).arg(percent);
        case ItemSource::LeftMarginShape:
            return designedText(t.leftMarginShape, french);
        case ItemSource::RightMarginShape:
            return designedText(t.rightMarginShape, french);
        case ItemSource::Direction:
            return designedText(t.direction, french).arg(designedDecimal(origin.value, 2, french));
        case ItemSource::Potentiality:
            // Both numbers go in through one arg call, which fills the two markers in a single
            // pass.
            return designedText(t.potentiality, french)
                .arg(designedDecimal(origin.value, 2, french),
                     designedDecimal(origin.secondValue, 2, french));
    }
    // Reached only by a source that no case names; the text is then empty.
    return {};
}

// The values are compared exactly, not as printed: margins of 12.2 and 12.7 both read 12, yet
// count as two origins.
bool sameOrigin(const ItemOrigin& a, const ItemOrigin& b) {
    return a.source == b.source && a.variable == b.variable && a.variableClass == b.variableClass &&
           a.value == b.value && a.secondValue == b.secondValue;
}

QString variableGroupText(int variable, int measurements, bool french) {
    const OriginTexts& t = kDesignTexts.origins;
    const QString words =
        designedText(measurements == 1 ? t.variableGroupOne : t.variableGroup, french)
            .arg(variable)
            .arg(variableWords(variable, french));
    // The count is filled in only for the plural wording, which also serves zero measurements.
    return measurements == 1 ? words : words.arg(measurements);
}

}  // namespace scriptal
