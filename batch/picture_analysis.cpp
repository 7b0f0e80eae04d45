// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/picture_analysis.h"

#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "analysis/analysis_options.h"
#include "analysis/heights_file.h"
#include "batch/run_pictures.h"
#include "designed/designed_report.h"
#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "platform/desktop.h"
#include "platform/message_catalogue.h"
#include "report/refusal_text.h"
#include "variables/analysis_run.h"
#include "variables/page_analysis.h"

namespace scriptal {

const std::array<const char*, kVariables> kVariableNames = {
    "stroke_thickness", "stroke_evenness",      "underside_rise",
    "stroke_closeness", "underside_angle",      "letter_intricacy",
    "unmeasured_7",     "segment_width",        "word_gaps",
    "forced_breaks",    "median_zone_height",   "median_zone_position",
    "unmeasured_13",    "lower_edge_sinuosity", "line_spacing",
    "letter_length",    "letter_eye_shape",     "slant",
    "slant_regularity", "word_spacing",
};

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

const char* heightSourceName(HeightSource s) {
    switch (s) {
        case HeightSource::Option:
            return "option";
        case HeightSource::HeightsFile:
            return "heightsFile";
        case HeightSource::Resolution:
            return "resolution";
        case HeightSource::Default:
            return "default";
    }
    return "";
}

QString utf8Text(const std::string& cp1252) {
    return QString::fromStdString(fromCp1252(cp1252));
}

// A path as text: UTF-8 when it is, otherwise read as Windows-1252, as older systems wrote
// names.
std::string pathText(const std::string& path) {
    const QString utf8 = QString::fromUtf8(path);
    if (!utf8.contains(QChar::ReplacementCharacter) ||
        path.find("\xEF\xBF\xBD") != std::string::npos)
        return path;
    return fromCp1252(path);
}

QJsonArray intArray(const int* first, const int* last) {
    QJsonArray a;
    for (const int* p = first; p != last; ++p) a.append(*p);
    return a;
}

// mm, rounded to 1/100 mm.
double roundedMm(double mm) {
    return std::nearbyint(mm * 100) / 100;
}

struct RunAccount {
    const PictureResult& result;
    const PictureOptions& options;
    const Manuscript& manuscript;
    const AnalysisResult& run;
    HeightSource heightSource;
    const WriterResult* writer = nullptr;  // of a writer's report: its pages
};

QJsonObject optionsObject(const PictureOptions& o) {
    QJsonObject options{{"lang", o.french ? "fr" : "en"},
                        {"margins", o.options.interpretMargins},
                        {"direction", o.options.interpretDirection},
                        {"clean", o.options.removeIsolatedPixels}};
    options["heightCm"] = o.height ? QJsonValue(*o.height) : QJsonValue();
    return options;
}

const char* pageTestName(PageTest test) {
    switch (test) {
        case PageTest::InkDensity:
            return "inkDensity";
        case PageTest::StrokesPer100Columns:
            return "strokesPer100Columns";
    }
    return "";
}

// The test a run without a report failed: a page test with its value and range, or no text
// line; with the reason as the user reads it.
QJsonObject rejectionObject(const AnalysisResult& run, const std::string& reason) {
    QJsonObject object{{"test", "textLine"}};
    if (const std::optional<PageRefusal> refusal = pageRefusal(run.state);
        refusal && run.outcome == AnalysisOutcome::Rejected)
        object = QJsonObject{{"test", pageTestName(refusal->test)},
                             {"value", refusal->value},
                             {"lowest", refusal->lowest},
                             {"highest", refusal->highest}};
    object["reason"] = utf8Text(reason);
    return object;
}

QJsonObject boxObject(const PixelBox& box) {
    return {{"x", box.x}, {"y", box.y}, {"width", box.width}, {"height", box.height}};
}

QJsonObject preparationObject(const PagePreparation& p) {
    QJsonArray windows;
    for (const PixelBox& w : p.windows) windows.append(boxObject(w));
    QJsonArray leftOut;
    for (const LeftOutPart& part : p.leftOut) {
        QJsonObject entry = boxObject(part.box);
        entry["kind"] = part.kind == LeftOutKind::Edge ? "edge" : "rule";
        leftOut.append(entry);
    }
    return {{"inverted", p.inverted},
            {"sheet", boxObject(p.sheet)},
            {"xHeightPx", std::nearbyint(p.xHeightPx * 100) / 100},
            {"strokeWidthPx", std::nearbyint(p.strokeWidthPx * 100) / 100},
            {"scale", std::nearbyint(p.scale * 10000) / 10000},
            {"threshold", QJsonObject{{"method", "sauvola"},
                                      {"windowPx", p.thresholdWindowPx},
                                      {"k", kSauvolaSensitivity}}},
            {"writing", boxObject(p.writing)},
            {"windows", windows},
            {"leftOut", leftOut}};
}

std::string describeRun(const RunAccount& a) {
    const PictureResult& result = a.result;
    const AnalysisState& state = a.run.state;
    const VariableState& vars = a.run.variables;
    const RunRecord& rec = a.run.record;
    QJsonObject json;
    json["file"] = QString::fromStdString(pathText(result.path));
    json["outcome"] = outcomeName(result.outcome);
    json["version"] = SCRIPTAL_VERSION;
    json["options"] = optionsObject(a.options);
    if (a.writer) {
        QJsonArray pages;
        for (const PictureResult& page : a.writer->pages)
            pages.append(QJsonObject{{"file", QString::fromStdString(pathText(page.path))},
                                     {"outcome", outcomeName(page.outcome)}});
        json["writer"] = QJsonObject{{"pages", pages},
                                     {"pagesReported", a.writer->pagesReported},
                                     {"linesReported", a.writer->linesReported}};
    }
    if (result.outcome == PictureOutcome::Unreadable) {
        json["message"] = utf8Text(result.message);
        if (!result.reason.empty()) json["reason"] = utf8Text(result.reason);
        return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() + "\n";
    }
    const Manuscript& manuscript = a.manuscript;
    // Pixels are square: the real height over the rows gives the size of one pixel.
    const double mmPerPixel =
        manuscript.realHeightCm * manuscript.heightShare * 10 / manuscript.raster.height();
    json["width"] = manuscript.raster.width();
    json["height"] = manuscript.raster.height();
    json["realHeightCm"] = manuscript.realHeightCm;
    json["heightSource"] = heightSourceName(a.heightSource);
    json["mmPerPixel"] = mmPerPixel;
    json["inkBounds"] = QJsonObject{{"firstColumn", state.firstInkColumn},
                                    {"lastColumn", state.lastInkColumn},
                                    {"firstLine", state.firstInkRow},
                                    {"lastLine", state.lastInkRow}};
    if (!manuscript.preparation.windows.empty())
        json["preparation"] = preparationObject(manuscript.preparation);
    json["density"] = state.inkDensity;
    json["transitionsMax"] = rec.pageMostInkRunsAfterScan;
    if (rec.lineLoopStarted) {
        json["meanWhiteRun"] = state.meanWhiteRunRows;
        QJsonArray passes;
        for (size_t i = 0; i < rec.passes.size(); ++i) {
            const LinePass& pass = rec.passes[i];
            QJsonObject entry{{"n", pass.number},
                              {"slope", pass.baseLine.slopeRowsPerColumn},
                              {"base", pass.baseLine.rowAtColumn0},
                              {"front", pass.upperFrontAtColumn0},
                              {"measured", pass.measured}};
            if (pass.measured) {
                entry["medianZoneHeight"] = pass.medianZoneHeightRows;
                entry["medianZoneOffset"] = pass.medianZoneOffsetRows;
                entry["medianZoneHeightMm"] = roundedMm(pass.medianZoneHeightRows * mmPerPixel);
            }
            // The white from this line's base line down to the upper front of the line below.
            if (i > 0)
                entry["interlineMm"] =
                    roundedMm((rec.passes[i - 1].upperFrontAtColumn0 - pass.baseLine.rowAtColumn0) *
                              mmPerPixel);
            passes.append(entry);
        }
        json["passes"] = passes;
    }
    if (result.outcome == PictureOutcome::Report) {
        json["lineCount"] = rec.lineCount;
        QJsonArray variables;
        for (int var = 1; var <= kVariables; ++var) {
            const auto& row = vars.table.byClass[var];
            const auto& counts = rec.classCounts[var];
            variables.append(
                QJsonObject{{"variable", var},
                            {"name", kVariableNames[var - 1]},
                            {"measurements", vars.table.measurementCount[var]},
                            {"counts", intArray(counts.data() + 1, counts.data() + 8)},
                            {"percentages", intArray(row.data() + 1, row.data() + 8)}});
        }
        json["variables"] = variables;
        // Only the lines measured: a line's margin column is never 0.
        QJsonArray left, right, leftMm, rightMm;
        for (int line = 1; line <= std::min(rec.lineCount, 20); ++line) {
            const int l = vars.leftMarginColumns[line], r = vars.rightMarginColumns[line];
            if (l == 0 && r == 0) continue;
            left.append(l);
            right.append(r);
            leftMm.append(roundedMm((l - 1) * mmPerPixel));
            rightMm.append(roundedMm((manuscript.raster.width() - r) * mmPerPixel));
        }
        json["margins"] = QJsonObject{{"left", left},
                                      {"right", right},
                                      {"leftMm", leftMm},
                                      {"rightMm", rightMm},
                                      {"leftCode", vars.leftMarginShape},
                                      {"rightRegular", vars.rightMarginRegular}};
        json["meanDirection"] = state.meanDirectionDegrees;
        QJsonArray marks;
        for (const MarkedItem& item : markedItems(result.lines))
            marks.append(QJsonObject{{"section", utf8Text(item.section)},
                                     {"text", utf8Text(item.text)},
                                     {"mark", item.mark}});
        json["marks"] = marks;
    } else {
        json["message"] = utf8Text(result.message);
        json["rejectedBy"] = rejectionObject(a.run, result.reason);
    }
    return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + csvField(fields[i]);
    return line + "\r\n";
}

std::string number(double x) {
    return QString::number(x, 'g', 12).toStdString();
}

std::string csvRowOf(const RunAccount& a) {
    const PictureResult& result = a.result;
    std::vector<std::string> f = {pathText(result.path), outcomeName(result.outcome),
                                  fromCp1252(result.message)};
    const bool loaded = result.outcome != PictureOutcome::Unreadable;
    if (loaded) {
        f.insert(f.end(), {number(a.manuscript.realHeightCm), heightSourceName(a.heightSource),
                           std::to_string(a.manuscript.raster.width()),
                           std::to_string(a.manuscript.raster.height())});
    } else {
        f.resize(f.size() + 4);
    }
    if (result.outcome == PictureOutcome::Report) {
        const VariableState& vars = a.run.variables;
        f.insert(f.end(),
                 {std::to_string(a.run.record.lineCount), number(a.run.state.meanDirectionDegrees),
                  std::to_string(vars.leftMarginShape),
                  std::to_string(vars.rightMarginRegular ? 0 : 1)});
        for (int var = 1; var <= kVariables; ++var) {
            f.push_back(std::to_string(vars.table.measurementCount[var]));
            for (int c = 1; c <= kClasses; ++c)
                f.push_back(std::to_string(vars.table.byClass[var][c]));
        }
    } else {
        f.resize(f.size() + 4 + kVariables * (1 + kClasses));
    }
    return csvLine(f);
}

}  // namespace

