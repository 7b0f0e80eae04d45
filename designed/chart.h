// SPDX-License-Identifier: GPL-3.0-or-later
// The psychogram of a run: for each variable a bar split into its seven classes (shares in %,
// the dominant class framed), and the four profiles' trait marks out of 100 as bars. Drawn
// with QPainter into any paint device: a window, a PDF, an image, an SVG.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <string>
#include <vector>

#include "report/report_builder.h"
#include "variables/analysis_run.h"

namespace scriptal {

struct ChartTrait {
    std::string text;  // UTF-8
    int mark = 0;      // out of 100
};

struct ChartProfile {
    std::string heading;  // UTF-8, as the report prints it
    std::vector<ChartTrait> traits;
};

// What the chart shows of a run.
struct ChartData {
    // Shares in % (variable 1..20, class 1..7; index 0 unused), as the report prints them.
    std::array<std::array<int, kClasses + 1>, kVariables + 1> shares{};
    std::array<int, kVariables + 1> measurements{};  // 0: the variable was not measured
    std::array<ChartProfile, 4> profiles;
};

// The chart of a run that ended with a report, and of its report; the words spelled as the
// designed reports print them.
ChartData chartData(const AnalysisResult& run, const ReportModel& report, bool french);

// The colour of class 1..7 in the chart, and the colour of words on it.
QColor classColour(int variableClass);
QColor wordsOnClass(int variableClass);

// The class a variable's measurements fall into most (the first of equal shares), 0 for none.
int dominantClass(const ChartData& data, int variable);

enum class ChartPart {
    Classes,  // the psychogram of the variables' classes
    Marks,    // the profiles' trait marks
    Both,     // the psychogram above the marks
};

// What surrounds the chart.
struct ChartFrame {
    bool title = true;    // its own title above it (a page that heads it already drops it)
    QString caption;      // a line above everything, such as the report's title; "" for none
    double marginPx = 0;  // white on every side, in px of the design
};

// The size the chart is designed at, in pixels of 1/96 inch: drawn at that size its words
// are legible; drawChart scales it to the area it is given, keeping its proportions. Its
// classes are drawn so that, 1000 px spread over the 170 mm of an A4 page between margins of
// 2 cm, no word is smaller than 8 pt.
QSizeF chartSize(ChartPart part, const ChartFrame& frame = {});

// Draws the chart centred in `area`, scaled to fit it, in the language chosen.
void drawChart(QPainter& painter, const QRectF& area, const ChartData& data, bool french,
               ChartPart part = ChartPart::Both, const ChartFrame& frame = {});

// The chart as an SVG document (UTF-8), at its designed size.
std::string chartSvg(const ChartData& data, bool french, ChartPart part = ChartPart::Both,
                     const ChartFrame& frame = {});

// The chart as an image `width` pixels wide.
QImage chartImage(const ChartData& data, bool french, ChartPart part, int width,
                  const ChartFrame& frame = {});

}  // namespace scriptal
