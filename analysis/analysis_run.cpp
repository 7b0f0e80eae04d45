#include "analysis/analysis_run.h"

#include <cmath>

#include "analysis/colours.h"
#include "analysis/digitization.h"
#include "analysis/line_detection.h"
#include "analysis/real_height.h"
#include "analysis/segmentation.h"
#include "analysis/white_runs.h"
#include "platform/cp1252.h"
#include "variables/margins.h"
#include "variables/median_zone.h"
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
    const int w = s.W_DER_COL - s.W_PREM_COL + 1;
    const double t = static_cast<double>(100 * s.W_NB_TRANS_MAX) / w;
    return s.D_DENSITE <= 0.05 || s.D_DENSITE >= 0.2 || t < 5 || t > 15;
}

// A line across the text line from the upper front down to the base line, at column r,
// in picture coordinates.
void drawSegmentMark(Drawing& d, const AnalysisState& s, int r) {
    const double sq = (s.D_DD - s.D_BB) * s.D_AA / (s.D_AA * s.D_AA + 1);
    d.line(r, static_cast<int>(r * s.D_AA + s.D_DD), r + static_cast<int>(sq),
           static_cast<int>((r + sq) * s.D_AA + s.D_BB));
}

// A straight line of the page from the first to the last ink column (cells, drawn one up
// and one left in picture coordinates).
void drawPageLine(Drawing& d, const AnalysisState& s, double intercept) {
    P_COLOR(d, 9);
    d.line(s.W_PREM_COL - 1, static_cast<int>(s.W_PREM_COL * s.D_AA + intercept) - 1,
           s.W_DER_COL - 1, static_cast<int>(s.W_DER_COL * s.D_AA + intercept) - 1);
    P_COLOR(d, 0);
}

// Measures one text line whose band holds ink: the line-level classifiers, then the
// segments from left to right.
void measureLine(Analysis& a, const Manuscript& m, Drawing& d, int n, double h) {
    AnalysisState& s = a.state;
    VariableState& v = a.vars;
    P_VARIABLE1_2_4(s, v, m, d);
    P_PGTB(s, v);
    P_SINUOSITE(s, v, m);
    if (n <= 20) P_NOTE_MARGES(s, v, n);
    if (n > 1 && v.W_HZM > 0) {
        ++v.table.W_NM[15];
        P_INTERLIGNE(s, v);
    }
    ++v.table.W_NM[11];
    P_HAUTEUR_ZONE_MEDIANE(s, v, m);
    if (h != 0) {
        ++v.table.W_NM[12];
        P_DEBUT_ZONE_MEDIANE(s, v);
    }
    P_VAR3_5(s, v, d);

    s.resetForLine();
    do {
        s.W_GAUCHE = s.W_DROITE + 2;
        P_SEGMENTATION(s, v, s.W_GAUCHE, s.W_DROITE, s.B_FIN_SEG);
        if (s.B_MOT) {
            if (s.W_NLM != 0) P_VAR9(s, v);
            s.W_BPM = 0;
            s.W_NLM = 0;
            P_COLOR(d, 12);
            s.B_MOT = false;
        } else {
            P_COLOR(d, 7);
        }
        drawSegmentMark(d, s, s.W_DROITE);
        P_COLOR(d, 0);
        P_VAR6_17(s, v);
        if (v.W_HZM != 0) P_VAR_8(s, v);
    } while (!(s.W_GAUCHE >= s.W_DER_COL || s.B_FIN_SEG));
}

}  // namespace

void P_ANALYSE(Analysis& a, Manuscript& m, const RunContext& ctx) {
    AnalysisState& s = a.state;
    VariableState& v = a.vars;
    Desktop& desk = ctx.desktop;
    Drawing& d = desk.drawing();

    // Preparation.
    P_HAUTEUR_REELLE(s, m, desk, ctx.heights, ctx.french, ctx.popup);
    if (!s.B_CONFIRM) return;
    desk.windows().bringToTop(m.imageWindow);
    desk.windows().repaint(m.imageWindow);
    desk.dialogs().progressOn(scanningNotice(ctx.french, s.options.W_DEPIXEL == 1));
    P_DIGITALISE(s, m, desk, ctx.french);
    if (!s.B_EXIT) desk.dialogs().progressOff();
    desk.windows().repaint(m.imageWindow);

    if (ctx.record) ctx.record->transitionsAfterScan = s.W_NB_TRANS_MAX;
    s.B_IMPOSSIBLE = false;
    if (!s.B_EXIT && rejected(s)) {
        s.B_IMPOSSIBLE = true;
        desk.dialogs().messageBox(rejectedText(ctx.french), MessageKind::Notice);
    }
    if (s.B_EXIT || s.B_IMPOSSIBLE) return;

    d.target(m.imageWindow);
    P_COLOR(d, 10);
    d.rectangle(s.W_PREM_COL - 1, s.W_PREM_LIG - 1, s.W_DER_COL - 1, s.W_DER_LIG - 1);
    P_COLOR(d, 0);
    P_SCAN_VERTICAL(s, s.W_BLANC_MOY);
    desk.dialogs().progressOn(toCp1252(ctx.french ? "Analyse en cours..." : "Analysing ..."));

    if (ctx.record) ctx.record->lineLoopStarted = true;
    s.resetBeforeLineLoop();
    v.resetForRun();
    int n = 0;
    bool end = false;

    // The line loop, from the bottom of the page upward.
    do {
        s.W_NANG = 0;
        ++n;
        P_ANGLE(s, s.D_AA, s.D_DD, s.D_AA, s.D_BB);
        if (s.B_IMPOSSIBLE) {
            // A failed fit above a line already found means no text line is left: the pass
            // is dropped and the run closes on the lines before it. On the first pass there
            // is no text line at all.
            if (n == 1) {
                desk.dialogs().progressOff();
                desk.dialogs().messageBox(rejectedText(ctx.french), MessageKind::Notice);
                return;
            }
            s.B_IMPOSSIBLE = false;
            --n;
            break;
        }
        if (std::floor(s.D_BB) != s.W_PREM_LIG)
            s.D_ANGLE_MOY = s.D_ANGLE_MOY - std::atan(s.D_AA) * kDegrees;
        drawPageLine(d, s, s.D_BB);
        s.D_OLD_DD = s.D_DD;
        P_FRONT_SUP(s, s.D_AA, s.D_BB, s.D_DD, end);
        drawPageLine(d, s, s.D_DD);

        const double h = s.D_BB - s.D_DD + 1;
        bool ink = false;
        if (!(h < 0.5 * s.W_BLANC_MOY)) P_PAS_RIEN(s, s.D_AA, s.D_BB, s.D_DD, ink);
        if (ink) measureLine(a, m, d, n, h);
        if (s.W_NANG != 0) P_VAR18_19(s, v);
        if (ctx.record)
            ctx.record->passes.push_back(
                {n, s.D_AA, s.D_BB, s.D_DD, ink, ink ? v.W_HZM : 0, ink ? v.W_DZM : 0});
    } while (!end);

    // Closing.
    desk.dialogs().progressOff();
    if (std::floor(s.D_BB) == s.W_PREM_LIG) --n;
    s.D_ANGLE_MOY = n == 0 ? 0.0 : std::nearbyint(s.D_ANGLE_MOY / n * 100) / 100;
    if (ctx.record) ctx.record->lineCount = n;
    if (n > 1) P_ANALYSE_MARGES(v, n);
    v.table.toPercentages();
}

}  // namespace scriptal
