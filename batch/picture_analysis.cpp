#include "batch/picture_analysis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

#include "analysis/heights_file.h"
#include "picture/picture_decoder.h"
#include "platform/cp1252.h"
#include "platform/headless_desktop.h"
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

std::string describeRun(const PictureResult& r, const Manuscript& m, const AnalysisResult& run) {
    const AnalysisState& s = run.state;
    const VariableState& v = run.variables;
    const RunRecord& rec = run.record;
    QJsonObject o;
    o["file"] = QString::fromStdString(fromCp1252(r.name));
    o["outcome"] = outcomeName(r.outcome);
    if (r.outcome == PictureOutcome::Unreadable) {
        o["message"] = QString::fromStdString(fromCp1252(r.message));
        return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n";
    }
    o["width"] = m.raster.width();
    o["height"] = m.raster.height();
    o["realHeightCm"] = m.realHeightCm;
    o["inkBounds"] = QJsonObject{{"firstColumn", s.firstInkColumn},
                                 {"lastColumn", s.lastInkColumn},
                                 {"firstLine", s.firstInkRow},
                                 {"lastLine", s.lastInkRow}};
    o["density"] = s.inkDensity;
    o["transitionsMax"] = rec.pageMostInkRunsAfterScan;
    if (rec.lineLoopStarted) {
        o["meanWhiteRun"] = s.meanWhiteRunRows;
        QJsonArray passes;
        for (const LinePass& p : rec.passes) {
            QJsonObject j{{"n", p.number},
                          {"slope", p.baseLine.slopeRowsPerColumn},
                          {"base", p.baseLine.rowAtColumn0},
                          {"front", p.upperFrontAtColumn0},
                          {"measured", p.measured}};
            if (p.measured) {
                j["medianZoneHeight"] = p.medianZoneHeightRows;
                j["medianZoneOffset"] = p.medianZoneOffsetRows;
            }
            passes.append(j);
        }
        o["passes"] = passes;
    }
    if (r.outcome == PictureOutcome::Report) {
        o["lineCount"] = rec.lineCount;
        QJsonArray vars;
        for (int var = 1; var <= kVariables; ++var) {
            const auto& row = v.table.byClass[var];
            vars.append(QJsonObject{{"variable", var},
                                    {"measurements", v.table.measurementCount[var]},
                                    {"percentages", intArray(row.data() + 1, row.data() + 8)}});
        }
        o["variables"] = vars;
        o["margins"] = QJsonObject{
            {"left", intArray(v.leftMarginColumns.data() + 1, v.leftMarginColumns.data() + 21)},
            {"right", intArray(v.rightMarginColumns.data() + 1, v.rightMarginColumns.data() + 21)},
            {"leftCode", v.leftMarginShape},
            {"rightRegular", v.rightMarginRegular}};
        o["meanDirection"] = s.meanDirectionDegrees;
    } else {
        o["message"] = QString::fromStdString(fromCp1252(r.message));
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

}  // namespace

std::optional<Raster> loadPictureFile(Files& files, const std::string& path, bool french,
                                      std::string& message) {
    if (!files.exists(path)) {
        message = toCp1252(french ? "Ce fichier n'existe pas !" : "This file doesn't exist !");
        return std::nullopt;
    }
    const auto bytes = files.readAll(path);
    std::optional<GreyPicture> grey;
    if (bytes) {
        grey = decodePicture(
            std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    }
    if (!grey) {
        message = toCp1252(french ? "Lecture impossible." : "Unreadable file.");
        return std::nullopt;
    }
    if (grey->width <= 640 && grey->height <= 480) return toRaster(*grey);
    return toRaster(reduceToFit(*grey, 640, 480));
}

PictureResult analysePictureFile(const std::string& path, const PictureOptions& options,
                                 const HeightsFile* heights) {
    PictureResult result;
    result.name = toCp1252(std::filesystem::path(path).filename().string());

    HeadlessDesktop desk;
    Manuscript m;
    m.name = result.name;
    auto raster = loadPictureFile(desk.files(), path, options.french, result.message);
    AnalysisResult run;
    if (raster) {
        m.raster = std::move(*raster);
        // The heights file is only read: the batch tool never writes it.
        if (!options.height && heights) {
            if (auto h = heights->lookup(m.name)) m.realHeightCm = *h;
        }
        if (m.realHeightCm <= 0) m.realHeightCm = kDefaultRealHeightCm;
        // The height as the options dialog would confirm it, through its text.
        m.realHeightCm = realHeightFromText(formatHeight(options.height.value_or(m.realHeightCm)));
        AnalysisOptions chosen = options.options;
        chosen.realHeightCm = m.realHeightCm;
        NullFeedback feedback;
        run = runAnalysis(m.raster, chosen, feedback);
        if (run.outcome == AnalysisOutcome::Report) {
            result.outcome = PictureOutcome::Report;
            result.lines = buildReport(options.french, run, m);
        } else {
            result.outcome =
                run.record.lineLoopStarted ? PictureOutcome::Impossible : PictureOutcome::Rejected;
            result.message = analysisImpossibleText(options.french);
        }
    }
    if (options.json) result.json = describeRun(result, m, run);
    return result;
}

}  // namespace scriptal
