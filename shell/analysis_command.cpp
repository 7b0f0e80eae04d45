#include "shell/analysis_command.h"

#include <vector>

#include "analysis/heights_file.h"
#include "platform/box_centring.h"
#include "shell/report_outputs.h"
#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

// The choice dialog's controls.
enum ChoiceControl { kChoiceList = 100, kChoiceConfirm = 102, kChoiceCancel = 103 };
constexpr int kChoiceWidth = 505;
constexpr int kChoiceHeight = 241;

int loadedCount(const ShellState& state) {
    int n = 0;
    for (int k = kFirstSlot; k <= kLastSlot; ++k) n += state.slot[k].loaded();
    return n;
}

int firstLoaded(const ShellState& state) {
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        if (state.slot[k].loaded()) return k;
    return 0;
}

DialogControl button(int id, const std::string& text, int x) {
    return makeControl(id, ControlKind::PushButton, text, x, 170, 80, 30, kTabStop);
}

}  // namespace

void installAnalysisCommand(ShellState& state, AnalysisCommand& command) {
    state.analysisOutput = [&command](ShellState& s, Desktop& d, int entry) {
        runOutput(s, d, command, entry);
    };
    state.reportLines = [&command](ShellState& s, int slot) {
        return buildSlotReport(s, command, slot);
    };
}

void runOutput(ShellState& state, Desktop& desktop, AnalysisCommand& command, int entry) {
    state.chosenOutput = entry;
    switch (entry) {
        case kOutputScreen:
            showReportWindow(state, desktop, command);
            break;
        case kOutputPrinter:
            printReport(state, desktop, command);
            break;
        case kOutputDisk:
            saveReportToFile(state, desktop, command);
            break;
        case kOutputClipboard:
            copyReportToClipboard(state, desktop, command);
            break;
        default:
            break;
    }
}

void askManuscriptIfSeveral(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    command.singleManuscript = false;
    const int count = loadedCount(state);
    if (count == 1) command.singleManuscript = true;
    if (count > 1) manuscriptChoiceDialog(state, desktop, command);
}

void manuscriptChoiceDialog(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    command.choiceCancelled = false;
    const Windows& win = desktop.windows();
    DialogSpec form;
    form.box = 0;
    form.width = kChoiceWidth;
    form.height = kChoiceHeight;
    form.x = centredBoxX(win.deskRect(), win.screenWidth(), kChoiceWidth);
    form.y = centredBoxY(win.deskRect(), win.screenHeight(), kChoiceHeight);
    form.title = state.french ? "Choix du manuscrit" : "Choose a manuscript";

    // slotOfListLine: the slot of each line of the list.
    std::vector<int> slotOfListLine;
    DialogControl list =
        makeControl(kChoiceList, ControlKind::List, "", 10, 10, 250, 200, kBorder | kTabStop);
    for (int k = kFirstSlot; k <= kLastSlot; ++k) {
        if (!state.slot[k].loaded()) continue;
        list.items.push_back(state.slot[k].manuscript.name);
        slotOfListLine.push_back(k);
    }
    if (slotOfListLine.empty()) return;
    list.selected = static_cast<int>(slotOfListLine.size()) - 1;
    command.chosenSlot = slotOfListLine.back();
    form.controls = {list, button(kChoiceConfirm, state.french ? "Confirmer" : "Ok", 280),
                     button(kChoiceCancel, state.french ? "Annuler" : "Cancel", 400)};

    const DialogResult result = desktop.dialogs().runModal(form);
    const int line = result.selection(kChoiceList);
    if (line >= 0 && line < static_cast<int>(slotOfListLine.size()))
        command.chosenSlot = slotOfListLine[line];
    // Only the confirm button goes on; the box closed any other way counts as cancelled.
    if (result.button != kChoiceConfirm) command.choiceCancelled = true;
}

bool chooseManuscript(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    if (loadedCount(state) == 0) return false;
    askManuscriptIfSeveral(state, desktop, command);
    if (!command.singleManuscript && command.choiceCancelled) return false;
    if (command.singleManuscript) command.chosenSlot = firstLoaded(state);
    return true;
}

bool analyseChosen(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    Analysis& a = command.analysis;
    Manuscript& m = state.slot[command.chosenSlot].manuscript;
    HeightsFile heights(desktop.files(), command.heightsPath);
    a.state.options = state.options;
    runAnalysis(a, m,
                RunContext{desktop, command.heightsPath.empty() ? nullptr : &heights, state.french,
                           state.chosenOutput, nullptr});
    // The options dialog changes the options program-wide.
    state.options = a.state.options;
    return reportReady(a.state);
}

ReportLines buildSlotReport(ShellState& state, const AnalysisCommand& command, int slot) {
    const Analysis& a = command.analysis;
    ReportLines lines = buildReport(state.french, a.state, a.vars, state.slot[slot].manuscript);
    if (static_cast<int>(lines.size()) > kMaxReportLines) lines.resize(kMaxReportLines);
    state.slot[slot].reportLineCount = static_cast<double>(lines.size());
    return lines;
}

void showReportWindow(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    if (!chooseManuscript(state, desktop, command)) return;
    const int w = reportWindowOf(command.chosenSlot);
    Windows& win = desktop.windows();
    if (win.exists(w)) {
        // The report shown stays the one built when the window was opened.
        if (win.iconized(w)) {
            win.restore(w);
            win.retitle(w, state.windowTitles[w]);
        }
        win.bringToTop(w);
        return;
    }
    if (!analyseChosen(state, desktop, command)) return;
    state.windowTitles[w] = (state.french ? "Analyse de " : "Analysis of ") +
                            namePart(state.slot[command.chosenSlot].manuscript.name);
    openDocumentWindow(state, desktop, w);
}

}  // namespace scriptal
