// SPDX-License-Identifier: GPL-3.0-or-later
// Digitization: reads a picture into the pixel matrix, finds the ink bounds, the ink density
// and the most ink runs of one row, and optionally removes isolated pixels.
#pragma once

#include "analysis/analysis_feedback.h"
#include "analysis/analysis_state.h"
#include "picture/raster.h"

namespace scriptal {

// Fills `page` from `picture`: scans it row by row, left to right, painting each kept ink pixel red
// and each removed speck white. The feedback is asked before every pixel whether to stop; a stop
// ends the scan there and gives false. Cleaning changes `picture` and, after a complete scan, the
// picture shown. A feedback that does not follow each pixel is asked once before each row, and
// nothing is painted.
bool digitizePicture(DigitizedPage& page, Raster& picture, bool removeIsolatedPixels,
                     AnalysisFeedback& feedback);

}  // namespace scriptal
