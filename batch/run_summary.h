// SPDX-License-Identifier: GPL-3.0-or-later
// What a run did, counted picture by picture, and the closing line that tells it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "batch/picture_analysis.h"

namespace scriptal {

struct RunTally {
    std::array<int, 4> outcomes{};  // by PictureOutcome: reported, rejected, impossible, unreadable
    int heightsAssumed = 0;         // pictures analysed at 5 cm for want of a known height
    int filesWritten = 0;
};

// Counts one picture delivered.
void countPicture(RunTally& tally, PictureOutcome outcome, HeightSource heightSource);

// The closing line, UTF-8 ended by LF: the pictures and their outcomes, the files written when
// the run writes files (`writesFiles`), the seconds, and how many pictures were analysed at
// 5 cm. French counts agree in number ("1 illisible", "2 illisibles").
std::string summaryText(const RunTally& tally, int pictures, double seconds, bool writesFiles,
                        bool french);

}  // namespace scriptal
