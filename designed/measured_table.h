// SPDX-License-Identifier: GPL-3.0-or-later
// The table of what the variables measured, as the designed reports give it beside the chart:
// for each measured variable its measurements, the mean, median and standard deviation of the
// values its class rule read, their unit, and the class limits the rule applied.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "variables/analysis_run.h"
#include "variables/value_summary.h"

namespace scriptal {

// The values each variable's class rule read, summed up in its unit (variables 1..20).
using MeasuredValues = std::array<ValueSummary, kVariables + 1>;

// Of a run that kept its values (AnalysisOptions::keepMeasuredValues); none otherwise.
std::optional<MeasuredValues> measuredValues(const AnalysisResult& run);

// One row of the table, its words in the chosen language (UTF-8).
struct MeasuredRow {
    int variable = 0;
    QString name;  // "8 Segment width"
    int measurements = 0;
    // Empty for a variable whose rule reads no value, or that kept none.
    QString mean, median, sd;
    QString unit;    // "mm", "% of the median-zone height"
    QString limits;  // "≤ 10 · 49 · 74 · 100 · 125 · 150"
};

// The rows of the variables measured, variable 1 first; `measurements` by variable.
std::vector<MeasuredRow> measuredRows(const MeasuredValues& values,
                                      const std::array<int, kVariables + 1>& measurements,
                                      bool french);

}  // namespace scriptal
