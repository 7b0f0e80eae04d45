// SPDX-License-Identifier: GPL-3.0-or-later
#include "designed/measured_table.h"

#include <QStringList>

#include <cstring>

#include "designed/wording.h"
#include "report/design_texts.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

// A value as the language writes it, with no more decimals than it has, at most `decimals`.
QString value(double x, int decimals, bool french) {
    // Rounds first, then cuts the zeros at the end: with two decimals 2.5 goes from "2.50" to
    // "2.5", and 3 from "3.00" to "3".
    QString s = designedDecimal(x, decimals, french);
    // Without a decimal mark the zeros belong to the number itself; cutting them would turn 120
    // into 12.
    if (s.contains(french ? ',' : '.')) {
        while (s.endsWith('0')) s.chop(1);
        // Once all decimals are gone the mark would be left hanging, as in "3.", so it goes too.
        if (s.endsWith(',') || s.endsWith('.')) s.chop(1);
    }
    return s;
}

// Values of a unit written in mm are given to the hundredth, the others to the tenth.
int decimalsOf(const MeasuredUnit& unit) {
    return std::strcmp(unit.unit, "mm") == 0 ? 2 : 1;
}

// Compares the unit by its text and puts known units into the chosen language; a unit not named
// here is shown as it stands in both languages.
QString unitWords(int variable, const MeasuredUnit& unit, bool french) {
    const MeasuredTexts& t = kDesignTexts.measured;
    const char* u = unit.unit;
    if (std::strcmp(u, "mm") == 0) return designedText(t.mm, french);
    if (std::strcmp(u, "degrees") == 0) return designedText(t.degrees, french);
    if (std::strcmp(u, "ink runs") == 0) return designedText(t.inkRuns, french);
    if (std::strcmp(u, "%") != 0) return QString::fromUtf8(u);
    // The French table starts at variable 1 in slot 0, unlike the arrays indexed by the variable
    // number itself, so `variable` must be at least 1.
    const char* of = french ? kMeasuredOfFrench[static_cast<size_t>(variable - 1)] : unit.of;
    if (*of == 0) return designedText(t.percent, french);
    return designedText(t.percentOf, french).arg(QString::fromUtf8(of));
}

// Writes the comparison sign once, ahead of all limits: 1.5, 2 and 3 under AtMost become "≤ 1.5 ·
// 2 · 3". Limits are converted to the shown unit and keep up to six decimals, so fine class bounds
// aren't rounded like the means.
QString limitsWords(const MeasuredUnit& unit, bool french) {
    QStringList limits;
    for (const double limit : unit.limits) limits << value(inUnit(limit, unit), 6, french);
    const char* rule = unit.rule == LimitsRule::AtMost  ? "≤ "
                       : unit.rule == LimitsRule::Below ? "< "
                                                        : "≥ ";
    return QString::fromUtf8(rule) + limits.join(QString::fromUtf8(" · "));
}

}  // namespace

// Gives nothing when the run did not keep its values; otherwise summarises each variable in its
// own unit, stored under its number from 1.
std::optional<MeasuredValues> measuredValues(const AnalysisResult& run) {
    const VariableTable& table = run.variables.table;
    if (!table.keepsValues) return std::nullopt;
    MeasuredValues values;
    for (int var = 1; var <= kVariables; ++var)
        values[static_cast<size_t>(var)] =
            summaryOf(table.values[static_cast<size_t>(var)], measuredUnit(var));
    return values;
}

std::vector<MeasuredRow> measuredRows(const MeasuredValues& values,
                                      const std::array<int, kVariables + 1>& measurements,
                                      bool french) {
    std::vector<MeasuredRow> rows;
    for (int var = 1; var <= kVariables; ++var) {
        if (!isMeasuredVariable(var)) continue;
        const MeasuredUnit& unit = measuredUnit(var);
        const ValueSummary& summary = values[static_cast<size_t>(var)];
        MeasuredRow row;
        row.variable = var;
        row.name = QString::number(var) + " " + designedText(variableName(var).words, french);
        row.measurements = measurements[static_cast<size_t>(var)];
        // A variable without a unit still gets a row with its name and count, but no figures or
        // limits.
        if (*unit.unit == 0) {
            row.unit = designedText(kDesignTexts.measured.noValue, french);
            rows.push_back(row);
            continue;
        }
        // With no values the mean, median and deviation stay unset, while unit and limits are
        // still filled in.
        if (summary.count > 0) {
            const int decimals = decimalsOf(unit);
            row.mean = value(summary.mean, decimals, french);
            row.median = value(summary.median, decimals, french);
            row.sd = value(summary.sd, decimals, french);
        }
        row.unit = unitWords(var, unit, french);
        row.limits = limitsWords(unit, french);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace scriptal
