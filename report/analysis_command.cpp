/*
 * Runs the analysis of a loaded manuscript and directs its report to the screen, the printer, the
 * disk or the clipboard. The shell reaches it through two callbacks, one that runs an output and
 * one that builds the report lines of a slot. For the screen, a slot is first settled in
 * W_SELECT_ICN, then analysed, and then its report window is opened. The command holds a single
 * analysis, so report lines must be built while its results still belong to the slot asked for.
 */
#include "report/analysis_command.h"

#include <vector>

#include "analysis/heights_file.h"
#include "platform/box_centring.h"
#include "report/report_outputs.h"
#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

// The choice dialog's controls.
enum ChoiceControl { kChoiceList = 100, kChoiceConfirm = 102, kChoiceCancel = 103 };
constexpr int kChoiceWidth = 505;
constexpr int kChoiceHeight = 241;

int loadedCount(const ShellState& state) {
    int n = 0;
    for (int k = kFirstSlot; k <= W_NB_ELEMENT; ++k) n += state.slot[k].loaded();
    return n;
}

// Returns 0 when no slot is loaded; chooseManuscript() calls it once exactly one is known to be.
int firstLoaded(const ShellState& state) {
    for (int k = kFirstSlot; k <= W_NB_ELEMENT; ++k)
        if (state.slot[k].loaded()) return k;
    return 0;
}

DialogControl button(int id, const std::string& text, int x) {
    return makeControl(id, ControlKind::PushButton, text, x, 170, 80, 30, kTabStop);
}

}  // namespace

void installAnalysisCommand(ShellState& state, AnalysisCommand& command) {
    // Both callbacks keep a reference to the command, which must outlive their use; state and
    // desktop are handed in at the call.
    state.analysisOutput = [&command](ShellState& s, Desktop& d, int entry) {
        runOutput(s, d, command, entry);
    };
    state.reportLines = [&command](ShellState& s, int slot) {
        return buildSlotReport(s, command, slot);
    };
}

void runOutput(ShellState& state, Desktop& desktop, AnalysisCommand& command, int entry) {
    // Stored before the output runs because analyseChosen() passes it on to the analysis. An
    // unknown entry is recorded too, but starts nothing.
    state.C_POPUP = entry;
    switch (entry) {
        case kOutputScreen:
            P_INTERP(state, desktop, command);
            break;
        case kOutputPrinter:
            P_IMPINT(state, desktop, command);
            break;
        case kOutputDisk:
            P_INTERDK(state, desktop, command);
            break;
        case kOutputClipboard:
            P_CLIPBOARD(state, desktop, command);
            break;
        default:
            break;
    }
}

// B_SORTIR is left untouched when one manuscript is loaded and may still hold an earlier cancel,
// so callers have to test B_MONOBLOC first.
void P_CHOIX(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    command.B_MONOBLOC = false;
    const int count = loadedCount(state);
    if (count == 1) command.B_MONOBLOC = true;
    if (count > 1) P_LISTBOX_CHOIX(state, desktop, command);
}

void P_LISTBOX_CHOIX(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    command.B_SORTIR = false;
    const Windows& win = desktop.windows();
    DialogSpec form;
    form.box = 0;
    form.width = kChoiceWidth;
    form.height = kChoiceHeight;
    form.x = F_XB(win.deskRect(), win.screenWidth(), kChoiceWidth);
    form.y = F_YB(win.deskRect(), win.screenHeight(), kChoiceHeight);
    form.title = state.B_FRENCH ? "Choix du manuscrit" : "Choose a manuscript";

    // W_NONUL: the slot of each line of the list.
    std::vector<int> W_NONUL;
    DialogControl list =
        makeControl(kChoiceList, ControlKind::List, "", 10, 10, 250, 200, kBorder | kTabStop);
    for (int k = kFirstSlot; k <= W_NB_ELEMENT; ++k) {
        if (!state.slot[k].loaded()) continue;
        list.items.push_back(state.slot[k].manuscript.name);
        W_NONUL.push_back(k);
    }
    if (W_NONUL.empty()) return;
    list.selected = static_cast<int>(W_NONUL.size()) - 1;
    // The last loaded manuscript is preselected in the list and in the command alike, so a result
    // without a valid line keeps that choice.
    command.W_SELECT_ICN = W_NONUL.back();
    form.controls = {list, button(kChoiceConfirm, state.B_FRENCH ? "Confirmer" : "Ok", 280),
                     button(kChoiceCancel, state.B_FRENCH ? "Annuler" : "Cancel", 400)};

    const DialogResult result = desktop.dialogs().runModal(form);
    const int line = result.selection(kChoiceList);
    if (line >= 0 && line < static_cast<int>(W_NONUL.size())) command.W_SELECT_ICN = W_NONUL[line];
    // Only the confirm button goes on; the box closed any other way counts as cancelled.
    if (result.button != kChoiceConfirm) command.B_SORTIR = true;
}

bool chooseManuscript(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    if (loadedCount(state) == 0) return false;
    // From here on, true means that W_SELECT_ICN names a loaded slot.
    P_CHOIX(state, desktop, command);
    if (!command.B_MONOBLOC && command.B_SORTIR) return false;
    if (command.B_MONOBLOC) command.W_SELECT_ICN = firstLoaded(state);
    return true;
}

bool analyseChosen(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    Analysis& a = command.analysis;
    Manuscript& m = state.slot[command.W_SELECT_ICN].manuscript;
    // Lives until this function returns, and the analysis receives a pointer to it, or null when
    // no path is set.
    HeightsFile heights(desktop.files(), command.heightsPath);
    a.state.options = state.options;
    P_ANALYSE(a, m,
              RunContext{desktop, command.heightsPath.empty() ? nullptr : &heights, state.B_FRENCH,
                         state.C_POPUP, nullptr});
    // The options dialog changes the options program-wide.
    state.options = a.state.options;
    return reportReady(a.state);
}

ReportLines buildSlotReport(ShellState& state, const AnalysisCommand& command, int slot) {
    const Analysis& a = command.analysis;
    ReportLines lines = buildReport(state.B_FRENCH, a.state, a.vars, state.slot[slot].manuscript);
    if (static_cast<int>(lines.size()) > W_NB_LIGNES) lines.resize(W_NB_LIGNES);
    // Counted after the cut, so the stored number matches the lines returned and does not exceed
    // W_NB_LIGNES.
    state.slot[slot].D_NOMBRE_LIGNES = static_cast<double>(lines.size());
    return lines;
}

void P_INTERP(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    if (!chooseManuscript(state, desktop, command)) return;
    const int w = reportWindowOf(command.W_SELECT_ICN);
    Windows& win = desktop.windows();
    // An open report window is brought forward without a new analysis, even if the options have
    // changed since.
    if (win.exists(w)) {
        // The report shown stays the one built when the window was opened.
        if (win.iconized(w)) {
            win.restore(w);
            win.retitle(w, state.X_TAB_TITRE[w]);
        }
        win.bringToTop(w);
        return;
    }
    if (!analyseChosen(state, desktop, command)) return;
    // The title is kept by window number, since it is needed again when the window is restored
    // from its icon.
    state.X_TAB_TITRE[w] = (state.B_FRENCH ? "Analyse de " : "Analysis of ") +
                           namePart(state.slot[command.W_SELECT_ICN].manuscript.name);
    P_TRAITE_WINDOW(state, desktop, w);
}

}  // namespace scriptal
