// SPDX-License-Identifier: GPL-3.0-or-later
#include "variables/segmentation.h"

#include "analysis/processor_copies.h"
#include "variables/variable_names.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace scriptal {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kMaxGroups = 20;  // groups of a word whose breaks are kept
constexpr int kMaxSlantSamples = 200;

// The cross-section starting in `column` where the walk leaves the column, taken down from
// the upper front.
SCRIPTAL_INSIDE_COPIES
CrossSection steepCrossSection(const AnalysisState& state, int column) {
    CrossSection section{};
    section.column = column;
    const double slope = state.slopeRowsPerColumn;
    const double frontAtColumn = column * slope + state.upperFrontAtColumn0;
    int y = static_cast<int>(frontAtColumn);
    const auto walkColumn = [&](int row) {
        return column + static_cast<int>((frontAtColumn - row) * slope);
    };
    // The walk's column moves monotonically with the row, and in one column the walk ends at
    // a fixed row: it is taken as stretches of one column each, read a column word at a time.
    // A stretch whose end is out of reach of exact integers goes cell by cell.
    if (std::fabs(frontAtColumn) < 1e9) {
        const int lowestRead = std::max(state.firstInkRow, 0);
        const int highestRead = std::min(state.lastInkRow, BitMatrix::kRows);
        for (;;) {
            const int x = walkColumn(y);
            const double end = x * slope + state.baseLineAtColumn0;
            if (!(std::fabs(end) < 1e9)) break;
            // The walk examines row y, then goes on while the next row is above `end`.
            const int stopRow = std::max(y, static_cast<int>(std::ceil(end)) - 1);
            // The last stretch stays in its column down to the stop; the others end where
            // the walk's column changes.
            const int last =
                walkColumn(stopRow) == x
                    ? stopRow
                    : lastOfStretch(y, stopRow,
                                    y + stepsOnSameInteger((frontAtColumn - y) * slope, -slope),
                                    walkColumn);
            if (x >= state.firstInkColumn && x <= state.lastInkColumn) {
                const int first = std::max(y, lowestRead);
                const int to = std::min(last, highestRead);
                if (first <= to) {
                    const auto [count, sumY] = state.page.columnInk(x, first, to);
                    if (count != 0) {
                        section.count += static_cast<int>(count);
                        section.sums.add({count, count * x, sumY, count * x * x, sumY * x});
                    }
                }
            }
            if (last == stopRow) return section;
            y = last + 1;
        }
    }
    int x;
    do {
        x = walkColumn(y);
        if (x >= state.firstInkColumn && x <= state.lastInkColumn && y >= state.firstInkRow &&
            y <= state.lastInkRow && state.page(x, y)) {
            ++section.count;
            section.sums.add(x, y);
        }
        ++y;
    } while (!(y >= x * state.slopeRowsPerColumn + state.baseLineAtColumn0));
    return section;
}

SCRIPTAL_INSIDE_COPIES
CrossSection crossSection(const AnalysisState& state, int column) {
    CrossSection section{};
    section.column = column;
    const double front = column * state.slopeRowsPerColumn + state.upperFrontAtColumn0;
    int y = static_cast<int>(front);
    // On a gentle slope the walk stays in column c all the way down: then it examines the
    // rows y .. (the last row above the base line at c), without a branch per cell.
    const double base = column * state.slopeRowsPerColumn + state.baseLineAtColumn0;
    const int64_t lastRow = std::max<int64_t>(y, static_cast<int64_t>(std::ceil(base)) - 1);
    const auto columnAt = [&](int64_t row) {
        return column +
               static_cast<int64_t>((column * state.slopeRowsPerColumn + state.upperFrontAtColumn0 -
                                     static_cast<double>(row)) *
                                    state.slopeRowsPerColumn);
    };
    if (std::fabs(base - front) < 4096 && columnAt(y) == column && columnAt(lastRow) == column) {
        if (column < state.firstInkColumn || column > state.lastInkColumn) return section;
        const int64_t from = std::max<int64_t>(y, state.firstInkRow);
        const int64_t to = std::min<int64_t>(lastRow, state.lastInkRow);
        int64_t count = 0, sumY = 0;
        if (from <= to) {
            // Lines outside the matrix are white, so the range may be cut to it.
            const int first = static_cast<int>(std::max<int64_t>(from, 0));
            const int last = static_cast<int>(std::min<int64_t>(to, BitMatrix::kRows));
            const BitMatrix::ColumnInk ink = state.page.columnInk(column, first, last);
            count = ink.count;
            sumY = ink.rowSum;
        }
        section.count = static_cast<int>(count);
        section.sums = {count, count * column, sumY, count * column * column, sumY * column};
        return section;
    }
    return steepCrossSection(state, column);
}

