// SPDX-License-Identifier: GPL-3.0-or-later
// What each mark of a designed report comes from, in a few words: the variable and the class
// whose share a trait's mark is, the margin or the direction a general remark reads, the
// classes the closing assessment weighs.
#pragma once

#include <QString>

#include "report/report_model.h"

namespace scriptal {

// The origin of an item, in the chosen language: "Segment width, class 3", "left margin: 12 %
// of the width", "mean line direction: -0.84°".
QString originText(const ItemOrigin& origin, bool french);

// Two items of one origin share its line.
bool sameOrigin(const ItemOrigin& a, const ItemOrigin& b);

// The heading of a variable's traits: its number, its name and its measurements,
// "8 Segment width (113 measurements)".
QString variableGroupText(int variable, int measurements, bool french);

}  // namespace scriptal
