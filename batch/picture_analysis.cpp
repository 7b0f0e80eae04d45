// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/picture_analysis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "analysis/analysis_options.h"
#include "analysis/heights_file.h"
#include "batch/designed_forms.h"
#include "batch/json_text.h"
#include "batch/page_run.h"
#include "batch/run_pictures.h"
#include "batch/utf8_repair.h"
#include "designed/page_recording.h"
#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "platform/desktop.h"
#include "platform/message_catalogue.h"
#include "report/refusal_text.h"
#include "variables/analysis_run.h"
#include "variables/page_analysis.h"
#include "variables/value_summary.h"
#include "variables/variable_names.h"

namespace scriptal {

namespace {

// Turns an analysed picture, or a writer's pages merged into one run, into a line of JSON or a row
// of CSV. The public functions fill a PictureResult, tie it to its run and manuscript in a
// RunAccount of references, and pass that to describe, which picks the form by the output format.
// describeRun and its helpers write the members of an object in alphabetical order of their keys,
// so a new one belongs at its place in that order. csvRowOf pushes its fields by position, so its
// order and number must stay those of csvHeader, blanks included.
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

std::string utf8Text(const std::string& cp1252) {
    return fromCp1252(cp1252);
}

// A path as text: UTF-8 when it is, otherwise read as Windows-1252, as older systems wrote
// names.
std::string pathText(const std::string& path) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    // A replacement character that the repair had to put in shows that the path is not UTF-8:
    // "caf" followed by the lone byte E9 then comes out as "café". A path that already holds that
    // character is returned as it is, since finding it after the repair proves nothing.
    if (utf8Repaired(path).find(kReplacement) == std::string::npos ||
        path.find(kReplacement) != std::string::npos)
        return path;
    return fromCp1252(path);
}

void intArray(JsonText& json, const int* first, const int* last) {
    json.beginArray();
    for (const int* p = first; p != last; ++p) json.value(*p);
    json.endArray();
}

// mm, rounded to 1/100 mm.
double roundedMm(double mm) {
    // nearbyint follows the current rounding mode, by default to the nearest and ties to even:
    // 2.346 becomes 234.6, then 235, then 2.35.
    return std::nearbyint(mm * 100) / 100;
}

// Pixels are square: the real height over the rows gives the size of one pixel, mm.
double mmPerPixelOf(const Manuscript& manuscript) {
    // heightShare cuts the page's height to the part the raster shows: 29.7 cm over 2970 rows
    // gives 0.1 mm, and so does a share of 0.5 over 1485 rows. The raster must have rows, so this
    // is called for loaded pictures alone.
    return manuscript.realHeightCm * manuscript.heightShare * 10 / manuscript.raster.height();
}

// The white from each measured line's base line down to the upper front of the line below, mm.
std::vector<double> interlinesMm(const RunRecord& rec, double mmPerPixel) {
    std::vector<double> mm;
    // Starts at 1 because pass i - 1 is the line below, and the first pass has none. Rows grow
    // downwards, so the lower line's front minus this base line is the white between them: front
    // 520 and base 480 at 0.1 mm give 4 mm. Only this line has to be measured, not the one below.
    for (size_t i = 1; i < rec.passes.size(); ++i)
        if (rec.passes[i].measured)
            mm.push_back(roundedMm(
                (rec.passes[i - 1].upperFrontAtColumn0 - rec.passes[i].baseLine.rowAtColumn0) *
                mmPerPixel));
    return mm;
}

// The side margins of the lowest 20 lines measured, mm.
struct MarginsMm {
    std::vector<double> left, right;
};

MarginsMm marginsMm(const AnalysisResult& run, const Manuscript& manuscript) {
    const double mmPerPixel = mmPerPixelOf(manuscript);
    const VariableState& vars = run.variables;
    MarginsMm mm;
    // Only the lines measured: a line's margin column is never 0.
    for (int line = 1; line <= std::min(run.record.lineCount, 20); ++line) {
        const int l = vars.leftMarginColumns[line], r = vars.rightMarginColumns[line];
        if (l == 0 && r == 0) continue;
        // Columns count from 1, so a line that starts in column 1 has a left margin of 0 mm, and
        // one that ends in the last column a right margin of 0. At 0.1 mm per pixel and 2000
        // columns, l = 101 and r = 1900 give 10 mm on each side.
        mm.left.push_back(roundedMm((l - 1) * mmPerPixel));
        mm.right.push_back(roundedMm((manuscript.raster.width() - r) * mmPerPixel));
    }
    return mm;
}

// Holds references except for the height source and the writer's pointer, and copies nothing.
// unreadablePicture binds some of them to temporaries, so an account must not outlive the call it
// is made for.
struct RunAccount {
    const PictureResult& result;
    const PictureOptions& options;
    const Manuscript& manuscript;
    const AnalysisResult& run;
    HeightSource heightSource;
    const WriterResult* writer = nullptr;  // of a writer's report: its pages
};

void optionsObject(JsonText& json, const PictureOptions& o) {
    json.beginObject();
    json.member("clean", o.options.removeIsolatedPixels);
    json.member("direction", o.options.interpretDirection);
    // The height asked for by option, null when none was; the height the run really used is
    // realHeightCm in the outer object.
    json.key("heightCm");
    if (o.height)
        json.value(*o.height);
    else
        json.null();
    json.member("lang", o.french ? "fr" : "en");
    json.member("margins", o.options.interpretMargins);
    json.endObject();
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
void rejectionObject(JsonText& json, const AnalysisResult& run, const std::string& reason) {
    json.beginObject();
    const std::optional<PageRefusal> refusal = pageRefusal(run.state);
    // Both conditions are needed: the state may name a page test while the run ended for another
    // reason, and then the test is given as textLine without a range. This is the outcome of the
    // analysis, not the PictureOutcome that analysePage derives from the line loop.
    const bool pageTest = refusal && run.outcome == AnalysisOutcome::Rejected;
    if (pageTest) {
        json.member("highest", refusal->highest);
        json.member("lowest", refusal->lowest);
    }
    json.member("reason", utf8Text(reason));
    json.member("test", pageTest ? pageTestName(refusal->test) : "textLine");
    if (pageTest) json.member("value", refusal->value);
    json.endObject();
}

// The kind is passed in rather than added by the caller, as its key falls between height and
// width. Null leaves it out.
void boxMembers(JsonText& json, const PixelBox& box, const char* kind = nullptr) {
    json.member("height", box.height);
    if (kind) json.member("kind", kind);
    json.member("width", box.width);
    json.member("x", box.x);
    json.member("y", box.y);
}

void boxObject(JsonText& json, const PixelBox& box) {
    json.beginObject();
    boxMembers(json, box);
    json.endObject();
}

const char* leftOutKindName(LeftOutKind kind) {
    switch (kind) {
        case LeftOutKind::Edge:
            return "edge";
        case LeftOutKind::Rule:
            return "rule";
        case LeftOutKind::Stamp:
            return "stamp";
        case LeftOutKind::Frame:
            return "frame";
    }
    return "edge";
}

void preparationObject(JsonText& json, const PagePreparation& p) {
    json.beginObject();
    json.member("inverted", p.inverted);
    json.key("leftOut");
    json.beginArray();
    for (const LeftOutPart& part : p.leftOut) {
        json.beginObject();
        boxMembers(json, part.box, leftOutKindName(part.kind));
        json.endObject();
    }
    json.endArray();
    json.key("otherReadingScales");
    json.beginArray();
    for (const PageReading& reading : p.otherReadings)
        json.value(std::nearbyint(reading.scale * 10000) / 10000);
    // The scales are kept to four decimals, so a third is written 0.3333; the stroke width and the
    // x height further down are kept to two.
    json.endArray();
    json.member("scale", std::nearbyint(p.scale * 10000) / 10000);
    json.key("sheet");
    boxObject(json, p.sheet);
    json.member("strokeWidthPx", std::nearbyint(p.strokeWidthPx * 100) / 100);
    json.key("threshold");
    json.beginObject();
    json.member("k", kSauvolaSensitivity);
    json.member("method", "sauvola");
    json.member("windowPx", p.thresholdWindowPx);
    json.endObject();
    json.key("windows");
    json.beginArray();
    for (const PixelBox& w : p.windows) boxObject(json, w);
    json.endArray();
    json.key("writing");
    boxObject(json, p.writing);
    json.member("xHeightPx", std::nearbyint(p.xHeightPx * 100) / 100);
    json.endObject();
}

void writerObject(JsonText& json, const WriterResult& writer) {
    json.beginObject();
    json.member("linesReported", writer.linesReported);
    json.key("pages");
    json.beginArray();
    // Lists the pages given, in their order, those without a report included, while linesReported
    // and pagesReported count just the pages that ended with one. The list may thus be longer than
    // pagesReported.
    for (const PictureResult& page : writer.pages) {
        json.beginObject();
        json.member("file", pathText(page.path));
        json.member("outcome", outcomeName(page.outcome));
        json.endObject();
    }
    json.endArray();
    json.member("pagesReported", writer.pagesReported);
    json.endObject();
}

void passesArray(JsonText& json, const RunRecord& rec, double mmPerPixel) {
    json.beginArray();
    // The interline is written here for unmeasured lines as well, while interlinesMm takes
    // measured ones alone, so lengthsMm may count fewer interlines than this array shows.
    for (size_t i = 0; i < rec.passes.size(); ++i) {
        const LinePass& pass = rec.passes[i];
        json.beginObject();
        json.member("base", pass.baseLine.rowAtColumn0);
        json.member("front", pass.upperFrontAtColumn0);
        // The white from this line's base line down to the upper front of the line below.
        if (i > 0)
            json.member("interlineMm", roundedMm((rec.passes[i - 1].upperFrontAtColumn0 -
                                                  pass.baseLine.rowAtColumn0) *
                                                 mmPerPixel));
        json.member("measured", pass.measured);
        // An unmeasured pass has no median zone to tell: the three members are left out rather
        // than written as 0.
        if (pass.measured) {
            json.member("medianZoneHeight", pass.medianZoneHeightRows);
            json.member("medianZoneHeightMm", roundedMm(pass.medianZoneHeightRows * mmPerPixel));
            json.member("medianZoneOffset", pass.medianZoneOffsetRows);
        }
        json.member("n", pass.number);
        json.member("slope", pass.baseLine.slopeRowsPerColumn);
        json.endObject();
    }
    json.endArray();
}

void marginsObject(JsonText& json, const AnalysisResult& run, const Manuscript& manuscript,
                   double mmPerPixel) {
    const VariableState& vars = run.variables;
    // Only the lines measured: a line's margin column is never 0.
    std::vector<int> lines;
    for (int line = 1; line <= std::min(run.record.lineCount, 20); ++line)
        if (vars.leftMarginColumns[line] != 0 || vars.rightMarginColumns[line] != 0)
            lines.push_back(line);
    // The four arrays of the margins are all written from the same list of lines, so entry i of
    // each belongs to one line even where unmeasured lines were skipped in between.
    const auto columns = [&](const std::array<int, 21>& of) {
        json.beginArray();
        for (int line : lines) json.value(of[line]);
        json.endArray();
    };
    json.beginObject();
    json.key("left");
    columns(vars.leftMarginColumns);
    json.member("leftCode", vars.leftMarginShape);
    json.key("leftMm");
    json.beginArray();
    for (int line : lines) json.value(roundedMm((vars.leftMarginColumns[line] - 1) * mmPerPixel));
    json.endArray();
    json.key("right");
    columns(vars.rightMarginColumns);
    json.key("rightMm");
    json.beginArray();
    for (int line : lines)
        json.value(
            roundedMm((manuscript.raster.width() - vars.rightMarginColumns[line]) * mmPerPixel));
    json.endArray();
    json.member("rightRegular", vars.rightMarginRegular);
    json.endObject();
}

const char* itemSourceName(ItemSource source) {
    switch (source) {
        case ItemSource::VariableClass:
            return "variableClass";
        case ItemSource::LeftMargin:
            return "leftMargin";
        case ItemSource::RightMargin:
            return "rightMargin";
        case ItemSource::TopMargin:
            return "topMargin";
        case ItemSource::LeftMarginShape:
            return "leftMarginShape";
        case ItemSource::RightMarginShape:
            return "rightMarginShape";
        case ItemSource::Direction:
            return "direction";
        case ItemSource::Potentiality:
            return "potentiality";
    }
    return "";
}

// What an item of the report comes from, with the values its rule read.
void sourceObject(JsonText& json, const ItemOrigin& origin) {
    // Each case writes "kind" itself, since its alphabetical place changes with the members around
    // it: after "class" or "degrees", but before "percent" or "regular".
    json.beginObject();
    switch (origin.source) {
        case ItemSource::VariableClass:
            json.member("class", origin.variableClass);
            json.member("kind", itemSourceName(origin.source));
            json.member("name", variableName(origin.variable).key);
            json.member("variable", origin.variable);
            break;
        case ItemSource::LeftMargin:
        case ItemSource::RightMargin:
        case ItemSource::TopMargin:
            json.member("kind", itemSourceName(origin.source));
            // The cast cuts the decimals off and does not round: 12.7 is written as 12.
            json.member("percent", static_cast<int>(origin.value));
            break;
        case ItemSource::LeftMarginShape:
            json.member("code", static_cast<int>(origin.value));
            json.member("kind", itemSourceName(origin.source));
            break;
        case ItemSource::RightMarginShape:
            json.member("kind", itemSourceName(origin.source));
            json.member("regular", false);
            break;
        case ItemSource::Direction:
            json.member("degrees", origin.value);
            json.member("kind", itemSourceName(origin.source));
            break;
        case ItemSource::Potentiality:
            json.member("balance", origin.secondValue);
            json.member("centreRatio", origin.value);
            json.member("kind", itemSourceName(origin.source));
            break;
    }
    json.endObject();
}

// A Windows-1252 text as a member: its bytes as they are when they are ASCII, as UTF-8 and
// Windows-1252 spell ASCII alike.
void cp1252Member(JsonText& json, std::string_view name, const std::string& cp1252) {
    // The cast to unsigned matters: where char is signed, a byte such as E9 is negative and would
    // pass as ASCII, then reach the JSON without being turned into UTF-8.
    const bool ascii = std::all_of(cp1252.begin(), cp1252.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        json.member(name, std::string_view(cp1252));
    else
        json.member(name, fromCp1252(cp1252));
}

// The items with a mark (marked) or the remarks without one, in report order.
void itemsArray(JsonText& json, const ReportModel& report, bool french, bool marked) {
    json.beginArray();
    std::string key;  // one buffer for every item's key
    for (const ReportPart& part : report.parts) {
        // Converted once for the part, as all its items share the heading.
        const std::string section = utf8Text(part.heading(french));
        for (const ReportItem& item : part.items) {
            // One function serves both arrays: describeRun calls it with true for "marks" and with
            // false for "remarks", so each item lands in exactly one of them.
            if (item.mark.has_value() != marked) continue;
            json.beginObject();
            // appendKey adds to what the buffer holds: without the clear, the second item's key
            // would begin with the first one's.
            key.clear();
            item.appendKey(key);
            json.member("key", key);
            if (marked) json.member("mark", *item.mark);
            json.member("section", section);
            json.key("source");
            sourceObject(json, item.origin);
            cp1252Member(json, "text", item.text(french));
            json.endObject();
        }
    }
    json.endArray();
}

const char* limitsRuleName(LimitsRule rule) {
    switch (rule) {
        case LimitsRule::AtMost:
            return "atMost";
        case LimitsRule::Below:
            return "below";
        case LimitsRule::AtLeast:
            return "atLeast";
    }
    return "";
}

void measuredObject(JsonText& json, const std::vector<double>& values, const MeasuredUnit& unit) {
    const ValueSummary summary = summaryOf(values, unit);
    json.beginObject();
    json.key("limits");
    json.beginArray();
    // The limits are stored in the measurement's own scale and are converted like the values, so
    // that both can be compared in the output.
    for (const double limit : unit.limits) json.value(inUnit(limit, unit));
    json.endArray();
    json.member("limitsRule", limitsRuleName(unit.rule));
    // Without values there is no mean, median or deviation, and the members are left out; the
    // limits and the unit are still written. The sd has its own test below because "of" comes
    // between them in key order.
    if (summary.count != 0) {
        json.member("mean", summary.mean);
        json.member("median", summary.median);
    }
    if (*unit.of) json.member("of", unit.of);
    if (summary.count != 0) json.member("sd", summary.sd);
    json.member("unit", unit.unit);
    json.endObject();
}

void summaryObject(JsonText& json, const ValueSummary& summary) {
    json.beginObject();
    // The count is always written, so a page with no such length gives an object with a count of 0
    // and nothing else, not a mean of 0.
    json.member("count", static_cast<int64_t>(summary.count));
    if (summary.count != 0) {
        json.member("mean", summary.mean);
        json.member("median", summary.median);
        json.member("sd", summary.sd);
    }
    json.endObject();
}

// The lengths measured on the page, mm: of every line measured, of every letter segment and of
// every gap that ends a word.
void lengthsObject(JsonText& json, const AnalysisResult& run, const Manuscript& manuscript) {
    const double mmPerPixel = mmPerPixelOf(manuscript);
    // Two units with the same name but different factors: the interlines and margins come in mm
    // already and keep a factor of 1, while letter lengths and word gaps are still in pixels and
    // take mmPerPixel. 35 pixels at 0.1 give 3.5 mm. Swapping the units would convert one kind
    // twice and leave the other in pixels.
    const MeasuredUnit mm{"mm", "", 1, {}, LimitsRule::AtMost};
    const MeasuredUnit px{"mm", "", mmPerPixel, {}, LimitsRule::AtMost};
    const MarginsMm margins = marginsMm(run, manuscript);
    json.beginObject();
    json.key("interline");
    summaryObject(json, summaryOf(interlinesMm(run.record, mmPerPixel), mm));
    json.key("leftMargin");
    summaryObject(json, summaryOf(margins.left, mm));
    json.key("letterLength");
    summaryObject(json, summaryOf(run.variables.table.letterLengthsPx, px));
    json.key("rightMargin");
    summaryObject(json, summaryOf(margins.right, mm));
    json.key("wordGap");
    summaryObject(json, summaryOf(run.variables.table.wordGapsPx, px));
    json.endObject();
}

void variablesArray(JsonText& json, const AnalysisResult& run) {
    const VariableState& vars = run.variables;
    json.beginArray();
    // The JSON goes through all the variables, while the CSV skips those that isMeasuredVariable
    // turns down.
    for (int var = 1; var <= kVariables; ++var) {
        const auto& row = vars.table.byClass[var];
        const auto& counts = run.record.classCounts[var];
        const int measurements = vars.table.measurementCount[var];
        json.beginObject();
        json.key("counts");
        // Slot 0 is unused: the classes sit in slots 1 to 7, and the end pointer is one past the
        // last.
        intArray(json, counts.data() + 1, counts.data() + 8);
        const MeasuredUnit& unit = measuredUnit(var);
        if (*unit.unit) {
            json.key("measured");
            measuredObject(json, vars.table.values[var], unit);
        }
        json.member("measurements", measurements);
        json.member("name", variableName(var).key);
        json.key("percentages");
        intArray(json, row.data() + 1, row.data() + 8);
        // The exact shares, of which the percentages are the report's rounding down.
        json.key("shares");
        json.beginArray();
        // Nothing measured gives shares of 0.0 instead of a division by zero. One measurement out
        // of three gives 0.333..., where the percentage says 33.
        for (int c = 1; c <= kClasses; ++c)
            json.value(measurements != 0 ? static_cast<double>(counts[c]) / measurements : 0.0);
        json.endArray();
        json.member("variable", var);
        json.endObject();
    }
    json.endArray();
}

// The text written, ended by LF.
std::string line(JsonText& json) {
    json.endLine();
    return json.take();
}

std::string describeRun(const RunAccount& a) {
    const PictureResult& result = a.result;
    const AnalysisState& state = a.run.state;
    const RunRecord& rec = a.run.record;
    JsonText json(65536);
    json.beginObject();
    // Shared by both forms of the object. Its two keys come after "message" and "mmPerPixel", and
    // before "passes" and "reason".
    const auto tail = [&] {
        json.key("options");
        optionsObject(json, a.options);
        json.member("outcome", outcomeName(result.outcome));
    };
    // Ends an unreadable picture's object. The full form below repeats these steps instead of
    // calling it, because "width" has to go between "version" and "writer".
    const auto end = [&] {
        json.member("version", SCRIPTAL_VERSION);
        if (a.writer) {
            json.key("writer");
            writerObject(json, *a.writer);
        }
        json.endObject();
        return line(json);
    };
    // Must come before the raster is touched: an unreadable picture has none, and mmPerPixelOf
    // divides by the number of its rows.
    if (result.outcome == PictureOutcome::Unreadable) {
        json.member("file", pathText(result.path));
        json.member("message", utf8Text(result.message));
        tail();
        if (!result.reason.empty()) json.member("reason", utf8Text(result.reason));
        return end();
    }
    const bool report = result.outcome == PictureOutcome::Report;
    const Manuscript& manuscript = a.manuscript;
    const double mmPerPixel = mmPerPixelOf(manuscript);
    json.member("density", state.inkDensity);
    json.member("file", pathText(result.path));
    json.member("height", manuscript.raster.height());
    json.member("heightSource", heightSourceName(a.heightSource));
    json.key("inkBounds");
    json.beginObject();
    json.member("firstColumn", state.firstInkColumn);
    json.member("firstLine", state.firstInkRow);
    json.member("lastColumn", state.lastInkColumn);
    json.member("lastLine", state.lastInkRow);
    json.endObject();
    if (report) {
        json.key("lengthsMm");
        lengthsObject(json, a.run, manuscript);
        json.member("lineCount", rec.lineCount);
        json.key("margins");
        marginsObject(json, a.run, manuscript, mmPerPixel);
        json.key("marks");
        itemsArray(json, result.report, a.options.french, true);
        json.member("meanDirection", state.meanDirectionDegrees);
    }
    // Tied to the line loop, not to the report: an Impossible page has been through the loop and
    // shows its mean white run and passes, while a Rejected one shows neither.
    if (rec.lineLoopStarted) json.member("meanWhiteRun", state.meanWhiteRunRows);
    if (!report) json.member("message", utf8Text(result.message));
    json.member("mmPerPixel", mmPerPixel);
    tail();
    if (rec.lineLoopStarted) {
        json.key("passes");
        passesArray(json, rec, mmPerPixel);
    }
    // A page without windows was not prepared, the same test by which analysePage sets
    // result.prepared, so the member is absent for it.
    if (!manuscript.preparation.windows.empty()) {
        json.key("preparation");
        preparationObject(json, manuscript.preparation);
    }
    json.member("realHeightCm", manuscript.realHeightCm);
    if (!report) {
        json.key("rejectedBy");
        rejectionObject(json, a.run, result.reason);
    } else {
        json.key("remarks");
        itemsArray(json, result.report, a.options.french, false);
    }
    json.member("transitionsMax", rec.pageMostInkRunsAfterScan);
    if (report) {
        json.key("variables");
        variablesArray(json, a.run);
    }
    json.member("version", SCRIPTAL_VERSION);
    json.member("width", manuscript.raster.width());
    if (a.writer) {
        json.key("writer");
        writerObject(json, *a.writer);
    }
    json.endObject();
    return line(json);
}

// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text) {
    // A field with none of these characters goes out bare. Otherwise it is wrapped in quotes and
    // each quote inside is doubled, so that a"b becomes "a""b". An empty field stays empty, which
    // is how missing values appear.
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

// The columns from right_margin_regular to the last share: 14 of the margins, interlines, letter
// lengths and word gaps, 4 for each variable with a unit, 7 shares for each variable measured.
size_t csvMeasuredColumns() {
    // The 14 are the regular flag, mean and median of each side margin, then mean, median and sd
    // of interlines, letter lengths and word gaps: 1 + 4 + 9. The sum must equal what csvRowOf
    // pushes for a report, and kVariables - 2 the number of variables that isMeasuredVariable
    // accepts; otherwise the rows without a report shift against the header.
    size_t columns = 14 + static_cast<size_t>(kVariables - 2) * kClasses;
    for (const MeasuredUnit& unit : kMeasuredUnits) columns += *unit.unit ? 4 : 0;
    return columns;
}

// The --marks column of each key that may carry a mark.
const std::unordered_map<std::string, size_t>& markColumns() {
    static const std::unordered_map<std::string, size_t> columns = [] {
        std::unordered_map<std::string, size_t> index;
        // The size is read before the key goes in, so the first key gets column 0. The keys must
        // be distinct: a repeated one would not be added, and the columns after it would no longer
        // match their place in markableItemKeys.
        for (const std::string& key : markableItemKeys()) index.emplace(key, index.size());
        return index;
    }();
    return columns;
}

// A unit as a column name's end.
std::string unitSuffix(const MeasuredUnit& unit) {
    const std::string_view u = unit.unit;
    // Units that would put a sign or a space into a column name get a short form; others, such as
    // mm, are used as they are.
    return u == "%" ? "pct" : u == "degrees" ? "deg" : u == "ink runs" ? "runs" : std::string(u);
}

const char* csvBool(bool b) {
    return b ? "true" : "false";
}

std::string csvRowOf(const RunAccount& a) {
    const PictureResult& result = a.result;
    const PictureOptions& options = a.options;
    // The third field is the message, although the header calls its column "reason"; result.reason
    // goes into "rejection_reason" much further on.
    std::vector<std::string> f = {pathText(result.path), outcomeName(result.outcome),
                                  fromCp1252(result.message)};
    f.reserve(512);
    const bool loaded = result.outcome != PictureOutcome::Unreadable;
    const bool report = result.outcome == PictureOutcome::Report;
    const VariableState& vars = a.run.variables;
    if (loaded) {
        f.insert(f.end(), {csvNumber(a.manuscript.realHeightCm), heightSourceName(a.heightSource),
                           std::to_string(a.manuscript.raster.width()),
                           std::to_string(a.manuscript.raster.height())});
    } else {
        // Four blanks for the height, its source, the width and the height in pixels, so that the
        // later fields keep their columns.
        f.resize(f.size() + 4);
    }
    // The last of the four fields is the right margin's code, 0 when the margin is regular and 1
    // when it is not; right_margin_regular further on says the same as true or false.
    if (report) {
        f.insert(f.end(),
                 {std::to_string(a.run.record.lineCount),
                  csvNumber(a.run.state.meanDirectionDegrees), std::to_string(vars.leftMarginShape),
                  std::to_string(vars.rightMarginRegular ? 0 : 1)});
        for (int var = 1; var <= kVariables; ++var) {
            if (!isMeasuredVariable(var)) continue;
            f.push_back(std::to_string(vars.table.measurementCount[var]));
            for (int c = 1; c <= kClasses; ++c)
                f.push_back(std::to_string(vars.table.byClass[var][c]));
        }
    } else {
        // Blanks for the block above: its four leading fields, then for each measured variable one
        // count and a percentage per class.
        f.resize(f.size() + 4 + (kVariables - 2) * (1 + kClasses));
    }

    // The run: the tool's version and the options.
    f.insert(f.end(), {SCRIPTAL_VERSION, options.french ? "fr" : "en",
                       options.height ? jsonNumber(*options.height) : "",
                       csvBool(options.options.interpretMargins),
                       csvBool(options.options.interpretDirection),
                       csvBool(options.options.removeIsolatedPixels)});
    // Why there is no report: the test failed, its value and range, and the reason in full.
    const std::optional<PageRefusal> refusal = pageRefusal(a.run.state);
    const bool pageTest = refusal && a.run.outcome == AnalysisOutcome::Rejected;
    // An unreadable picture failed no test, so it gets the same four blanks as one with a report.
    // An Impossible page is put down as textLine, with no value or range.
    if (result.outcome == PictureOutcome::Rejected || result.outcome == PictureOutcome::Impossible)
        f.insert(f.end(), {pageTest ? pageTestName(refusal->test) : "textLine",
                           pageTest ? jsonNumber(refusal->value) : "",
                           pageTest ? jsonNumber(refusal->lowest) : "",
                           pageTest ? jsonNumber(refusal->highest) : ""});
    else
        f.resize(f.size() + 4);
    f.push_back(fromCp1252(result.reason));

    // For lengths that are in mm already. An empty list gives blanks, not zeros, but always the
    // same number of fields. The margins are asked for without the deviation, as the header has no
    // sd column for them.
    const auto summaryFields = [&](const std::vector<double>& values, bool withSd) {
        const ValueSummary summary = summaryOf(values, MeasuredUnit{});
        const bool any = summary.count != 0;
        f.push_back(any ? jsonNumber(summary.mean) : "");
        f.push_back(any ? jsonNumber(summary.median) : "");
        if (withSd) f.push_back(any ? jsonNumber(summary.sd) : "");
    };
    // The order from here on is that of the header after rejection_reason, and the number of
    // fields is what csvMeasuredColumns counts. Whoever adds a field changes all three together.
    if (report) {
        f.push_back(csvBool(vars.rightMarginRegular));
        const MarginsMm margins = marginsMm(a.run, a.manuscript);
        summaryFields(margins.left, false);
        summaryFields(margins.right, false);
        const double mmPerPixel = mmPerPixelOf(a.manuscript);
        summaryFields(interlinesMm(a.run.record, mmPerPixel), true);
        // These lists hold pixels, so they need the page's own factor and cannot go through
        // summaryFields.
        const MeasuredUnit px{"mm", "", mmPerPixel, {}, LimitsRule::AtMost};
        for (const std::vector<double>* lengths :
             {&vars.table.letterLengthsPx, &vars.table.wordGapsPx}) {
            const ValueSummary summary = summaryOf(*lengths, px);
            const bool any = summary.count != 0;
            f.push_back(any ? jsonNumber(summary.mean) : "");
            f.push_back(any ? jsonNumber(summary.median) : "");
            f.push_back(any ? jsonNumber(summary.sd) : "");
        }
        for (int var = 1; var <= kVariables; ++var) {
            const MeasuredUnit& unit = measuredUnit(var);
            // The loop goes by the unit here, but by isMeasuredVariable for the shares below;
            // csvHeader makes the same two choices, and each pair must stay alike.
            if (!*unit.unit) continue;
            const ValueSummary summary = summaryOf(vars.table.values[var], unit);
            const bool any = summary.count != 0;
            f.push_back(any ? jsonNumber(summary.mean) : "");
            f.push_back(any ? jsonNumber(summary.median) : "");
            f.push_back(any ? jsonNumber(summary.sd) : "");
            // All the limits share one field, parted by spaces: 2, 4 and 6 become "2 4 6". Commas
            // would make csvField quote it.
            std::string limits;
            for (const double limit : unit.limits)
                limits += (limits.empty() ? "" : " ") + jsonNumber(inUnit(limit, unit));
            f.push_back(limits);
        }
        for (int var = 1; var <= kVariables; ++var) {
            if (!isMeasuredVariable(var)) continue;
            const int measurements = vars.table.measurementCount[var];
            // A variable with no measurements still fills one field per class, with 0 rather than
            // a blank.
            for (int c = 1; c <= kClasses; ++c)
                f.push_back(jsonNumber(measurements != 0
                                           ? static_cast<double>(a.run.record.classCounts[var][c]) /
                                                 measurements
                                           : 0.0));
        }
    } else {
        f.resize(f.size() + csvMeasuredColumns());
    }

    if (options.csvMarks) {
        // One slot for each key that may carry a mark, blank until an item fills it. A page
        // without a report still sends all the slots and an empty remarks field, so its row is as
        // long as the others.
        std::vector<std::string> marks(markableItemKeys().size());
        std::string remarks;
        if (report)
            for (const ReportPart& part : result.report.parts)
                for (const ReportItem& item : part.items) {
                    if (!item.mark) {
                        // Items without a mark have no column of their own: their keys are
                        // gathered in the last field, parted by spaces, in report order.
                        remarks += (remarks.empty() ? "" : " ") + item.key();
                        continue;
                    }
                    // A marked item whose key has no column is passed over. Should a key come
                    // twice, the later mark replaces the earlier one.
                    if (const auto at = markColumns().find(item.key()); at != markColumns().end())
                        marks[at->second] = std::to_string(*item.mark);
                }
        f.insert(f.end(), marks.begin(), marks.end());
        f.push_back(remarks);
    }
    return csvLine(f);
}

}  // namespace

std::string csvNumber(double x) {
    if (x == 0) return "0";  // Qt writes no sign of a negative zero
    // A value halfway between two of 12 digits Qt rounds away from zero, to_chars to the even
    // one: its next double away from zero rounds as Qt does. A double's every digit: 767 at most.
    char exact[800];
    // 780 decimals in scientific form spell out a double exactly, and with a digit, a point and an
    // exponent of up to five characters they fit in the 800. The sign is taken off first, so that
    // the digits have fixed places.
    const auto all = std::to_chars(exact, exact + sizeof exact, std::fabs(x),
                                   std::chars_format::scientific, 780);
    // The point takes index 1, so index 13 is the 13th significant digit. 1000000000005 lies
    // exactly halfway between two values of 12 digits: to_chars alone would give 1e+12, but moved
    // to the next double it gives 1.00000000001e+12. The sign of x decides the direction of the
    // move.
    const std::string_view digits(exact, static_cast<size_t>(all.ptr - exact));
    // d.ddddddddddd5000...e+N: the 13th digit a 5 and none after it.
    if (std::isfinite(x) && digits.size() > 14 && digits[13] == '5' &&
        digits.find_first_not_of('0', 14) == digits.find('e'))
        x = std::nextafter(x, x > 0 ? HUGE_VAL : -HUGE_VAL);
    // Twelve digits with a sign, a point and either leading zeros or an exponent stay well below
    // 32 characters, so the result of to_chars needs no check.
    char shown[32];
    const auto written =
        std::to_chars(shown, shown + sizeof shown, x, std::chars_format::general, 12);
    return std::string(shown, written.ptr);
}

std::string csvHeader(bool withMarks) {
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
    // The same variables, in the same order, as the loop in csvRowOf: one column for the count and
    // one for each class.
    for (int v = 1; v <= kVariables; ++v) {
        if (!isMeasuredVariable(v)) continue;
        const std::string var = variableName(v).key;
        names.push_back(var + "_measurements");
        for (int c = 1; c <= kClasses; ++c)
            names.push_back(var + "_class" + std::to_string(c) + "_pct");
    }
    names.insert(names.end(), {"version",
                               "lang",
                               "height_option_cm",
                               "margins",
                               "direction",
                               "clean",
                               "rejection_test",
                               "rejection_value",
                               "rejection_lowest",
                               "rejection_highest",
                               "rejection_reason",
                               "right_margin_regular",
                               "left_margin_mm_mean",
                               "left_margin_mm_median",
                               "right_margin_mm_mean",
                               "right_margin_mm_median",
                               "interline_mm_mean",
                               "interline_mm_median",
                               "interline_mm_sd",
                               "letter_length_mm_mean",
                               "letter_length_mm_median",
                               "letter_length_mm_sd",
                               "word_gap_mm_mean",
                               "word_gap_mm_median",
                               "word_gap_mm_sd"});
    for (int v = 1; v <= kVariables; ++v) {
        const MeasuredUnit& unit = measuredUnit(v);
        if (!*unit.unit) continue;
        // The unit goes last, after the statistic: a variable in degrees gets its key followed by
        // _mean_deg, _median_deg, _sd_deg and _limits_deg.
        const std::string var = variableName(v).key, suffix = "_" + unitSuffix(unit);
        for (const char* part : {"_mean", "_median", "_sd", "_limits"})
            names.push_back(var + part + suffix);
    }
    for (int v = 1; v <= kVariables; ++v) {
        if (!isMeasuredVariable(v)) continue;
        for (int c = 1; c <= kClasses; ++c)
            names.push_back(std::string(variableName(v).key) + "_class" + std::to_string(c) +
                            "_share");
    }
    // Has to agree with the csvMarks option the rows are made with, or header and rows differ in
    // length. The keys go in the order of markableItemKeys, from which markColumns takes its
    // indices.
    if (withMarks) {
        names.insert(names.end(), markableItemKeys().begin(), markableItemKeys().end());
        names.push_back("remarks");
    }
    return csvLine(names);
}

namespace {

// Comes last in each path, since both forms read the finished result, its report included. Formats
// other than JSON and CSV leave both fields untouched.
void describe(PictureResult& result, const RunAccount& account) {
    if (account.options.format == OutputFormat::Json) result.json = describeRun(account);
    if (account.options.format == OutputFormat::Csv) result.csvRow = csvRowOf(account);
}

}  // namespace

PictureResult unreadablePicture(const std::string& path, const std::string& message,
                                const PictureOptions& options) {
    PictureResult result;
    result.outcome = PictureOutcome::Unreadable;
    result.path = path;
    result.name = pictureNameOf(path);
    result.message = message;
    // The account refers to the very result that describe writes to. This works because the whole
    // text is built before it is assigned. The empty manuscript and run are not read for an
    // unreadable picture's measurements, which are left out or blank.
    describe(result, {result, options, Manuscript{}, AnalysisResult{}, HeightSource::Default});
    return result;
}

PictureResult analysePictureFile(const std::string& path, const PictureOptions& options,
                                 const HeightsFile* heights, const std::string& outputStem) {
    PageRun page = analysedPicture(path, options, heights, outputStem);
    describe(page.result,
             {page.result, options, page.manuscript, page.run, page.result.heightSource});
    // The move has to be spelled out: page.result is a member of a local, not a local itself, and
    // would otherwise be copied.
    return std::move(page.result);
}

WriterResult analyseWriterPages(const std::string& writer, const std::vector<std::string>& pages,
                                const PictureOptions& options, const HeightsFile* heights) {
    WriterResult out;
    std::vector<PageRun> runs;
    // parts and lead will point into this vector, which is why they are set in a second loop, once
    // it no longer grows.
    runs.reserve(pages.size());
    for (const std::string& path : pages) {
        PictureOptions page = options;
        // A height option for the whole run comes first; pageHeightCm is asked only without one. A
        // height it gives is then handled by analysePage as an option, ahead of the heights file
        // and the resolution.
        if (!page.height && options.pageHeightCm) page.height = options.pageHeightCm(path);
        runs.push_back(analysePage(path, page, heights, {}));
        // Copied before any report is built, so the list keeps each page's outcome and message but
        // no report of its own.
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
        // Strictly more lines are needed to take the lead, so among equals the earlier page keeps
        // it: with 12, 20 and 20 lines the second page leads.
        if (!lead || page.run.record.lineCount > lead->run.record.lineCount) lead = &page;
    }
    PictureResult& result = out.writer;
    result.path = writer;
    result.name = toCp1252(writer);
    if (!lead) {
        // No report: the page that went furthest tells why.
        const PageRun* furthest = nullptr;
        // Takes the first page that could be read, or the first page when none could. It is not
        // replaced again after that: of an unreadable, a rejected and an impossible page, the
        // rejected one speaks for the writer.
        for (const PageRun& page : runs)
            if (!furthest || (furthest->result.outcome == PictureOutcome::Unreadable &&
                              page.result.outcome != PictureOutcome::Unreadable))
                furthest = &page;
        constexpr Bilingual kNoPageReported = kMessages.noPageReported;
        result.message = inLanguage(kNoPageReported, options.french);
        // Null when the list of pages is empty: the result then keeps its initial outcome, with
        // the general message and no reason.
        if (furthest) {
            result.outcome = furthest->result.outcome;
            // Names the page the reason comes from, then its message and, if there is one, its own
            // reason after a space.
            result.reason = furthest->result.path + ": " + furthest->result.message +
                            (furthest->result.reason.empty() ? "" : " " + furthest->result.reason);
            result.heightSource = furthest->result.heightSource;
        }
        // The run and manuscript must be those of the page the outcome came from: for a page that
        // was read, describeRun takes its raster's size and its refused test from them.
        describe(result, {result, options, furthest ? furthest->manuscript : Manuscript{},
                          furthest ? furthest->run : AnalysisResult{}, result.heightSource, &out});
        return out;
    }
    // The options are the lead page's, and with them its real height, as the pages may differ in
    // theirs.
    AnalysisResult merged = mergeRuns(parts, lead->chosen);
    // The margins are the lead page's: the pages' own frames differ.
    merged.state.firstInkColumn = lead->run.state.firstInkColumn;
    merged.state.lastInkColumn = lead->run.state.lastInkColumn;
    merged.state.firstInkRow = lead->run.state.firstInkRow;
    merged.state.lastInkRow = lead->run.state.lastInkRow;
    // A copy, because its name becomes the writer's while the lead keeps its own. Its raster and
    // height set the size of a pixel for the mm figures of the merged run.
    Manuscript shown = lead->manuscript;
    shown.name = result.name;
    result.outcome = PictureOutcome::Report;
    result.heightSource = lead->result.heightSource;
    // The lead's drawing goes into the report: the pages are not needed after it.
    std::optional<PageDrawing>& drawing = runs[static_cast<size_t>(lead - runs.data())].drawing;
    // lead points to a const page, but the drawing is to be moved out, so it is reached through
    // the lead's index in runs. The call must come before describe, which reads the marks and
    // remarks from the report it builds.
    buildReportOf(result, options, shown, merged, lead->chosen, drawing, writer);
    describe(result, {result, options, shown, merged, result.heightSource, &out});
    return out;
}

}  // namespace scriptal