// The cross-sections of columns from .. to (0 .. 640) into `out`, as crossSection gives them:
// a column whose walk stays in it is counted here with one column read, the others go to
// steepCrossSection.
SCRIPTAL_PER_PROCESSOR
void fillCrossSections(const AnalysisState& state, int from, int to, CrossSection* out) {
    const double slope = state.slopeRowsPerColumn;
    const double front0 = state.upperFrontAtColumn0;
    const double base0 = state.baseLineAtColumn0;
    const int64_t firstRow = state.firstInkRow;
    const int64_t lastRow = state.lastInkRow;
    // The rows a walk may read: the ink rows inside the matrix.
    const int64_t lowestRead = std::max<int64_t>(firstRow, 0);
    const int64_t highestRead = std::min<int64_t>(lastRow, BitMatrix::kRows);
    const auto rowsOf = [&](int column) {  // the walk's rows if it stays in its column
        const double front = column * slope + front0;
        const int y = static_cast<int>(front);
        const double base = column * slope + base0;
        const int64_t bottom = std::max<int64_t>(y, static_cast<int64_t>(std::ceil(base)) - 1);
        return std::pair{std::max<int64_t>({y, firstRow, 0}),
                         std::min<int64_t>({bottom, lastRow, BitMatrix::kRows})};
    };
    // The columns with ink on any row such a walk reads (they move monotonically with the
    // column): the others have an empty cross-section. A band too high to merge costs it all.
    BitMatrix::Row inkColumns;
    inkColumns.fill(~uint64_t{0});
    const auto [fromFirst, fromLast] = rowsOf(from);
    const auto [toFirst, toLast] = rowsOf(to);
    const int64_t lowest = std::min(fromFirst, toFirst), highest = std::max(fromLast, toLast);
    if (lowest <= highest && highest - lowest < 256) {
        inkColumns = {};
        for (int64_t r = lowest; r <= highest; ++r)
            for (int w = 0; w < BitMatrix::kWords; ++w)
                inkColumns[static_cast<size_t>(w)] |= state.page.rowWord(static_cast<int>(r), w);
    }
    // A slope gentle for the band's height keeps every walk in its column, so the test below
    // holds in every column: the rows stay within 2^29, where each sum and difference is off
    // by less than 2^-22; then |front - y| < 1 and |front - bottom| < |base0 - front0| + 1.01,
    // and either times the slope truncates to 0.
    const double height = std::fabs(base0 - front0);
    const double widest =
        std::max(std::fabs(static_cast<double>(from)), std::fabs(static_cast<double>(to)));
    const bool everyWalkStays =
        std::fabs(slope) < 1 && height < 4000 && (height + 2) * std::fabs(slope) < 0.999 &&
        std::fabs(slope) * widest + std::max(std::fabs(front0), std::fabs(base0)) < 0x1p29;
    const auto white = [&](int column) {  // no ink on the band's rows
        return column >= 0 && column <= BitMatrix::kColumns &&
               ((inkColumns[static_cast<size_t>(column >> 6)] >> (column & 63)) & 1) == 0;
    };
    const auto empty = [](int column, CrossSection& section) {
        section = {};
        section.column = column;
    };
    // The cross-section of a walk that stays in `column`, reading rows first .. last.
    const auto staying = [&](int column, int64_t first, int64_t last, CrossSection& section) {
        if (first > last) return empty(column, section);
        const BitMatrix::ColumnInk ink =
            state.page.columnInk(column, static_cast<int>(first), static_cast<int>(last));
        const int64_t count = ink.count, sumY = ink.rowSum;
        section.column = column;
        section.count = static_cast<int>(count);
        section.sums = {count, count * column, sumY, count * column * column, sumY * column};
    };
    if (everyWalkStays) {
        // A white column's section is empty whatever rows its walk reads.
        for (int column = from; column <= to; ++column, ++out) {
            if (white(column)) {
                empty(column, *out);
                continue;
            }
            const auto [first, last] = rowsOf(column);
            staying(column, first, last, *out);
        }
        return;
    }
    for (int column = from; column <= to; ++column, ++out) {
        const double front = column * slope + front0;
        const int y = static_cast<int>(front);
        const double base = column * slope + base0;
        const int64_t bottom = std::max<int64_t>(y, static_cast<int64_t>(std::ceil(base)) - 1);
        // The walk's column at a row is column + trunc((front - row) * slope).
        if (!(std::fabs(base - front) < 4096 &&
              static_cast<int64_t>((front - static_cast<double>(y)) * slope) == 0 &&
              static_cast<int64_t>((front - static_cast<double>(bottom)) * slope) == 0)) {
            *out = steepCrossSection(state, column);
            continue;
        }
        if (white(column))
            empty(column, *out);
        else
            staying(column, std::max<int64_t>(y, lowestRead), std::min(bottom, highestRead), *out);
    }
}

