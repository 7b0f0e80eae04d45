#include "batch/picture_analysis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

#include "analysis/heights_file.h"
#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "platform/headless_desktop.h"
#include "platform/message_catalogue.h"
#include "variables/analysis_run.h"

namespace scriptal {
namespace {

const char* outcomeName(PictureOutcome o) {
    switch (o) {
        case PictureOutcome::Report:
            return "report";
        case PictureOutcome::Rejected:
            return "rejected";
        case PictureOutcome::Impossible:
            return "impossible";
        case PictureOutcome::Unreadable:
            return "unreadable";
    }
    return "";
}

QJsonArray intArray(const int* first, const int* last) {
    QJsonArray a;
    for (const int* p = first; p != last; ++p) a.append(*p);
    return a;
}

std::string describeRun(const PictureResult& result, const Manuscript& manuscript,
                        const AnalysisResult& run) {
    const AnalysisState& state = run.state;
    const VariableState& vars = run.variables;
    const RunRecord& rec = run.record;
    QJsonObject json;
    json["file"] = QString::fromStdString(fromCp1252(result.name));
    json["outcome"] = outcomeName(result.outcome);
    if (result.outcome == PictureOutcome::Unreadable) {
        json["message"] = QString::fromStdString(fromCp1252(result.message));
        return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() + "\n";
    }
    json["width"] = manuscript.raster.width();
    json["height"] = manuscript.raster.height();
    json["realHeightCm"] = manuscript.realHeightCm;
    json["inkBounds"] = QJsonObject{{"firstColumn", state.firstInkColumn},
                                    {"lastColumn", state.lastInkColumn},
                                    {"firstLine", state.firstInkRow},
                                    {"lastLine", state.lastInkRow}};
    json["density"] = state.inkDensity;
    json["transitionsMax"] = rec.pageMostInkRunsAfterScan;
    if (rec.lineLoopStarted) {
        json["meanWhiteRun"] = state.meanWhiteRunRows;
        QJsonArray passes;
        for (const LinePass& pass : rec.passes) {
            QJsonObject entry{{"n", pass.number},
                              {"slope", pass.baseLine.slopeRowsPerColumn},
                              {"base", pass.baseLine.rowAtColumn0},
                              {"front", pass.upperFrontAtColumn0},
                              {"measured", pass.measured}};
            if (pass.measured) {
                entry["medianZoneHeight"] = pass.medianZoneHeightRows;
                entry["medianZoneOffset"] = pass.medianZoneOffsetRows;
            }
            passes.append(entry);
        }
        json["passes"] = passes;
    }
    if (result.outcome == PictureOutcome::Report) {
        json["lineCount"] = rec.lineCount;
        QJsonArray variables;
        for (int var = 1; var <= kVariables; ++var) {
            const auto& row = vars.table.byClass[var];
            variables.append(
                QJsonObject{{"variable", var},
                            {"measurements", vars.table.measurementCount[var]},
                            {"percentages", intArray(row.data() + 1, row.data() + 8)}});
        }
        json["variables"] = variables;
        json["margins"] = QJsonObject{{"left", intArray(vars.leftMarginColumns.data() + 1,
                                                        vars.leftMarginColumns.data() + 21)},
                                      {"right", intArray(vars.rightMarginColumns.data() + 1,
                                                         vars.rightMarginColumns.data() + 21)},
                                      {"leftCode", vars.leftMarginShape},
                                      {"rightRegular", vars.rightMarginRegular}};
        json["meanDirection"] = state.meanDirectionDegrees;
    } else {
        json["message"] = QString::fromStdString(fromCp1252(result.message));
    }
    return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

}  // namespace

std::optional<Raster> loadPictureFile(Files& files, const std::string& path, bool french,
                                      std::string& message) {
    LoadedPicture loaded = readPictureFile(files, path, PictureSize::FitToPage);
    if (!loaded.raster) {
        const bool missing = loaded.failure == PictureLoadFailure::Missing;
        message = inLanguage(missing ? kMessages.fileMissing : kMessages.unreadableFile, french);
    }
    return std::move(loaded.raster);
}

PictureResult analysePictureFile(const std::string& path, const PictureOptions& options,
                                 const HeightsFile* heights) {
    PictureResult result;
    result.name = toCp1252(std::filesystem::path(path).filename().string());

    HeadlessDesktop desk;
    Manuscript manuscript;
    manuscript.name = result.name;
    auto raster = loadPictureFile(desk.files(), path, options.french, result.message);
    AnalysisResult run;
    if (raster) {
        manuscript.raster = std::move(*raster);
        // The heights file is only read: the batch tool never writes it.
        if (!options.height && heights) {
            if (auto h = heights->lookup(manuscript.name)) manuscript.realHeightCm = *h;
        }
        if (manuscript.realHeightCm <= 0) manuscript.realHeightCm = kDefaultRealHeightCm;
        // The height as the options dialog would confirm it, through its text.
        manuscript.realHeightCm =
            realHeightFromText(formatHeight(options.height.value_or(manuscript.realHeightCm)));
        AnalysisOptions chosen = options.options;
        chosen.realHeightCm = manuscript.realHeightCm;
        NullFeedback feedback;
        run = runAnalysis(manuscript.raster, chosen, feedback);
        if (run.outcome == AnalysisOutcome::Report) {
            result.outcome = PictureOutcome::Report;
            result.lines = buildReport(options.french, run, manuscript);
        } else {
            result.outcome =
                run.record.lineLoopStarted ? PictureOutcome::Impossible : PictureOutcome::Rejected;
            result.message = analysisImpossibleText(options.french);
        }
    }
    if (options.json) result.json = describeRun(result, manuscript, run);
    return result;
}

}  // namespace scriptal
