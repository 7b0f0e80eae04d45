// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes through the programs' picture loader to the analysis and the report.
// A run must end (libFuzzer's -timeout makes a hang a finding) and keep the rules of
// run_checks.h.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/run_checks.h"
#include "picture/picture_loader.h"

using namespace scriptal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadedPicture loaded = pictureFromBytes({data, size}, PictureSize::FitToPage);
    if (!loaded.raster) {
        fuzzing::check(loaded.failure != PictureLoadFailure::None);
        return 0;
    }
    const Raster& raster = *loaded.raster;
    if (loaded.preparation.windows.empty())
        fuzzing::check(raster.width() <= kPageWidthPx && raster.height() <= kPageHeightPx);
    // Every window the matrix holds, inside its page, the next one above; the same in each of
    // the page's other readings.
    const auto checkWindows = [](const std::vector<PixelBox>& windows, const Raster& page) {
        for (size_t i = 0; i < windows.size(); ++i) {
            const PixelBox& w = windows[i];
            fuzzing::check(w.width >= 1 && w.height >= 1 && w.width <= kPageWidthPx &&
                           w.height <= kPageHeightPx && w.x >= 0 && w.y >= 0 &&
                           w.x + w.width <= page.width() && w.y + w.height <= page.height());
            if (i > 0) fuzzing::check(windows[i - 1].y == w.y + w.height);
        }
    };
    checkWindows(loaded.preparation.windows, raster);
    for (const PageReading& reading : loaded.preparation.otherReadings) {
        fuzzing::check(!reading.windows.empty());
        checkWindows(reading.windows, reading.raster);
    }
    const AnalysisResult page =
        fuzzing::analyseAndCheck(std::move(*loaded.raster), loaded.preparation);

    // The page twice, as one writer's two pages: twice its lines and its measurements.
    const AnalysisResult writer = mergeRuns({{&page, 0, 0}, {&page, 0, 0}}, AnalysisOptions{});
    fuzzing::check(writer.outcome == page.outcome);
    if (page.outcome == AnalysisOutcome::Report) {
        fuzzing::check(writer.record.lineCount == 2 * page.record.lineCount);
        for (int v = 1; v <= kVariables; ++v)
            fuzzing::check(writer.variables.table.measurementCount[v] ==
                           2 * page.variables.table.measurementCount[v]);
    }
    return 0;
}
