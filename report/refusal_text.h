// SPDX-License-Identifier: GPL-3.0-or-later
// Why an analysis run gave no report, and what usually helps, in the user's language.
#pragma once

#include <string>

#include "picture/picture_loader.h"
#include "variables/analysis_run.h"

namespace scriptal {

// For a run that ended Rejected: the test the page failed, the value and the range expected,
// then what helps; for NoTextLine, that no text line was found. Windows-1252, in the chosen
// language; "" for a run that gave a report or was stopped. For a page the preparation brought
// to the analysis (`preparation` with windows), the advice fits it and what it saw follows.
std::string refusalReasonText(const AnalysisResult& run, bool french,
                              const PagePreparation* preparation = nullptr);

// Why a picture file gave no raster, after "Unreadable file.": damaged or truncated (with what
// the image library said of it), a header that claims far more pixels than the file holds, a
// JPEG of too many scans. Windows-1252, in the chosen language; "" for any other failure.
std::string unreadableReasonText(const LoadedPicture& picture, bool french);

}  // namespace scriptal