// Variable 10 at the end of a word of at least 7 letter segments: the forced breaks of each
// of its connected groups.
void classifyGroups(const SegmentationState& segmentation, VariableTable& table) {
    const int groups = segmentation.wordGroupCount;
    if (segmentation.breaksPerGroup[1] == 1 && groups > 1) table.count(kForcedBreaks, 3);
    if (groups > 1 && groups <= kMaxGroups && segmentation.breaksPerGroup[groups] == 1)
        table.count(kForcedBreaks, 3);
    const int last = groups < kMaxGroups ? groups : kMaxGroups;
    for (int k = 1; k <= last; ++k) {
        const int b = segmentation.breaksPerGroup[k];
        if (b == 0) continue;
        ++table.measurementCount[kForcedBreaks];
        if (b == 1) {
            // A single break counts as class 1 only inside the word.
            if (k != 1 && k != groups) table.addClass(kForcedBreaks, 1);
        } else if (b == 2) {
            table.addClass(kForcedBreaks, 2);
        } else if (b <= 4) {
            table.addClass(kForcedBreaks, 4);
        } else if (b == 5) {
            table.addClass(kForcedBreaks, 5);
        } else if (b <= 7) {
            table.addClass(kForcedBreaks, 6);
        } else {
            table.addClass(kForcedBreaks, 7);
        }
    }
}

// A white gap wide enough to end the word: variables 10 and 20 of the word, and the page's
// mean letter length.
void endWord(SegmentationState& segmentation, VariableTable& table) {
    segmentation.wordEnded = true;
    if (segmentation.wordLetterCount >= 7) classifyGroups(segmentation, table);
    segmentation.breaksPerGroup = {};
    segmentation.wordGroupCount = 0;
    if (segmentation.wordLetterCount != 0) {
        segmentation.wordLetterLengthColumns =
            segmentation.wordLetterLengthColumns / segmentation.wordLetterCount;
        ++segmentation.measuredWordCount;
        segmentation.wordMeanLetterLengthSum += segmentation.wordLetterLengthColumns;
        segmentation.pageMeanLetterLengthColumns =
            static_cast<int>(segmentation.wordMeanLetterLengthSum / segmentation.measuredWordCount);
    }
    if (segmentation.wordLetterLengthColumns != 0) {
        const int spacing =
            (segmentation.whiteGapColumns * 100) / segmentation.wordLetterLengthColumns;
        table.count(kWordSpacing, classOfWordSpacing(spacing));
        table.keep(kWordSpacing, spacing);
        table.keepLength(table.wordGapsPx, segmentation.whiteGapColumns);
    }
    segmentation.wordLetterLengthColumns = 0;
}

}  // namespace

LineCrossSections::LineCrossSections(const AnalysisState& state, std::vector<CrossSection>& room)
    : firstColumn_(state.firstInkColumn) {
    if (state.lastInkColumn < state.firstInkColumn) return;
    count_ = static_cast<size_t>(state.lastInkColumn - state.firstInkColumn + 1);
    if (room.size() < count_) room.resize(count_);  // each filled below
    fillCrossSections(state, state.firstInkColumn, state.lastInkColumn, room.data());
    sections_ = room.data();
}

CrossSection LineCrossSections::workedOut(const AnalysisState& state, int column) {
    return crossSection(state, column);
}

LineTilt::LineTilt(double slopeRowsPerColumn)
    : cosine(std::cos(std::atan(slopeRowsPerColumn))),
      degrees(std::fabs(std::atan(slopeRowsPerColumn) * kDegreesPerRadian)) {}

