// SPDX-License-Identifier: GPL-3.0-or-later
// What the batch tool makes with Qt Gui and Qt SVG: the designed reports (PDF, HTML, SVG), the
// prepared page's PNG, and the QGuiApplication they draw in. Behind this interface, so that a
// run of text, JSON or CSV neither links nor loads those libraries: the tool loads them, with
// the first output that needs them, from its module (libscriptal-gui.so).
#pragma once

class QCoreApplication;

#include <memory>
#include <string>

#include "analysis/analysis_options.h"
#include "analysis/manuscript.h"
#include "batch/picture_analysis.h"
#include "designed/page_recording.h"
#include "picture/raster.h"
#include "variables/analysis_run.h"

namespace scriptal {

// What a designed report shows of one run.
struct DesignedPage {
    const PictureResult& result;    // its name and height source; its report, of a Report
    const PictureOptions& options;  // the format, the language, the date
    const Manuscript& shown;
    const AnalysisResult& run;
    const AnalysisOptions& chosen;  // the options with the page's real height
    PageDrawing drawing;
    std::string writer;    // UTF-8; "" for a single picture
    bool refused = false;  // the page's refusal instead of its figures, chart and report
};

struct DesignedForms {
    // The document of page.options.format (PDF, HTML or SVG): an SVG only of a report.
    std::string (*document)(DesignedPage&& page);
    // Writes the prepared page, 1-bit, as a PNG at `target`, whole or not at all, marked as
    // one, where no other file stands; returns why it was not written (UTF-8), or "".
    std::string (*savePreparedPage)(const std::string& target, const Raster& raster, bool french);
    // The application a run of designed reports draws in: a QGuiApplication, on the offscreen
    // platform unless one is chosen, so that no display is needed.
    std::unique_ptr<QCoreApplication> (*application)(int& argc, char** argv);
};

// The program's designed forms; nullptr when it has none (its module could not be loaded).
// Defined by the program: linked in (gui_parts_linked.cpp) or loaded (cli/gui_module_loader.cpp).
const DesignedForms* designedForms();

// The designed forms drawn with Qt Gui and Qt SVG (batch/designed_forms.cpp).
const DesignedForms& qtDesignedForms();

}  // namespace scriptal
