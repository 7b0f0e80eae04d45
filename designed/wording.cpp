// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/wording.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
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

QString designedText(const Bilingual& words, bool french) {
    QString s = QString::fromUtf8(french ? words.fr : words.en);
    if (!french) return s;
    // Not before a placeholder: "classe %1" is a class, not a percentage.
    static const QRegularExpression space(QStringLiteral(" (?=[:;?!]|%(?![0-9]))"));
    return s.replace(space, QStringLiteral("\u00a0"));
}

QString designedDecimal(double x, int decimals, bool french) {
    // Rounded first, so that a value that rounds to zero is written without its minus sign.
    const double scale = std::pow(10.0, decimals);
    QString s = QString::number(std::round(x * scale) / scale + 0.0, 'f', decimals);
    if (french) s.replace('.', ',');
    return s;
}

}  // namespace scriptal
