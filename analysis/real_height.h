// The analysis options dialog: the real height of the picture, in cm, and the three analysis
// options, asked at the start of every analysis run.
#pragma once

#include "analysis/analysis_state.h"
#include "analysis/heights_file.h"
#include "analysis/manuscript.h"
#include "platform/desktop.h"

namespace scriptal {

// Shows the dialog for manuscript `m` (popup: the output chosen, 1 screen, 2 printer, 3 disk,
// 4 clipboard; it only changes the title). Confirmed: optionsConfirmed true, realHeightCm and the
// options from the dialog, and a record appended to `heights` when the height changed. Cancelled or
// closed: optionsConfirmed false, options kept. A height not above 0 becomes 5 cm either way.
void askAnalysisOptions(AnalysisState& s, Manuscript& m, Desktop& d, HeightsFile* heights,
                        bool french, int popup);

}  // namespace scriptal
