// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis command of the desktop: the outputs of the output menu, the choice of the
// manuscript, the sequence every output begins with, and the screen output.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis_feedback.h"
#include "analysis/manuscript.h"
#include "platform/desktop.h"
#include "report/report_builder.h"
#include "shell/shell_state.h"
#include "variables/analysis_run.h"

namespace scriptal {

// Output menu entries (chosenOutput).
inline constexpr int kOutputScreen = 1;
inline constexpr int kOutputPrinter = 2;
inline constexpr int kOutputDisk = 3;
inline constexpr int kOutputClipboard = 4;
inline constexpr int kOutputPdf = 5;
inline constexpr int kOutputHtml = 6;

// The feedback of a run on the desktop: the drawing goes over the image window `imageWindow`,
// the stages show their progress notices, and a mouse button held down asks whether to stop
// (`cleaning`: the scan removes isolated pixels, which its notice says).
class DesktopFeedback final : public AnalysisFeedback {
  public:
    DesktopFeedback(Desktop& desktop, int imageWindow, bool french, bool cleaning);

    void showPicture() override;
    void repaintPicture() override;
    void progress(AnalysisStage stage) override;
    void progressOff() override;
    bool stopRequested() override { return system_.mouseButtonDown() && confirmStop(); }
    void drawOnPicture() override;
    void selectColour(int index) override;
    void point(int x, int y) override { drawing_.point(x, y); }
    void line(int x1, int y1, int x2, int y2) override { drawing_.line(x1, y1, x2, y2); }
    void rectangle(int x1, int y1, int x2, int y2) override;
    void pageCleaned(const Raster& picture) override;

  private:
    bool confirmStop();

    Desktop& desktop_;
    Drawing& drawing_;
    System& system_;
    const int imageWindow_;
    const bool french_;
    const bool cleaning_;
};

// Runs the analysis of `manuscript` with `options` on the desktop: the feedback over its image
// window, then the message of a picture that holds no handwriting.
// `alsoTold`, when given, is told all the feedback too (a recording of the drawing).
AnalysisResult analyseOnDesktop(Desktop& desktop, Manuscript& manuscript,
                                const AnalysisOptions& options, bool french,
                                AnalysisFeedback* alsoTold = nullptr);

// A writer's pages analysed as one: how many were chosen, reported, and their text lines.
struct WriterCount {
    int pages = 0;  // 0: the last run was one manuscript's
    int pagesReported = 0;
    int lines = 0;
    int leadSlot = 0;  // the page of most lines: its margins and name stand for the writer
};

// What the analysis command keeps from one command to the next: the result of the last run,
// shared by all slots, and the manuscript chosen.
struct AnalysisCommand {
    AnalysisResult lastRun;
    std::string heightsPath;             // the heights file SCRIPTAL.HAU
    int chosenSlot = 0;                  // slot of the manuscript chosen for the current command
    bool singleManuscript = false;       // exactly one manuscript was loaded: no choice dialog
    bool choiceCancelled = false;        // the choice dialog was cancelled
    bool heightsUnreadableTold = false;  // the user was told the heights file cannot be read
    // Several manuscripts chosen as one writer's pages, in slot order (chosenSlot the first);
    // empty for one manuscript. The last run then counts them all (writer).
    std::vector<int> writerSlots;
    WriterCount writer;
};

// Installs the analysis command in the shell: the output menu's entries 1 to 4 run the
// outputs, and a report window shows the report of `command`'s last run. `command` must
// outlive `state`'s use of the hooks.
void installAnalysisCommand(ShellState& state, AnalysisCommand& command);

// Carries out the output menu's entry (1 screen, 2 printer, 3 disk, 4 clipboard, 5 PDF report,
// 6 HTML report).
void runOutput(ShellState& state, Desktop& desktop, AnalysisCommand& command, int entry);

// Counts the loaded manuscripts; with more than one, asks which (manuscriptChoiceDialog).
void askManuscriptIfSeveral(ShellState& state, Desktop& desktop, AnalysisCommand& command);
// The choice dialog: the loaded file names in slot order, the active window's manuscript
// preselected (the last one when no document window is active). Sets chosenSlot, writerSlots
// when several lines are chosen, and choiceCancelled on Cancel.
void manuscriptChoiceDialog(ShellState& state, Desktop& desktop, AnalysisCommand& command);

// The first steps of every output: the manuscript choice, then chosenSlot set. False when
// no manuscript is loaded or the choice was cancelled.
bool chooseManuscript(ShellState& state, Desktop& desktop, AnalysisCommand& command);
// A fresh run of the chosen manuscript, with the options dialog; the analysis options go
// from the settings into the run and back. Of a writer's pages, a run and an options dialog
// for each, merged into one run as the batch tool's --writer merges them. True when a report
// can be built from it.
bool analyseChosen(ShellState& state, Desktop& desktop, AnalysisCommand& command,
                   AnalysisFeedback* alsoTold = nullptr);
// The report of the last run for `slot`, in the current language; reportLineCount is set. A
// writer's report begins with its pages and lines, as the batch tool's.
ReportLines buildSlotReport(ShellState& state, const AnalysisCommand& command, int slot);

// The screen output. An open report window of the manuscript only comes to the top; otherwise
// a run, then the report window 2k - 1 with the report lines.
void showReportWindow(ShellState& state, Desktop& desktop, AnalysisCommand& command);

}  // namespace scriptal
