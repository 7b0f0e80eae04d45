// SPDX-License-Identifier: GPL-3.0-or-later
// The report's words as a designed report prints them, and the designed reports' own. The text
// report keeps the spelling of its Windows-1252 lines, which leave the capitals of French without
// their accents
// ("GENERALITES", "Energie"); a designed report writes French as French.
#pragma once

#include <QString>

#include <string>

#include "platform/message_catalogue.h"

namespace scriptal {

// A heading or a line of the report (Windows-1252) in the designed reports' spelling.
QString designedWording(const std::string& reportText, bool french);

// Words of the designed reports themselves (UTF-8) in the chosen language; French keeps its
// space before high punctuation (: ; ? !) and before %, a no-break one, so that no line starts
// with them.
QString designedText(const Bilingual& words, bool french);

// A decimal number as the language writes it (12.5, 12,5), never "-0".
QString designedDecimal(double x, int decimals, bool french);

}  // namespace scriptal
