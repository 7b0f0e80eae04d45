// SPDX-License-Identifier: GPL-3.0-or-later
// Why an analysis run gave no report, and what usually helps, in the user's language.
#pragma once

#include <string>

#include "variables/analysis_run.h"

namespace scriptal {

// For a run that ended Rejected: the test the page failed, the value and the range expected,
// then what helps; for NoTextLine, that no text line was found. Windows-1252, in the chosen
// language; "" for a run that gave a report or was stopped.
std::string refusalReasonText(const AnalysisResult& run, bool french);

}  // namespace scriptal
