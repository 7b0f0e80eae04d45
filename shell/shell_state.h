// The shell's state: the window table bookkeeping, the desk, the manuscript slots, the menu
// texts, the language, the directories, the settings block and the analysis options. One
// instance lives for the whole run and is passed by reference to every shell procedure.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/manuscript.h"
#include "platform/desktop.h"

namespace scriptal {

inline constexpr int W_NB_MENU = 25;     // last element of the menu array
inline constexpr int W_NB_ELEMENT = 14;  // last slot number (slots 2 to 14)
inline constexpr int W_NB_LIGNES = 200;  // report lines at most
inline constexpr int kFirstSlot = 2;
inline constexpr int kLastDocumentWindow = 2 * W_NB_ELEMENT;  // 28
inline constexpr int kFrame = 1;                              // the frame's window number
inline constexpr int kSettingsSize = 248;                     // bytes of the settings file
inline constexpr char kPathSeparator = '/';

// Menu command numbers: each item's index in the menu array.
inline constexpr int W_CHARGER = 1;
inline constexpr int W_QUITTER = 3;
inline constexpr int W_INTERP = 6;
inline constexpr int W_BANDHOR = 9;
inline constexpr int W_BANDVER = 10;
inline constexpr int W_MOSA = 11;
inline constexpr int W_CASCADE = 12;
inline constexpr int W_ICOTOU = 13;
inline constexpr int W_RESTAU = 14;
inline constexpr int W_FERTOU = 15;
inline constexpr int W_AIDE = 18;
inline constexpr int W_INFO = 19;
inline constexpr int W_LANGUE = 21;
inline constexpr int W_SAUVCONFIG = 23;
inline constexpr int W_APROPO = 24;

// A message in both languages, Windows-1252.
struct Bilingual {
    std::string fr;
    std::string en;
};

// The message table: the French text of X_ALERTE8 is `X_ALERTE8.fr`, the English one (the
// program's X_ALERTE8A) `X_ALERTE8.en`.
struct MessageTable {
    Bilingual X_AVERT2, X_AVERT4, X_AVERT5, X_AVERT7;
    Bilingual X_ALERTE8, X_ALERTE10, X_ALERTE12, X_ALERTE14, X_ALERTE15, X_ALERTE25, X_ALERTE26;
};

// One manuscript slot.
struct ManuscriptSlot {
    Manuscript manuscript;       // X_NOM_FICHIER (its name), bitmap record and bits, D_H_R, B_LU
    int W_IMAGE = -1;            // handle of the loaded picture; -1 when the slot is free
    double D_NOMBRE_LIGNES = 0;  // report lines last built for the slot

    bool loaded() const { return W_IMAGE > 0; }
};

struct ShellState;

// The outputs of the analysis command: called with the entry chosen in the output menu
// (1 screen, 2 printer, 3 disk, 4 clipboard).
using AnalysisOutput = std::function<void(ShellState&, Desktop&, int entry)>;
// Builds the report lines of a slot (Windows-1252) in the current language, for its report
// window.
using ReportLinesBuilder = std::function<std::vector<std::string>(ShellState&, int slot)>;

struct ShellState {
    // Screen, memory, desk (screen coordinates of the frame's client area).
    int W_W_SCREEN = 0, W_H_SCREEN = 0;
    int64_t L_MEM = 0;  // bytes: largest free block at start-up
    int W_INDEX = 0;    // window of the current event
    int W_X_DESK = 0, W_Y_DESK = 0, W_W_DESK = 0, W_H_DESK = 0;
    int W_RANGE_OPT = 0;  // last arrangement chosen (a command number); 0 none yet
    int W_MENUOPT = 0;    // command being dispatched
    int C_POPUP = 0;      // entry chosen in the output menu
    int W_BLOC_LIBRE = -1;
    int W_FEN_OUV = 0;  // open (not iconized) document windows of the last arrangement

    // Slots 2..14; index 0 and 1 unused.
    std::array<ManuscriptSlot, W_NB_ELEMENT + 1> slot;
    // Full titles of the document windows, by window number.
    std::array<std::string, kLastDocumentWindow + 1> X_TAB_TITRE;
    // Menu texts, Windows-1252; element 25 stays empty and ends the bar.
    std::array<std::string, W_NB_MENU + 1> X_MENU;
    MessageTable messages;

    // Language, directories, last picture chosen.
    bool B_FRENCH = false;
    std::string X_CHEMIN;       // picture directory, without a trailing separator
    std::string X_CHEMIN_PREF;  // the program's own directory
    std::string X_CHEMINA;      // directory of the report's text-file dialog
    std::string X_LU;           // last path chosen in the picture dialog; "" when cancelled

    // Settings file and its memory copy.
    std::string settingsFile;  // full path of SCRIPTAL.INF
    std::array<uint8_t, kSettingsSize> settingsBlock{};
    AnalysisOptions options;

    // Hooks of the analysis command: the outputs and the report lines of a report window.
    AnalysisOutput analysisOutput;
    ReportLinesBuilder reportLines;

    bool quitting = false;  // the quit procedure ran: the program ends with exitCode
    int exitCode = 0;

    // The text of the current language.
    const std::string& text(const Bilingual& b) const { return B_FRENCH ? b.fr : b.en; }
};

// Slot of a document window: k = w / 2 + 1 for the image window 2k - 2 and the report
// window 2k - 1.
inline int slotOfWindow(int w) {
    return w / 2 + 1;
}
inline int imageWindowOf(int slot) {
    return 2 * slot - 2;
}
inline int reportWindowOf(int slot) {
    return 2 * slot - 1;
}

}  // namespace scriptal
