// Digitization: reads a manuscript's picture into the pixel matrix, finds the ink bounds, the
// ink density and the most ink runs of one row, and optionally removes isolated pixels.
#pragma once

#include "analysis/analysis_state.h"
#include "analysis/manuscript.h"
#include "platform/desktop.h"

namespace scriptal {

// Scans m.raster row by row, left to right, painting each kept ink pixel red and each removed
// speck white in the image window. A mouse click before any pixel asks whether to stop; Yes
// sets s.scanStopped and ends the scan there. Cleaning (s.options.removeIsolatedPixels == 1)
// changes m.raster and, after a complete scan, the picture shown. `french` chooses the language of
// the texts.
void digitizePicture(AnalysisState& s, Manuscript& m, Desktop& d, bool french);

}  // namespace scriptal
