// SPDX-License-Identifier: GPL-3.0-or-later
// What an analysis run is asked to do: the real height of the picture and the three options.
#pragma once

#include <string>

namespace scriptal {

inline constexpr double kDefaultRealHeightCm = 5;
// The real heights a page can have, cm: a line of a few mm to a poster of 10 m.
inline constexpr double kLowestRealHeightCm = 0.1, kHighestRealHeightCm = 1000;

inline bool isRealHeightCm(double cm) {
    return cm >= kLowestRealHeightCm && cm <= kHighestRealHeightCm;
}

struct AnalysisOptions {
    double realHeightCm = kDefaultRealHeightCm;  // real height of the picture, cm
    bool interpretMargins = true;                // the report interprets the margins
    bool interpretDirection = true;              // the report interprets the direction of lines
    bool removeIsolatedPixels = false;           // the digitization removes isolated pixels
    // The picture is a window of a larger page that passed the page tests as a whole: a window
    // of a few short lines is not refused for its own ink.
    bool pageTestsPassed = false;
    // The run keeps the value each class rule read (VariableTable::values), for the outputs
    // that give the measured values.
    bool keepMeasuredValues = false;
    bool operator==(const AnalysisOptions&) const = default;
};

// The height a typed text confirms: a text that is not a positive number (or is too long to
// hold) gives the default, 5 cm.
double realHeightFromText(const std::string& typed);

}  // namespace scriptal
