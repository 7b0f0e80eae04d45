// SPDX-License-Identifier: GPL-3.0-or-later
// The report's words as a designed report prints them. The text report keeps the spelling of
// its Windows-1252 lines, which leave the capitals of French without their accents
// ("GENERALITES", "Energie"); a designed report writes French as French.
#pragma once

#include <QString>

#include <string>

namespace scriptal {

// A heading or a line of the report (Windows-1252) in the designed reports' spelling.
QString designedWording(const std::string& reportText, bool french);

}  // namespace scriptal
