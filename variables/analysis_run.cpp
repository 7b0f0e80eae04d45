#include "variables/analysis_run.h"

#include <cmath>
#include <optional>

#include "analysis/digitization.h"
#include "analysis/line_detection.h"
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

// A density or a stroke count that cannot be handwriting.
bool rejected(const AnalysisState& s) {
    const int w = s.lastInkColumn - s.firstInkColumn + 1;
    const double t = static_cast<double>(100 * s.pageMostInkRunsPerRow) / w;
    return s.inkDensity <= 0.05 || s.inkDensity >= 0.2 || t < 5 || t > 15;
}

// A line across the text line from the upper front down to the base line, at column r,
// in picture coordinates.
void drawSegmentMark(AnalysisFeedback& feedback, const AnalysisState& s, int r) {
    const double sq = (s.upperFrontAtColumn0 - s.baseLineAtColumn0) * s.slopeRowsPerColumn /
                      (s.slopeRowsPerColumn * s.slopeRowsPerColumn + 1);
    feedback.line(r, static_cast<int>(r * s.slopeRowsPerColumn + s.upperFrontAtColumn0),
                  r + static_cast<int>(sq),
                  static_cast<int>((r + sq) * s.slopeRowsPerColumn + s.baseLineAtColumn0));
}

// A straight line of the page from the first to the last ink column (cells, drawn one up
// and one left in picture coordinates).
void drawPageLine(AnalysisFeedback& feedback, const AnalysisState& s, double intercept) {
    feedback.selectColour(9);
    feedback.line(s.firstInkColumn - 1,
                  static_cast<int>(s.firstInkColumn * s.slopeRowsPerColumn + intercept) - 1,
                  s.lastInkColumn - 1,
                  static_cast<int>(s.lastInkColumn * s.slopeRowsPerColumn + intercept) - 1);
    feedback.selectColour(0);
}

// Measures text line `number` (from the bottom) whose band holds ink and is `heightRows` high:
// the line-level classifiers, then the segments from left to right.
void measureLine(AnalysisResult& result, const PictureScale& scale, AnalysisFeedback& feedback,
                 int number, double heightRows) {
    AnalysisState& s = result.state;
    VariableState& v = result.variables;
    scanMedianZoneAndStrokes(s, v, scale, feedback);
    findWidestCentreLineGap(s, v);
    measureLowerEdgeSinuosity(s, v, scale);
    if (number <= 20) recordLineMargins(s, v, number);
    if (number > 1 && v.medianZoneHeightRows > 0) {
        ++v.table.measurementCount[15];
        classifyInterline(s, v);
    }
    ++v.table.measurementCount[11];
    classifyMedianZoneHeight(v, scale);
    if (heightRows != 0) {
        ++v.table.measurementCount[12];
        classifyMedianZonePosition(s, v);
    }
    classifyUndersideRiseAndAngle(s, v, feedback);

    s.resetForLine();
    do {
        s.segmentLeftColumn = s.segmentRightColumn + 2;
        const SegmentEnd end = examineSegment(s, v, s.segmentLeftColumn);
        s.segmentRightColumn = end.lastColumn;
        s.lineEndReached = end.lineEndReached;
        if (s.wordEnded) {
            if (s.wordLetterCount != 0) classifyInWordGaps(s, v);
            s.wordWhiteGapCount = 0;
            s.wordLetterCount = 0;
            feedback.selectColour(12);
            s.wordEnded = false;
        } else {
            feedback.selectColour(7);
        }
        drawSegmentMark(feedback, s, s.segmentRightColumn);
        feedback.selectColour(0);
        classifyLetterIntricacyAndEyeShape(s, v);
        if (v.medianZoneHeightRows != 0) classifySegmentWidth(s, v);
    } while (!(s.segmentLeftColumn >= s.lastInkColumn || s.lineEndReached));
}

}  // namespace

