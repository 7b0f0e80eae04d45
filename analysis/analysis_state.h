// The state the stages of one analysis run share: the pixel matrix and ink bounds, the current
// text line, the mean line direction, the word segmentation's working values, the run flags
// and the analysis options. Matrix columns and lines count from 1; lines grow downward.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/bit_matrix.h"

namespace scriptal {

// The three analysis options, each 1 or 0.
struct AnalysisOptions {
    int W_CHECKMARGE = 1;  // the report interprets the margins
    int W_CHECKDIR = 1;    // the report interprets the direction of the lines
    int W_DEPIXEL = 0;     // remove isolated pixels during digitization
    bool operator==(const AnalysisOptions&) const = default;
};

struct AnalysisState {
    // Pixel matrix and ink bounds (1-based picture coordinates; may lie beyond the matrix).
    BitMatrix B_MAT;
    int W_PREM_LIG = 0;
    int W_DER_LIG = 0;
    int W_PREM_COL = 0;
    int W_DER_COL = 0;
    double D_DENSITE = 0;    // ink pixels / area of the ink's bounding box
    int W_NB_TRANS_MAX = 0;  // ink runs: most in one picture row, then most in one probe
    int W_BLANC_MOY = 0;     // lines: mean vertical white stretch

    // Current text line: slope (lines per column, positive descending to the right) and
    // intercepts of the base line and of the upper front at column 0.
    double D_AA = 0;
    double D_BB = 0;
    double D_DD = 0;
    double D_OLD_DD = 0;
    std::vector<int> W_SCANV;  // line values of the sampled columns, entries 1..k

    double D_ANGLE_MOY = 0;  // degrees, positive when the lines rise to the right

    // Word segmentation.
    int W_GAUCHE = 0;  // column
    int W_DROITE = 0;  // column
    bool B_FIN_SEG = false;
    bool B_BLANC = false;
    int W_BLANC = 0;  // columns
    bool B_MOT = false;
    int W_NLM = 0;
    int W_MOY_L = 0;  // columns
    int W_NLR = 0;
    int W_GROUPE = 0;
    std::array<uint8_t, 21> C_GROUPE{};
    int W_BPM = 0;
    std::array<int, 3> W_V{};
    int64_t L_SALL = 0;
    int W_NALL = 0;
    int W_ALL = 0;  // columns
    int W_NANG = 0;
    std::array<int, 201> W_ANGLE{};  // whole degrees, entries 1..W_NANG

    // Run flags.
    bool B_CONFIRM = false;
    bool B_EXIT = false;
    bool B_IMPOSSIBLE = false;

    AnalysisOptions options;

    // Reset points.
    void resetForDigitization();  // matrix, bounds, density, run count, B_EXIT
    void resetBeforeLineLoop();   // line geometry, direction sum, profile, page sums
    void resetForLine();          // segmentation values of one text line
};

}  // namespace scriptal
