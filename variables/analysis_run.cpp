// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/analysis_run.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/digitization.h"
#include "analysis/line_detection.h"
#include "analysis/white_runs.h"
#include "variables/letters_and_slant.h"
#include "variables/margins.h"
#include "variables/median_zone.h"
#include "variables/median_zone_and_strokes.h"
#include "variables/segmentation.h"
#include "variables/sinuosity.h"
#include "variables/underside_and_segments.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// Passes of the line loop at most: a 480-row page holds far fewer text lines, so a run that
// gets here is cycling without repeating a line exactly.
constexpr int kMostPasses = 1000;

// A line across the text line from the upper front down to the base line, at `column`,
// in picture coordinates.
void drawSegmentMark(AnalysisFeedback& feedback, const AnalysisState& state, int column) {
    // columns the mark leans, so that it stands square to the slanted line
    const double shiftColumns = (state.upperFrontAtColumn0 - state.baseLineAtColumn0) *
                                state.slopeRowsPerColumn /
                                (state.slopeRowsPerColumn * state.slopeRowsPerColumn + 1);
    feedback.line(column,
                  static_cast<int>(column * state.slopeRowsPerColumn + state.upperFrontAtColumn0),
                  column + static_cast<int>(shiftColumns),
                  static_cast<int>((column + shiftColumns) * state.slopeRowsPerColumn +
                                   state.baseLineAtColumn0));
}

// A straight line of the page from the first to the last ink column (cells, drawn one up
// and one left in picture coordinates).
void drawPageLine(AnalysisFeedback& feedback, const AnalysisState& state, double rowAtColumn0) {
    feedback.selectColour(kPageLineColour);
    feedback.line(
        state.firstInkColumn - 1,
        static_cast<int>(state.firstInkColumn * state.slopeRowsPerColumn + rowAtColumn0) - 1,
        state.lastInkColumn - 1,
        static_cast<int>(state.lastInkColumn * state.slopeRowsPerColumn + rowAtColumn0) - 1);
    feedback.selectColour(kRestingColour);
}

// Room the measures of a text line reuse from one line to the next, made once for a run.
struct LineRoom {
    MedianZoneRoom medianZone;
    std::vector<CrossSection> crossSections;
};

// Measures text line `number` (from the bottom) whose band holds ink and is `heightRows` high:
// the line-level classifiers, then the segments from left to right.
void measureLine(AnalysisResult& result, const PictureScale& scale, AnalysisFeedback& feedback,
                 int number, double heightRows, LineRoom& room) {
    AnalysisState& state = result.state;
    VariableState& vars = result.variables;
    scanMedianZoneAndStrokes(state, vars, scale, feedback, room.medianZone);
    findWidestCentreLineGap(state, vars);
    measureLowerEdgeSinuosity(state, vars, scale);
    if (number <= 20) recordLineMargins(state, vars, number);
    if (number > 1 && vars.medianZoneHeightRows > 0) {
        ++vars.table.measurementCount[kLineSpacing];
        classifyInterline(state, vars);
    }
    ++vars.table.measurementCount[kMedianZoneHeight];
    classifyMedianZoneHeight(vars, scale);
    if (heightRows != 0) {
        ++vars.table.measurementCount[kMedianZonePosition];
        classifyMedianZonePosition(state, vars);
    }
    classifyUndersideRiseAndAngle(state, vars, feedback);

    state.resetForLine();
    const LineTilt tilt(state.slopeRowsPerColumn);
    const LineCrossSections sections(state, room.crossSections);
    do {
        state.segmentLeftColumn = state.segmentRightColumn + 2;
        const SegmentEnd end = examineSegment(state, vars, state.segmentLeftColumn, tilt, sections);
        state.segmentRightColumn = end.lastColumn;
        state.lineEndReached = end.lineEndReached;
        if (state.wordEnded) {
            if (state.wordLetterCount != 0) classifyInWordGaps(state, vars);
            state.wordWhiteGapCount = 0;
            state.wordLetterCount = 0;
            feedback.selectColour(kWordEndMarkColour);
            state.wordEnded = false;
        } else {
            feedback.selectColour(kSegmentMarkColour);
        }
        drawSegmentMark(feedback, state, state.segmentRightColumn);
        feedback.selectColour(kRestingColour);
        classifyLetterIntricacyAndEyeShape(state, vars);
        if (vars.medianZoneHeightRows != 0) classifySegmentWidth(state, vars, tilt);
    } while (!(state.segmentLeftColumn >= state.lastInkColumn || state.lineEndReached));
}

}  // namespace

std::optional<PageRefusal> pageRefusal(const AnalysisState& state) {
    // A density or a stroke count that cannot be handwriting; the limits are refused.
    if (state.inkDensity <= 0.05 || state.inkDensity >= 0.2)
        return PageRefusal{PageTest::InkDensity, state.inkDensity, 0.05, 0.2};
    const int w = state.lastInkColumn - state.firstInkColumn + 1;
    const double t = static_cast<double>(100 * state.pageMostInkRunsPerRow) / w;
    if (t < 5 || t > 15) return PageRefusal{PageTest::StrokesPer100Columns, t, 5, 15};
    return std::nullopt;
}