AnalysisResult runAnalysis(Raster& picture, const AnalysisOptions& options,
                           AnalysisFeedback& feedback) {
    AnalysisResult result;
    result.options = options;
    AnalysisState& s = result.state;
    VariableState& v = result.variables;
    RunRecord& record = result.record;
    const PictureScale scale{options.realHeightCm, picture.height()};

    // Preparation.
    feedback.showPicture();
    feedback.progress(options.removeIsolatedPixels ? AnalysisStage::ScanningAndCleaning
                                                   : AnalysisStage::Scanning);
    const bool complete = digitizePicture(s, picture, options.removeIsolatedPixels, feedback);
    if (complete) feedback.progressOff();
    feedback.repaintPicture();

    record.pageMostInkRunsAfterScan = s.pageMostInkRunsPerRow;
    if (!complete) {
        result.outcome = AnalysisOutcome::Stopped;
        return result;
    }
    if (rejected(s)) {
        result.outcome = AnalysisOutcome::Rejected;
        return result;
    }

    feedback.drawOnPicture();
    feedback.selectColour(10);
    feedback.rectangle(s.firstInkColumn - 1, s.firstInkRow - 1, s.lastInkColumn - 1,
                       s.lastInkRow - 1);
    feedback.selectColour(0);
    s.meanWhiteRunRows = meanVerticalWhiteRunRows(s);
    feedback.progress(AnalysisStage::Analysing);

    record.lineLoopStarted = true;
    s.resetBeforeLineLoop();
    v.resetForRun();
    int n = 0;
    bool pageTopReached = false;

    // The line loop, from the bottom of the page upward.
    do {
        s.slantSampleCount = 0;
        ++n;
        const std::optional<StraightLine> baseLine =
            fitBaseLine(s, {s.slopeRowsPerColumn, s.upperFrontAtColumn0});
        if (!baseLine) {
            // A failed fit above a line already found means no text line is left: the pass
            // is dropped and the run closes on the lines before it. On the first pass there
            // is no text line at all.
            if (n == 1) {
                feedback.progressOff();
                result.outcome = AnalysisOutcome::NoTextLine;
                return result;
            }
            --n;
            break;
        }
        s.slopeRowsPerColumn = baseLine->slopeRowsPerColumn;
        s.baseLineAtColumn0 = baseLine->rowAtColumn0;
        if (std::floor(s.baseLineAtColumn0) != s.firstInkRow)
            s.meanDirectionDegrees =
                s.meanDirectionDegrees - std::atan(s.slopeRowsPerColumn) * kDegrees;
        drawPageLine(feedback, s, s.baseLineAtColumn0);
        s.previousUpperFrontAtColumn0 = s.upperFrontAtColumn0;
        const UpperFront front = findUpperFront(s, *baseLine);
        s.upperFrontAtColumn0 = front.rowAtColumn0;
        pageTopReached = front.pageTopReached;
        drawPageLine(feedback, s, s.upperFrontAtColumn0);

        const double heightRows = s.baseLineAtColumn0 - s.upperFrontAtColumn0 + 1;
        const bool ink =
            !(heightRows < 0.5 * s.meanWhiteRunRows) &&
            bandHoldsInk(s, s.slopeRowsPerColumn, s.baseLineAtColumn0, s.upperFrontAtColumn0);
        if (ink) measureLine(result, scale, feedback, n, heightRows);
        if (s.slantSampleCount != 0) classifySlantAndSlantRegularity(s, v);
        record.passes.push_back({n, *baseLine, s.upperFrontAtColumn0, ink,
                                 ink ? v.medianZoneHeightRows : 0,
                                 ink ? v.medianZoneOffsetRows : 0});
    } while (!pageTopReached);

    // Closing.
    feedback.progressOff();
    if (std::floor(s.baseLineAtColumn0) == s.firstInkRow) --n;
    s.meanDirectionDegrees = n == 0 ? 0.0 : std::nearbyint(s.meanDirectionDegrees / n * 100) / 100;
    record.lineCount = n;
    if (n > 1) judgeMargins(v, n);
    v.table.toPercentages();
    result.outcome = AnalysisOutcome::Report;
    return result;
}

const std::string& analysisImpossibleText(bool french) {
    static const std::string fr = toCp1252("Analyse graphologique de ce document impossible.");
    static const std::string en = toCp1252("Graphological analysis of this picture not possible.");
    return french ? fr : en;
}

}  // namespace scriptal
