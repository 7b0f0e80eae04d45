// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes through the programs' picture loader to the analysis and the report.
// A run must end (libFuzzer's -timeout makes a hang a finding) and keep the rules of
// run_checks.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/run_checks.h"
#include "picture/picture_loader.h"

using namespace scriptal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadedPicture loaded = pictureFromBytes({data, size}, PictureSize::FitToPage);
    if (!loaded.raster) {
        fuzzing::check(loaded.failure != PictureLoadFailure::None);
        return 0;
    }
    fuzzing::check(loaded.raster->width() <= kPageWidthPx &&
                   loaded.raster->height() <= kPageHeightPx);
    fuzzing::analyseAndCheck(std::move(*loaded.raster));
    return 0;
}