AnalysisResult runAnalysis(Raster& picture, const AnalysisOptions& options,
                           AnalysisFeedback& feedback) {
    AnalysisResult result;
    result.options = options;
    AnalysisState& state = result.state;
    VariableState& vars = result.variables;
    RunRecord& record = result.record;
    const PictureScale scale{options.realHeightCm, picture.height()};

    // Preparation.
    feedback.showPicture();
    feedback.progress(options.removeIsolatedPixels ? AnalysisStage::ScanningAndCleaning
                                                   : AnalysisStage::Scanning);
    const bool complete = digitizePicture(state, picture, options.removeIsolatedPixels, feedback);
    if (complete) feedback.progressOff();
    feedback.repaintPicture();

    record.pageMostInkRunsAfterScan = state.pageMostInkRunsPerRow;
    if (!complete) {
        result.outcome = AnalysisOutcome::Stopped;
        return result;
    }
    if (!options.pageTestsPassed && pageRefusal(state)) {
        result.outcome = AnalysisOutcome::Rejected;
        return result;
    }

    feedback.drawOnPicture();
    feedback.selectColour(kInkBoundsColour);
    feedback.rectangle(state.firstInkColumn - 1, state.firstInkRow - 1, state.lastInkColumn - 1,
                       state.lastInkRow - 1);
    feedback.selectColour(kRestingColour);
    state.meanWhiteRunRows = meanVerticalWhiteRunRows(state);
    feedback.progress(AnalysisStage::Analysing);

    record.lineLoopStarted = true;
    state.resetBeforeLineLoop();
    vars.resetForRun();
    vars.table.keepsValues = options.keepMeasuredValues;
    // Room for the values a page's variables keep (some hundreds each), taken once.
    for (int v = 1; v <= kVariables; ++v) vars.table.reserveValues(v, 512);
    int passCount = 0;  // the passes of the line loop so far; at the end, the text lines
    bool pageTopReached = false;
    // Every base line fitted so far. The next pass depends only on this pass's slope and upper
    // front, so a fit that gives again a line of an earlier pass would start a cycle.
    std::vector<StraightLine> fitted;
    LineRoom room;

    // The line loop, from the bottom of the page upward.
    do {
        state.slantSampleCount = 0;
        ++passCount;
        std::optional<StraightLine> baseLine;
        if (passCount <= kMostPasses)
            baseLine = fitBaseLine(state, {state.slopeRowsPerColumn, state.upperFrontAtColumn0});
        const bool repeated =
            baseLine && std::any_of(fitted.begin(), fitted.end(), [&](const StraightLine& earlier) {
                return earlier.slopeRowsPerColumn == baseLine->slopeRowsPerColumn &&
                       earlier.rowAtColumn0 == baseLine->rowAtColumn0;
            });
        if (!baseLine || repeated) {
            // A failed fit above a line already found means no text line is left, and so does
            // a line found again or a pass beyond the most a page can hold: the pass is
            // dropped and the run closes on the lines before it. On the first pass there is
            // no text line at all.
            if (passCount == 1) {
                feedback.progressOff();
                result.outcome = AnalysisOutcome::NoTextLine;
                return result;
            }
            --passCount;
            break;
        }
        fitted.push_back(*baseLine);
        state.slopeRowsPerColumn = baseLine->slopeRowsPerColumn;
        state.baseLineAtColumn0 = baseLine->rowAtColumn0;
        if (std::floor(state.baseLineAtColumn0) != state.firstInkRow)
            state.meanDirectionDegrees = state.meanDirectionDegrees -
                                         std::atan(state.slopeRowsPerColumn) * kDegreesPerRadian;
        drawPageLine(feedback, state, state.baseLineAtColumn0);
        state.previousUpperFrontAtColumn0 = state.upperFrontAtColumn0;
        const UpperFront front = findUpperFront(state, *baseLine);
        state.upperFrontAtColumn0 = front.rowAtColumn0;
        pageTopReached = front.pageTopReached;
        drawPageLine(feedback, state, state.upperFrontAtColumn0);

        const double heightRows = state.baseLineAtColumn0 - state.upperFrontAtColumn0 + 1;
        const bool measured = !(heightRows < 0.5 * state.meanWhiteRunRows) &&
                              bandHoldsInk(state, state.slopeRowsPerColumn, state.baseLineAtColumn0,
                                           state.upperFrontAtColumn0);
        if (measured) measureLine(result, scale, feedback, passCount, heightRows, room);
        if (state.slantSampleCount != 0) classifySlantAndSlantRegularity(state, vars);
        record.passes.push_back({passCount, *baseLine, state.upperFrontAtColumn0, measured,
                                 measured ? vars.medianZoneHeightRows : 0,
                                 measured ? vars.medianZoneOffsetRows : 0});
    } while (!pageTopReached);

    // Closing.
    feedback.progressOff();
    if (std::floor(state.baseLineAtColumn0) == state.firstInkRow) --passCount;
    state.meanDirectionDegrees =
        passCount == 0 ? 0.0 : std::nearbyint(state.meanDirectionDegrees / passCount * 100) / 100;
    record.lineCount = passCount;
    if (passCount > 1) judgeMargins(vars, passCount);
    record.classCounts = vars.table.byClass;
    vars.table.toPercentages();
    result.outcome = AnalysisOutcome::Report;
    return result;
}

}  // namespace scriptal
