// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's state: the window table bookkeeping, the desk, the manuscript slots, the menu
// texts, the language, the directories, the settings block and the analysis options. One
// instance lives for the whole run and is passed by reference to every shell procedure.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/manuscript.h"
#include "platform/desktop.h"
#include "platform/message_catalogue.h"

namespace scriptal {

// The three analysis options as the settings file holds them, 16-bit words; the options
// dialog checks a box for 1 and writes back 1 or 0.
struct StoredAnalysisOptions {
    int interpretMargins = 1;
    int interpretDirection = 1;
    int removeIsolatedPixels = 0;
    bool operator==(const StoredAnalysisOptions&) const = default;
};

inline constexpr int kLastMenuIndex = kMenuArraySize - 1;  // last element of the menu array
inline constexpr int kLastSlot = 14;                       // last slot number (slots 2 to 14)
inline constexpr int kMaxReportLines = 200;                // report lines at most
inline constexpr int kFirstSlot = 2;
inline constexpr int kLastDocumentWindow = 2 * kLastSlot;  // 28
inline constexpr int kFrame = 1;                           // the frame's window number
inline constexpr int kSettingsSize = 248;                  // bytes of the settings file
inline constexpr char kPathSeparator = '/';

// Menu command numbers: each item's index in the menu array.
inline constexpr int kLoadCommand = 1;
inline constexpr int kQuitCommand = 3;
inline constexpr int kAnalyseCommand = 6;
inline constexpr int kRowsCommand = 9;
inline constexpr int kColumnsCommand = 10;
inline constexpr int kTileCommand = 11;
inline constexpr int kCascadeCommand = 12;
inline constexpr int kIconizeAllCommand = 13;
inline constexpr int kRestoreAllCommand = 14;
inline constexpr int kCloseAllCommand = 15;
inline constexpr int kHelpCommand = 18;
inline constexpr int kMemoryInfoCommand = 19;
inline constexpr int kLanguageCommand = 21;
inline constexpr int kSaveSetupCommand = 23;
inline constexpr int kAboutCommand = 24;
// Commands of keyboard shortcuts alone, and of the recent files submenu.
inline constexpr int kCloseWindowCommand = 30;  // the active document window
inline constexpr int kPrintCommand = 31;        // the outputs 2 to 4: printer, disk, clipboard
inline constexpr int kSaveTextCommand = 32;
inline constexpr int kCopyReportCommand = 33;
// An image window's own items, of a prepared page: the picture as loaded in place of the page,
// and the analysis windows outlined.
inline constexpr int kShowPictureCommand = 34;
inline constexpr int kOutlineWindowsCommand = 35;
inline constexpr int kFirstRecentCommand = 40;  // 40 to 49: the recent files, latest first
inline constexpr int kRecentFileCount = 10;

// One manuscript slot.
struct ManuscriptSlot {
    Manuscript manuscript;      // file name, raster, real height, heights-file flag
    int slotNumber = -1;        // the slot's own number (2 to 14) once loaded; -1 when free
    int reportLineCount = 0;    // report lines last built for the slot
    std::string pictureFolder;  // folder of the picture file, file system bytes
    std::string picturePath;    // the picture file, file system bytes
    // The image window of a prepared page: the picture as loaded shown in place of the page,
    // the analysis windows outlined.
    bool showingPicture = false;
    bool outliningWindows = false;

    bool loaded() const { return slotNumber > 0; }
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
    int screenWidthPx = 0, screenHeightPx = 0;
    int64_t startupFreeMemoryBytes = 0;  // bytes: largest free block at start-up
    int eventWindow = 0;                 // window of the current event
    int deskLeft = 0, deskTop = 0, deskWidth = 0, deskHeight = 0;
    int lastArrangement = 0;    // last arrangement chosen (a command number); 0 none yet
    int dispatchedCommand = 0;  // command being dispatched
    int chosenOutput = 0;       // entry chosen in the output menu
    int openWindowCount = 0;    // open (not iconized) document windows of the last arrangement

    // Slots 2..14; index 0 and 1 unused.
    std::array<ManuscriptSlot, kLastSlot + 1> slot;
    // Full titles of the document windows, by window number.
    std::array<std::string, kLastDocumentWindow + 1> windowTitles;
    // Menu texts, Windows-1252; element 25 stays empty and ends the bar.
    std::array<std::string, kLastMenuIndex + 1> menuItemTexts;

    // Language, directories, last picture chosen.
    bool french = false;
    std::string pictureDirectory;     // picture directory, without a trailing separator
    std::string programDirectory;     // the program's own directory
    std::string reportFileDirectory;  // folder of the last text file saved; "" none yet
    std::string lastChosenPath;       // last path chosen in the picture dialog; "" when cancelled

    // Settings file and its memory copy.
    std::string settingsFile;  // full path of SCRIPTAL.INF
    std::array<uint8_t, kSettingsSize> settingsBlock{};
    StoredAnalysisOptions options;

    // Hooks of the analysis command: the outputs and the report lines of a report window.
    AnalysisOutput analysisOutput;
    ReportLinesBuilder reportLines;

    bool quitting = false;  // the quit procedure ran: the program ends with exitCode
    int exitCode = 0;

    // The text of the current language, Windows-1252.
    std::string text(const Bilingual& message) const { return inLanguage(message, french); }
};

// Slot of a document window: slot k shows its picture in window 2k - 2 and its report in window
// 2k - 1, so k = window / 2 + 1.
inline int slotOfWindow(int window) {
    return window / 2 + 1;
}
inline int imageWindowOf(int slot) {
    return 2 * slot - 2;
}
inline int reportWindowOf(int slot) {
    return 2 * slot - 1;
}

}  // namespace scriptal
