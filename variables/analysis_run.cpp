#include "variables/analysis_run.h"

#include <cmath>

#include "analysis/colours.h"
#include "analysis/digitization.h"
#include "analysis/line_detection.h"
#include "analysis/real_height.h"
#include "analysis/white_runs.h"
#include "platform/cp1252.h"
#include "variables/margins.h"
#include "variables/median_zone.h"
#include "variables/segmentation.h"
#include "variables/sinuosity.h"
#include "variables/variables_1_2_4.h"
#include "variables/variables_3_5_8_9.h"
#include "variables/variables_6_17_18_19.h"

namespace scriptal {
namespace {

constexpr double kDegrees = 57.29577951308232;

const std::string& rejectedText(bool french) {
    static const std::string fr = toCp1252("Analyse graphologique de ce document impossible.");
    static const std::string en = toCp1252("Graphological analysis of this picture not possible.");
    return french ? fr : en;
}

std::string scanningNotice(bool french, bool cleaning) {
    if (cleaning)
        return toCp1252(french ? "Digitalisation et depixelisation (abandon=clic)..."
                               : "Scanning and cleaning (cancel=click)...");
    return toCp1252(french ? "Digitalisation en cours (abandon=clic)..."
                           : "Scanning (cancel=click)...");
}

// A density or a stroke count that cannot be handwriting.
bool rejected(const AnalysisState& s) {
    const int w = s.lastInkColumn - s.firstInkColumn + 1;
    const double t = static_cast<double>(100 * s.pageMostInkRunsPerRow) / w;
    return s.inkDensity <= 0.05 || s.inkDensity >= 0.2 || t < 5 || t > 15;
}

// A line across the text line from the upper front down to the base line, at column r,
// in picture coordinates.
void drawSegmentMark(Drawing& d, const AnalysisState& s, int r) {
    const double sq = (s.upperFrontAtColumn0 - s.baseLineAtColumn0) * s.slopeRowsPerColumn /
                      (s.slopeRowsPerColumn * s.slopeRowsPerColumn + 1);
    d.line(r, static_cast<int>(r * s.slopeRowsPerColumn + s.upperFrontAtColumn0),
           r + static_cast<int>(sq),
           static_cast<int>((r + sq) * s.slopeRowsPerColumn + s.baseLineAtColumn0));
}

// A straight line of the page from the first to the last ink column (cells, drawn one up
// and one left in picture coordinates).
void drawPageLine(Drawing& d, const AnalysisState& s, double intercept) {
    selectColour(d, 9);
    d.line(s.firstInkColumn - 1,
           static_cast<int>(s.firstInkColumn * s.slopeRowsPerColumn + intercept) - 1,
           s.lastInkColumn - 1,
           static_cast<int>(s.lastInkColumn * s.slopeRowsPerColumn + intercept) - 1);
    selectColour(d, 0);
}

// Measures one text line whose band holds ink: the line-level classifiers, then the
// segments from left to right.
void measureLine(Analysis& a, const Manuscript& m, Drawing& d, int n, double h) {
    AnalysisState& s = a.state;
    VariableState& v = a.vars;
    scanMedianZoneAndStrokes(s, v, m, d);
    findWidestCentreLineGap(s, v);
    measureLowerEdgeSinuosity(s, v, m);
    if (n <= 20) recordLineMargins(s, v, n);
    if (n > 1 && v.medianZoneHeightRows > 0) {
        ++v.table.measurementCount[15];
        classifyInterline(s, v);
    }
    ++v.table.measurementCount[11];
    classifyMedianZoneHeight(s, v, m);
    if (h != 0) {
        ++v.table.measurementCount[12];
        classifyMedianZonePosition(s, v);
    }
    classifyUndersideRiseAndAngle(s, v, d);

    s.resetForLine();
    do {
        s.segmentLeftColumn = s.segmentRightColumn + 2;
        examineSegment(s, v, s.segmentLeftColumn, s.segmentRightColumn, s.lineEndReached);
        if (s.wordEnded) {
            if (s.wordLetterCount != 0) classifyInWordGaps(s, v);
            s.wordWhiteGapCount = 0;
            s.wordLetterCount = 0;
            selectColour(d, 12);
            s.wordEnded = false;
        } else {
            selectColour(d, 7);
        }
        drawSegmentMark(d, s, s.segmentRightColumn);
        selectColour(d, 0);
        classifyLetterIntricacyAndEyeShape(s, v);
        if (v.medianZoneHeightRows != 0) classifySegmentWidth(s, v);
    } while (!(s.segmentLeftColumn >= s.lastInkColumn || s.lineEndReached));
}

}  // namespace

void runAnalysis(Analysis& a, Manuscript& m, const RunContext& ctx) {
    AnalysisState& s = a.state;
    VariableState& v = a.vars;
    Desktop& desk = ctx.desktop;
    Drawing& d = desk.drawing();

    // Preparation.
    askAnalysisOptions(s, m, desk, ctx.heights, ctx.french, ctx.popup);
    if (!s.optionsConfirmed) return;
    desk.windows().bringToTop(m.imageWindow);
    desk.windows().repaint(m.imageWindow);
    desk.dialogs().progressOn(scanningNotice(ctx.french, s.options.removeIsolatedPixels == 1));
    digitizePicture(s, m, desk, ctx.french);
    if (!s.scanStopped) desk.dialogs().progressOff();
    desk.windows().repaint(m.imageWindow);

    if (ctx.record) ctx.record->transitionsAfterScan = s.pageMostInkRunsPerRow;
    s.analysisImpossible = false;
    if (!s.scanStopped && rejected(s)) {
        s.analysisImpossible = true;
        desk.dialogs().messageBox(rejectedText(ctx.french), MessageKind::Notice);
    }
    if (s.scanStopped || s.analysisImpossible) return;

    d.target(m.imageWindow);
    selectColour(d, 10);
    d.rectangle(s.firstInkColumn - 1, s.firstInkRow - 1, s.lastInkColumn - 1, s.lastInkRow - 1);
    selectColour(d, 0);
    meanVerticalWhiteRunRows(s, s.meanWhiteRunRows);
    desk.dialogs().progressOn(toCp1252(ctx.french ? "Analyse en cours..." : "Analysing ..."));

    if (ctx.record) ctx.record->lineLoopStarted = true;
    s.resetBeforeLineLoop();
    v.resetForRun();
    int n = 0;
    bool end = false;

    // The line loop, from the bottom of the page upward.
    do {
        s.slantSampleCount = 0;
        ++n;
        fitBaseLine(s, s.slopeRowsPerColumn, s.upperFrontAtColumn0, s.slopeRowsPerColumn,
                    s.baseLineAtColumn0);
        if (s.analysisImpossible) {
            // A failed fit above a line already found means no text line is left: the pass
            // is dropped and the run closes on the lines before it. On the first pass there
            // is no text line at all.
            if (n == 1) {
                desk.dialogs().progressOff();
                desk.dialogs().messageBox(rejectedText(ctx.french), MessageKind::Notice);
                return;
            }
            s.analysisImpossible = false;
            --n;
            break;
        }
        if (std::floor(s.baseLineAtColumn0) != s.firstInkRow)
            s.meanDirectionDegrees =
                s.meanDirectionDegrees - std::atan(s.slopeRowsPerColumn) * kDegrees;
        drawPageLine(d, s, s.baseLineAtColumn0);
        s.previousUpperFrontAtColumn0 = s.upperFrontAtColumn0;
        findUpperFront(s, s.slopeRowsPerColumn, s.baseLineAtColumn0, s.upperFrontAtColumn0, end);
        drawPageLine(d, s, s.upperFrontAtColumn0);

        const double h = s.baseLineAtColumn0 - s.upperFrontAtColumn0 + 1;
        bool ink = false;
        if (!(h < 0.5 * s.meanWhiteRunRows))
            bandHoldsInk(s, s.slopeRowsPerColumn, s.baseLineAtColumn0, s.upperFrontAtColumn0, ink);
        if (ink) measureLine(a, m, d, n, h);
        if (s.slantSampleCount != 0) classifySlantAndSlantRegularity(s, v);
        if (ctx.record)
            ctx.record->passes.push_back(
                {n, s.slopeRowsPerColumn, s.baseLineAtColumn0, s.upperFrontAtColumn0, ink,
                 ink ? v.medianZoneHeightRows : 0, ink ? v.medianZoneOffsetRows : 0});
    } while (!end);

    // Closing.
    desk.dialogs().progressOff();
    if (std::floor(s.baseLineAtColumn0) == s.firstInkRow) --n;
    s.meanDirectionDegrees = n == 0 ? 0.0 : std::nearbyint(s.meanDirectionDegrees / n * 100) / 100;
    if (ctx.record) ctx.record->lineCount = n;
    if (n > 1) judgeMargins(v, n);
    v.table.toPercentages();
}

}  // namespace scriptal