std::string csvHeader() {
    std::vector<std::string> names = {"file",
                                      "outcome",
                                      "reason",
                                      "real_height_cm",
                                      "real_height_source",
                                      "width_px",
                                      "height_px",
                                      "line_count",
                                      "mean_direction_deg",
                                      "left_margin_code",
                                      "right_margin_code"};
    for (const char* var : kVariableNames) {
        names.push_back(std::string(var) + "_measurements");
        for (int c = 1; c <= kClasses; ++c)
            names.push_back(std::string(var) + "_class" + std::to_string(c) + "_pct");
    }
    return csvLine(names);
}

PictureFileRead loadPictureFile(const Files& files, const std::string& path, bool french,
                                Manuscript* details) {
    LoadedPicture loaded = readPictureFile(files, path, PictureSize::FitToPage);
    PictureFileRead read;
    read.reason = unreadableReasonText(loaded, french);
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

namespace {

// The designed form of a run that ended with a report.
std::string designedDocument(const DesignedRun& run, OutputFormat format) {
    switch (format) {
        case OutputFormat::Pdf:
            return pdfReport(run);
        case OutputFormat::Html:
            return htmlReport(run);
        case OutputFormat::Svg:
            return chartSvg(run.chart, run.french);
        default:
            return {};
    }
}

void describe(PictureResult& result, const RunAccount& account) {
    if (account.options.format == OutputFormat::Json) result.json = describeRun(account);
    if (account.options.format == OutputFormat::Csv) result.csvRow = csvRowOf(account);
}

}  // namespace

namespace {

// The name a picture's report goes by (Windows-1252): its file name, "stdin" for the picture of
// standard input, which has none.
std::string pictureNameOf(const std::string& path) {
    if (path == kStandardInputPicture) return "stdin";
    return toCp1252(std::filesystem::path(path).filename().string());
}

}  // namespace

PictureResult unreadablePicture(const std::string& path, const std::string& message,
                                const PictureOptions& options) {
    PictureResult result;
    result.outcome = PictureOutcome::Unreadable;
    result.path = path;
    result.name = pictureNameOf(path);
    result.message = message;
    describe(result, {result, options, Manuscript{}, AnalysisResult{}, HeightSource::Default});
    return result;
}

std::string preparedPageName(const std::string& outputStem) {
    return outputStem + ".prepared.png";
}

namespace {

constexpr const char* kPreparedPageMark = "scriptal-report prepared page";

// Writes the prepared page, 1-bit, whole or not at all, marked as one, where no other file
// stands; returns why it was not written, or "".
std::string savePreparedPage(const std::string& target, const Raster& raster, bool french) {
    if (std::filesystem::exists(target)) {
        QImageReader existing(QString::fromStdString(target));
        if (existing.text(QStringLiteral("Software")) != QLatin1String(kPreparedPageMark)) {
            constexpr Bilingual kNotAPreparedPage = kMessages.notAPreparedPage;
            return target + ": " + fromCp1252(inLanguage(kNotAPreparedPage, french));
        }
    }
    QImage image(raster.width(), raster.height(), QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // bit 0 ink, as in the raster
    const size_t rowBytes = static_cast<size_t>((raster.width() + 7) / 8);
    for (int y = 0; y < raster.height(); ++y)
        std::memcpy(image.scanLine(y),
                    raster.bits.data() + static_cast<size_t>(y) * raster.stride(), rowBytes);
    image.setText(QStringLiteral("Software"), QLatin1String(kPreparedPageMark));
    QSaveFile file(QString::fromStdString(target));
    constexpr Bilingual kFileNotWritten = kMessages.fileNotWritten;
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return target + ": " + fromCp1252(inLanguage(kFileNotWritten, french));
    return {};
}

}  // namespace

namespace {

// One page analysed, before its report is built.
struct PageRun {
    PictureResult result;
    Manuscript manuscript;
    AnalysisResult run;
    AnalysisOptions chosen;  // the options with the page's real height
    std::optional<PageDrawing> drawing;
};

// Loads a page, finds its real height and analyses it; its result holds the outcome and, for a
// page without a report, why.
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
    source = options.height ? HeightSource::Option : HeightSource::Default;
    if (!read.raster) return page;
    manuscript.raster = std::move(*read.raster);
    if (!options.savePreparedFolder.empty() && !manuscript.preparation.windows.empty()) {
        const std::string stem =
            outputStem.empty() ? std::filesystem::path(path).stem().string() : outputStem;
        result.preparedPageFailure = savePreparedPage(
            (std::filesystem::path(options.savePreparedFolder) / preparedPageName(stem)).string(),
            manuscript.raster, options.french);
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
    AnalysisOptions ofRaster = page.chosen;  // the real height of the rows analysed
    if (manuscript.heightShare != 1) ofRaster.realHeightCm *= manuscript.heightShare;
    std::optional<RecordingFeedback> recording;
    NullFeedback nothing;
    if (isDesignedFormat(options.format)) recording.emplace(manuscript.raster);
    page.run =
        analysePreparedPage(manuscript.raster, manuscript.preparation, ofRaster,
                            recording ? static_cast<AnalysisFeedback&>(*recording) : nothing);
    page.run.options = page.chosen;
    if (recording) page.drawing = recording->take();
    if (page.run.outcome == AnalysisOutcome::Report) {
        result.outcome = PictureOutcome::Report;
    } else {
        result.outcome =
            page.run.record.lineLoopStarted ? PictureOutcome::Impossible : PictureOutcome::Rejected;
        result.message = analysisImpossibleText(options.french);
        result.reason = refusalReasonText(page.run, options.french);
    }
    return page;
}

// The report of a run that ended with one, in every form asked for.
void buildReportOf(PictureResult& result, const PictureOptions& options, const Manuscript& shown,
                   const AnalysisResult& run, const AnalysisOptions& chosen,
                   std::optional<PageDrawing>& drawing, const std::string& writer) {
    result.lines = buildReport(options.french, run, shown);
    if (drawing)
        result.document = designedDocument(
            {options.french, fromCp1252(result.name), writer, QDateTime::currentDateTime(),
             shown.realHeightCm, result.heightSource, chosen, std::move(*drawing),
             chartData(run, result.lines, options.french), result.lines},
            options.format);
}

}  // namespace

PictureResult analysePictureFile(const std::string& path, const PictureOptions& options,
                                 const HeightsFile* heights, const std::string& outputStem) {
    PageRun page = analysePage(path, options, heights, outputStem);
    if (page.result.outcome == PictureOutcome::Report)
        buildReportOf(page.result, options, page.manuscript, page.run, page.chosen, page.drawing,
                      "");
    describe(page.result,
             {page.result, options, page.manuscript, page.run, page.result.heightSource});
    return page.result;
}

WriterResult analyseWriterPages(const std::string& writer, const std::vector<std::string>& pages,
                                const PictureOptions& options, const HeightsFile* heights) {
    WriterResult out;
    std::vector<PageRun> runs;
    runs.reserve(pages.size());
    for (const std::string& path : pages) {
        PictureOptions page = options;
        if (!page.height && options.pageHeightCm) page.height = options.pageHeightCm(path);
        runs.push_back(analysePage(path, page, heights, {}));
        out.pages.push_back(runs.back().result);
    }
    // The page with most lines stands for the writer's margins, height and drawing.
    const PageRun* lead = nullptr;
    std::vector<RunPart> parts;
    for (const PageRun& page : runs) {
        if (page.result.outcome != PictureOutcome::Report) continue;
        parts.push_back({&page.run, 0, 0});
        ++out.pagesReported;
        out.linesReported += page.run.record.lineCount;
        if (!lead || page.run.record.lineCount > lead->run.record.lineCount) lead = &page;
    }
    PictureResult& result = out.writer;
    result.path = writer;
    result.name = toCp1252(writer);
    if (!lead) {
        // No report: the page that went furthest tells why.
        const PageRun* furthest = nullptr;
        for (const PageRun& page : runs)
            if (!furthest || (furthest->result.outcome == PictureOutcome::Unreadable &&
                              page.result.outcome != PictureOutcome::Unreadable))
                furthest = &page;
        constexpr Bilingual kNoPageReported = kMessages.noPageReported;
        result.message = inLanguage(kNoPageReported, options.french);
        if (furthest) {
            result.outcome = furthest->result.outcome;
            result.reason = furthest->result.path + ": " + furthest->result.message +
                            (furthest->result.reason.empty() ? "" : " " + furthest->result.reason);
            result.heightSource = furthest->result.heightSource;
        }
        describe(result, {result, options, furthest ? furthest->manuscript : Manuscript{},
                          furthest ? furthest->run : AnalysisResult{}, result.heightSource, &out});
        return out;
    }
    AnalysisResult merged = mergeRuns(parts, lead->chosen);
    // The margins are the lead page's: the pages' own frames differ.
    merged.state.firstInkColumn = lead->run.state.firstInkColumn;
    merged.state.lastInkColumn = lead->run.state.lastInkColumn;
    merged.state.firstInkRow = lead->run.state.firstInkRow;
    merged.state.lastInkRow = lead->run.state.lastInkRow;
    Manuscript shown = lead->manuscript;
    shown.name = result.name;
    result.outcome = PictureOutcome::Report;
    result.heightSource = lead->result.heightSource;
    // The lead's drawing goes into the report: the pages are not needed after it.
    std::optional<PageDrawing>& drawing = runs[static_cast<size_t>(lead - runs.data())].drawing;
    buildReportOf(result, options, shown, merged, lead->chosen, drawing, writer);
    describe(result, {result, options, shown, merged, result.heightSource, &out});
    return out;
}

}  // namespace scriptal
