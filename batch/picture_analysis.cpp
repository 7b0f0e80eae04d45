#include "batch/picture_analysis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

#include "analysis/heights_file.h"
#include "picture/picture_decoder.h"
#include "platform/cp1252.h"
#include "platform/headless_desktop.h"

namespace scriptal {
namespace {

constexpr int kOptionsConfirm = 105;  // the options dialog's confirm button
constexpr int kHeightEdit = 101;
constexpr int kMarginsBox = 102;
constexpr int kDirectionBox = 103;
constexpr int kCleaningBox = 104;

// Confirms the options dialog with the chosen options, and the height when one was given.
DialogResult confirmOptions(const DialogSpec& form, const PictureOptions& o) {
    DialogResult r = DialogResult::untouched(form, kOptionsConfirm);
    if (o.height) r.edits[kHeightEdit] = formatHeight(*o.height);
    r.checks[kMarginsBox] = o.options.interpretMargins == 1;
    r.checks[kDirectionBox] = o.options.interpretDirection == 1;
    r.checks[kCleaningBox] = o.options.removeIsolatedPixels == 1;
    return r;
}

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

std::string describeRun(const PictureResult& r, const Manuscript& m, const Analysis& a,
                        const RunRecord& rec) {
    const AnalysisState& s = a.state;
    const VariableState& v = a.vars;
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
    o["transitionsMax"] = rec.transitionsAfterScan;
    if (rec.lineLoopStarted) {
        o["meanWhiteRun"] = s.meanWhiteRunRows;
        QJsonArray passes;
        for (const LinePass& p : rec.passes) {
            QJsonObject j{{"n", p.n},
                          {"slope", p.slope},
                          {"base", p.base},
                          {"front", p.front},
                          {"measured", p.measured}};
            if (p.measured) {
                j["medianZoneHeight"] = p.hzm;
                j["medianZoneOffset"] = p.dzm;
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
    const auto bytes = files.readAtMost(path, kLargestPictureFileBytes);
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
    m.imageWindow = 2;
    auto raster = loadPictureFile(desk.files(), path, options.french, result.message);
    Analysis a;
    RunRecord record;
    if (raster) {
        m.raster = std::move(*raster);
        // The heights file is read here so that the run never writes it.
        if (!options.height && heights) {
            if (auto h = heights->lookup(m.name)) m.realHeightCm = *h;
        }
        m.heightsLookedUp = true;
        desk.defaultResponder = [&options](const DialogSpec& form) {
            return confirmOptions(form, options);
        };
        a.state.options = options.options;
        runAnalysis(a, m, RunContext{desk, nullptr, options.french, 3, &record});
        if (reportReady(a.state)) {
            result.outcome = PictureOutcome::Report;
            result.lines = buildReport(options.french, a.state, a.vars, m);
        } else {
            result.outcome =
                record.lineLoopStarted ? PictureOutcome::Impossible : PictureOutcome::Rejected;
            result.message = desk.messages.empty() ? std::string() : desk.messages.back().text;
        }
    }
    if (options.json) result.json = describeRun(result, m, a, record);
    return result;
}

}  // namespace scriptal
