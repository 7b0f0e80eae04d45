// SPDX-License-Identifier: GPL-3.0-or-later
// What every analysis run must satisfy, whatever its picture: the fuzz targets abort on the
// first broken rule so that libFuzzer keeps the input.
#pragma once

#include <algorithm>

#include "fuzz/check.h"
#include "picture/raster.h"
#include "report/report_builder.h"
#include "variables/analysis_run.h"
#include "variables/page_analysis.h"
#include "variables/variable_names.h"

namespace scriptal::fuzzing {

// Runs the analysis of `picture` as the batch tool does, in the windows of `preparation` when
// it has some, builds the report in both languages when there is one, and checks the result,
// which it returns.
inline AnalysisResult analyseAndCheck(Raster picture, const PagePreparation& preparation = {}) {
    Manuscript manuscript;
    manuscript.name = "FUZZ.BMP";
    manuscript.raster = picture;
    NullFeedback feedback;
    AnalysisOptions options;
    options.keepMeasuredValues = true;  // as a JSON or CSV run
    const AnalysisResult result = analysePreparedPage(picture, preparation, options, feedback);
    // Each window's run may drop its last pass.
    const int windows = std::max<int>(1, static_cast<int>(preparation.windows.size()));
    const RunRecord& record = result.record;
    switch (result.outcome) {
        case AnalysisOutcome::Report:
            break;
        case AnalysisOutcome::Rejected:
            check(!record.lineLoopStarted);
            return result;
        case AnalysisOutcome::NoTextLine:
            check(record.lineLoopStarted && record.passes.empty());
            return result;
        case AnalysisOutcome::Stopped:  // nothing stops the batch tool's runs
        default:
            check(false);
    }
    // The closing drops the last pass when its base line is the top of the ink.
    const int passes = static_cast<int>(record.passes.size());
    check(record.lineLoopStarted && passes >= 1);
    check(record.lineCount <= passes && passes <= record.lineCount + windows);
    for (int i = 1; i < passes; ++i) check(record.passes[i].number > record.passes[i - 1].number);

    const VariableTable& table = result.variables.table;
    for (int variable = 1; variable <= kVariables; ++variable) {
        int sum = 0;
        for (int c = 1; c <= kClasses; ++c) {
            const int share = table.byClass[variable][c];
            check(share >= 0 && share <= 100);
            sum += share;
        }
        check(sum <= 100);
        check(table.measurementCount[variable] >= 0);
        // Each measurement keeps the value its rule read, but of the two rules that read more.
        if (variable != kForcedBreaks && variable != kLowerEdgeSinuosity)
            check(table.values[variable].size() ==
                  static_cast<size_t>(table.measurementCount[variable]));
    }
    for (const bool french : {false, true}) {
        const ReportLines lines = buildReport(french, result, manuscript);
        check(lines.size() >= 144 && lines.size() <= 157);
    }
    return result;
}

}  // namespace scriptal::fuzzing
