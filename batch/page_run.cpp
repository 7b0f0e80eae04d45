// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/page_run.h"

#include <filesystem>

#include "analysis/analysis_options.h"
#include "batch/designed_forms.h"
#include "batch/run_pictures.h"
#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/message_catalogue.h"
#include "report/refusal_text.h"
#include "variables/page_analysis.h"

namespace scriptal {

// Takes one page from its file to an analysed run, and then to its report or its refusal.
// analysePage loads the raster through loadPictureFile, settles the real height, runs the analysis
// and notes the outcome; analysedPicture hands the page on to buildReportOf or buildRefusalOf by
// that outcome. All of it travels in one PageRun. The height must be settled before the analysis,
// which reads it from the options, and buildReportOf gives the recorded drawing away, so a page's
// report is built from it once.
PictureFileRead loadPictureFile(const Files& files, const std::string& path, bool french,
                                Manuscript* details) {
    LoadedPicture loaded = readPictureFile(files, path, PictureSize::FitToPage);
    PictureFileRead read;
    read.reason = unreadableReasonText(loaded, french);
    // Filled before the raster is looked at, so the caller gets the resolution and the preparation
    // of a failed load too. The preparation is moved out: nothing below may read it from loaded.
    if (details) {
        details->resolution = loaded.resolution;
        details->preparation = std::move(loaded.preparation);
        details->heightShare = loaded.heightShare;
    }
    if (!loaded.raster) {
        const bool missing = loaded.failure == PictureLoadFailure::Missing;
        // Copies: a reference to a member would bring the whole catalogue into the tool.
        constexpr Bilingual kFileMissing = kMessages.fileMissing;
        constexpr Bilingual kUnreadableFile = kMessages.unreadableFile;
        read.message = inLanguage(missing ? kFileMissing : kUnreadableFile, french);
    }
    read.raster = std::move(loaded.raster);
    return read;
}

std::string pictureNameOf(const std::string& path) {
    if (path == kStandardInputPicture) return "stdin";
    return toCp1252(std::filesystem::path(path).filename().string());
}

std::string preparedPageName(const std::string& outputStem) {
    return outputStem + ".prepared.png";
}

PageRun analysePage(const std::string& path, const PictureOptions& options,
                    const HeightsFile* heights, const std::string& outputStem) {
    PageRun page;
    PictureResult& result = page.result;
    Manuscript& manuscript = page.manuscript;
    result.path = path;
    result.name = pictureNameOf(path);
    const LocalFiles localFiles;
    manuscript.name = result.name;
    PictureFileRead read =
        loadPictureFile(options.pictureFiles ? *options.pictureFiles : localFiles, path,
                        options.french, &manuscript);
    result.message = std::move(read.message);
    result.reason = std::move(read.reason);
    HeightSource& source = result.heightSource;
    // A first answer, replaced further down by HeightsFile or Resolution when one of them supplies
    // the height. A page that cannot be loaded keeps this one.
    source = options.height ? HeightSource::Option : HeightSource::Default;
    // Leaves before any outcome is set, but with the message and the reason in place. The code
    // below may count on a raster.
    if (!read.raster) return page;
    manuscript.raster = std::move(*read.raster);
    result.prepared = !manuscript.preparation.windows.empty();
    if (!options.savePreparedFolder.empty() && !manuscript.preparation.windows.empty()) {
        // analyseWriterPages passes an empty stem, so each of its pages falls back to its own file
        // name: scans/a12.tif is saved as a12.prepared.png.
        const std::string stem =
            outputStem.empty() ? std::filesystem::path(path).stem().string() : outputStem;
        const std::string target =
            (std::filesystem::path(options.savePreparedFolder) / preparedPageName(stem)).string();
        const DesignedForms* forms = designedForms();
        constexpr Bilingual kNoGuiModule = kMessages.noGuiModule;
        // A page that could not be saved does not stop the analysis: the failure is kept as text
        // beside the outcome.
        result.preparedPageFailure =
            forms ? forms->savePreparedPage(target, manuscript.raster, options.french)
                  : target + ": " + fromCp1252(inLanguage(kNoGuiModule, options.french));
    }
    // The heights file is only read: the batch tool never writes it. A name that Windows-1252
    // cannot spell has no record, nor has standard input, and a record out of range counts as
    // none.
    const std::optional<std::string> recordName =
        toCp1252Exactly(std::filesystem::path(path).filename().string());
    if (!options.height && heights && recordName && path != kStandardInputPicture) {
        if (auto h = heights->lookup(*recordName); h && isRealHeightCm(*h)) {
            manuscript.realHeightCm = *h;
            source = HeightSource::HeightsFile;
        }
    }
    // Zero or less means that no record gave a height. With a height option the proposal is still
    // worked out here, but value_or below passes it over and the source stays Option.
    if (manuscript.realHeightCm <= 0) {
        manuscript.realHeightCm = proposedRealHeightCm(manuscript);
        if (!options.height && heightFromResolutionCm(manuscript.resolution))
            source = HeightSource::Resolution;
    }
    // The height as the options dialog would confirm it, through its text.
    manuscript.realHeightCm =
        realHeightFromText(formatHeight(options.height.value_or(manuscript.realHeightCm)));
    page.chosen = options.options;
    page.chosen.realHeightCm = manuscript.realHeightCm;
    page.chosen.keepMeasuredValues =
        options.format == OutputFormat::Json || options.format == OutputFormat::Csv ||
        options.format == OutputFormat::Pdf || options.format == OutputFormat::Html;
    // A raster that shows part of the page is analysed with that part's height: 29.7 cm with a
    // share of 0.5 gives 14.85 here, while page.chosen keeps 29.7.
    AnalysisOptions ofRaster = page.chosen;  // the real height of the rows analysed
    if (manuscript.heightShare != 1) ofRaster.realHeightCm *= manuscript.heightShare;
    std::optional<RecordingFeedback> recording;
    NullFeedback nothing;
    if (isDesignedFormat(options.format)) recording.emplace(manuscript.raster);
    page.run =
        analysePreparedPage(manuscript.raster, manuscript.preparation, ofRaster,
                            recording ? static_cast<AnalysisFeedback&>(*recording) : nothing);
    // The run was made with the height of its rows; from here on its options carry the height of
    // the whole page, as page.chosen does.
    page.run.options = page.chosen;
    if (recording) page.drawing = recording->take();
    if (page.run.outcome == AnalysisOutcome::Report) {
        result.outcome = PictureOutcome::Report;
    } else {
        // Without a report, what counts is how far the run came: once the line loop has started
        // the page is Impossible, before that it is Rejected.
        result.outcome =
            page.run.record.lineLoopStarted ? PictureOutcome::Impossible : PictureOutcome::Rejected;
        result.message = analysisImpossibleText(options.french);
        result.reason = refusalReasonText(page.run, options.french, &manuscript.preparation);
    }
    return page;
}

void buildReportOf(PictureResult& result, const PictureOptions& options, const Manuscript& shown,
                   const AnalysisResult& run, const AnalysisOptions& chosen,
                   std::optional<PageDrawing>& drawing, const std::string& writer) {
    // Built first, as the text lines below are read from result.report.
    result.report = buildReportModel(run, shown);
    // Only the text form prints the lines; JSON and CSV describe the run from the model.
    if (options.format == OutputFormat::Text)
        result.lines = reportLinesOf(result.report, options.french);
    if (!drawing) return;
    if (const DesignedForms* forms = designedForms())
        result.document = forms->document(
            {result, options, shown, run, chosen, std::move(*drawing), writer, false});
}

void buildRefusalOf(PictureResult& result, const PictureOptions& options, const PageRun& page) {
    if (!page.drawing) return;
    if (const DesignedForms* forms = designedForms())
        result.document = forms->document(
            {result, options, page.manuscript, page.run, page.chosen, *page.drawing, "", true});
}

PageRun analysedPicture(const std::string& path, const PictureOptions& options,
                        const HeightsFile* heights, const std::string& outputStem) {
    PageRun page = analysePage(path, options, heights, outputStem);
    if (page.result.outcome == PictureOutcome::Report)
        buildReportOf(page.result, options, page.manuscript, page.run, page.chosen, page.drawing,
                      "");
    else if (page.result.outcome != PictureOutcome::Unreadable)
        buildRefusalOf(page.result, options, page);
    return page;
}

}  // namespace scriptal