SCRIPTAL_PER_PROCESSOR
SegmentEnd examineSegment(AnalysisState& state, VariableState& vars, int firstColumn,
                          const LineTilt& tilt, const LineCrossSections& sections) {
    VariableTable& table = vars.table;
    int lastColumn = 0;
    bool lineEnd = false;
    int column = firstColumn;
    bool breakFound = false;
    int stepsOutsideGaps = 0;  // steps taken outside white gaps
    FitSums fit{};
    // Each step looks at two columns, so the second of one step is the first of the next.
    CrossSection outsideHere, outsideNext;  // a column outside the table, worked out
    const CrossSection* next = &sections.at(state, column, outsideNext);
    int hereInk = 0, nextInk = 0;  // of the last step, kept in the state when done

    do {
        if (!state.inWhiteGap) ++stepsOutsideGaps;
        if (next->column != column) next = &sections.at(state, column, outsideNext);
        const CrossSection& here = next == &outsideNext ? (outsideHere = outsideNext) : *next;
        next = &sections.at(state, column + 1, outsideNext);
        fit.add(here.sums);
        fit.add(next->sums);
        hereInk = here.count;  // ink cells
        nextInk = next->count;

        // A: forced break inside ink, on a sharp change of the cross-section (more than 1.25
        // times the ink here, counted in whole numbers) or a stretch longer than twice the
        // page's mean letter length, when the stretch is longer than a quarter of it.
        const int meanLength = state.pageMeanLetterLengthColumns;
        if (hereInk != 0 &&
            (4 * std::abs(nextInk - hereInk) > 5 * hereInk ||
             (meanLength > 0 && stepsOutsideGaps > 2 * meanLength)) &&
            4 * stepsOutsideGaps > meanLength) {
            stepsOutsideGaps = 0;
            breakFound = true;
            lastColumn = column;
            ++state.groupForcedBreaks;
        }
        // B: change between ink and white.
        if ((hereInk == 0) != (nextInk == 0)) {
            stepsOutsideGaps = 0;
            breakFound = true;
            lastColumn = column;
        }
        // C: end of a white gap; a third of the widest inner gap of the line ends a word.
        if (hereInk == 0 && nextInk != 0 && state.inWhiteGap) {
            if (state.whiteGapColumns >= vars.widestCentreLineGapColumns / 3.0)
                endWord(state, table);
            state.inWhiteGap = false;
            state.whiteGapColumns = 0;
        }
        // D: start of a white gap closes a connected group.
        if (hereInk != 0 && nextInk == 0 && !state.inWhiteGap) {
            ++state.wordWhiteGapCount;
            state.inWhiteGap = true;
            state.whiteGapColumns = 0;
            ++state.wordGroupCount;
            if (state.wordGroupCount <= kMaxGroups)
                state.breaksPerGroup[state.wordGroupCount] =
                    static_cast<uint8_t>(state.groupForcedBreaks);
            state.groupForcedBreaks = 0;
        }
        // E: inside a white gap.
        if (hereInk == 0 && nextInk == 0 && state.inWhiteGap) ++state.whiteGapColumns;

        ++column;
        if (column >= state.lastInkColumn) {
            state.wordEnded = true;
            lineEnd = true;
            lastColumn = column;
        }
    } while (!lineEnd && !breakFound);
    state.crossSectionInk[1] = hereInk;
    state.crossSectionInk[2] = nextInk;

    // Letter length along the line, relative to the median zone (variable 16).
    if (vars.medianZoneHeightRows != 0 && !state.wordEnded) {
        const int widthColumns = lastColumn - firstColumn + 1;
        ++state.wordLetterCount;
        state.wordLetterLengthColumns += static_cast<int>(widthColumns / tilt.cosine);
        const auto length =
            static_cast<int64_t>(widthColumns * 100 / (vars.medianZoneHeightRows * tilt.cosine));
        table.count(kLetterLength, classOfLetterLength(length));
        table.keep(kLetterLength, static_cast<double>(length));
        table.keepLength(table.letterLengthsPx, widthColumns / tilt.cosine);
    }

    // Slant of the straight line fitted through the segment's ink, measured from the line.
    const int64_t den = fit.n * fit.sxx - fit.sx * fit.sx;
    const int64_t num = fit.n * fit.sxy - fit.sy * fit.sx;
    if (den != 0 && state.slantSampleCount < kMaxSlantSamples) {
        ++state.slantSampleCount;
        state.slantSamplesDegrees[state.slantSampleCount] = static_cast<int>(
            std::atan(static_cast<double>(num) / static_cast<double>(den)) * kDegreesPerRadian +
            90 - tilt.degrees);
    }
    return {lastColumn, lineEnd};
}

}  // namespace scriptal
