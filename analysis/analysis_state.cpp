#include "analysis/analysis_state.h"

namespace scriptal {

void AnalysisState::resetForDigitization() {
    B_MAT.clear();
    W_PREM_LIG = 0;
    W_DER_LIG = 0;
    W_PREM_COL = BitMatrix::kColumns;
    W_DER_COL = 0;
    W_NB_TRANS_MAX = 0;
    B_EXIT = false;
    D_DENSITE = 0;
}

void AnalysisState::resetBeforeLineLoop() {
    D_AA = 0;
    D_ANGLE_MOY = 0;
    D_DD = W_DER_LIG;
    W_SCANV.assign(W_SCANV.size(), 0);
    L_SALL = 0;
    W_NALL = 0;
    W_ALL = 0;
}

void AnalysisState::resetForLine() {
    W_DROITE = W_PREM_COL;
    B_FIN_SEG = false;
    B_BLANC = false;
    B_MOT = false;
    W_BLANC = 0;
    W_NLM = 0;
    W_MOY_L = 0;
    W_NLR = 0;
    W_GROUPE = 0;
    W_BPM = 0;
}

}  // namespace scriptal
