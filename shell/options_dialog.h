// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis options dialog: the real height of the picture, in cm, and the three analysis
// options, asked at the start of every analysis run.
#pragma once

#include <optional>

#include "analysis/analysis_options.h"
#include "analysis/heights_file.h"
#include "analysis/manuscript.h"
#include "platform/desktop.h"
#include "shell/shell_state.h"

namespace scriptal {

// The dialog's controls.
enum OptionsControl {
    kOptionsLabel = 100,
    kOptionsHeightEdit,
    kOptionsMarginsBox,
    kOptionsDirectionBox,
    kOptionsCleaningBox,
    kOptionsConfirm,
    kOptionsCancel,
};

// The options a run gets from the stored ones: a box is on for 1.
AnalysisOptions analysisOptionsOf(const StoredAnalysisOptions& stored, double realHeightCm);

// Shows the dialog for `manuscript` (popup: the output chosen, 1 screen, 2 printer, 3 disk,
// 4 clipboard, 5 PDF report, 6 HTML report; it only changes the title). Confirmed: its realHeightCm
// and `stored` from the dialog, a record appended to `heights` when the height changed, and the
// options of the run. Cancelled or closed: nothing, `stored` kept. A height not above 0 becomes 5
// cm either way. A heights file that cannot be read is told before the dialog, once while
// `heightsUnreadableTold` stays false (which it then becomes); a height that cannot be
// recorded is told after the confirmed dialog, and the options are returned all the same.
std::optional<AnalysisOptions> askAnalysisOptions(StoredAnalysisOptions& stored,
                                                  Manuscript& manuscript, Desktop& desktop,
                                                  HeightsFile* heights, bool french, int popup,
                                                  bool& heightsUnreadableTold);

}  // namespace scriptal
