// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/wording.h"

#include <array>
#include <utility>

#include "platform/cp1252.h"

namespace scriptal {
namespace {

// The text report's French words and their French spelling, UTF-8: a capital keeps its accent,
// as do the lower-case words that lost theirs, and "au-dessus" takes its hyphen.
constexpr std::array<std::pair<const char*, const char*>, 6> kFrenchSpelling = {{
    {"GENERALITES", "GÉNÉRALITÉS"},
    {"CAPACITE OPERATIONNELLE", "CAPACITÉ OPÉRATIONNELLE"},
    {"Energie", "Énergie"},
    {"Egocentrisme", "Égocentrisme"},
    {"l'energie", "l'énergie"},
    {"Au dessus de", "Au-dessus de"},
}};

}  // namespace

QString designedWording(const std::string& reportText, bool french) {
    QString words = QString::fromStdString(fromCp1252(reportText));
    if (!french) return words;
    for (const auto& [written, spelled] : kFrenchSpelling)
        words.replace(QString::fromUtf8(written), QString::fromUtf8(spelled));
    return words;
}

}  // namespace scriptal
