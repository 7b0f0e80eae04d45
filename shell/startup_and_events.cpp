#include "shell/startup_and_events.h"

#include "platform/app_paths.h"
#include "shell/arrangement.h"
#include "shell/help_and_about.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/settings_and_language.h"
#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

constexpr int kScanCodeF1 = 0x3B;

void P_INIT_VARIABLES(ShellState& state, Desktop& desktop) {
    state.X_CHEMIN_PREF = programDataDirectory(desktop.system().programPath());
    state.X_CHEMIN = state.X_CHEMIN_PREF;
    P_INITIALISATION(state);
    state.X_TAB_TITRE.fill(std::string());
    state.X_MENU.fill(std::string());
}

void P_INIT_GEM(ShellState& state, Desktop& desktop) {
    desktop.windows().open(kFrame, WindowKind::Frame,
                           Rect{0, 0, state.W_W_SCREEN, state.W_H_SCREEN}, "Scriptal");
    createMenus(state, desktop);
    measureDesk(state, desktop);
    P_GRISER(state, desktop);
    P_GRISER_RANGER(state, desktop);
    P_INITIALISATION(state);
}

}  // namespace

std::string directoryOf(const std::string& programPath) {
    const size_t sep = programPath.rfind(kPathSeparator);
    return sep == std::string::npos ? std::string() : programPath.substr(0, sep);
}

void startShell(ShellState& state, Desktop& desktop) {
    desktop.dialogs().setThreeDimensional(true);
    state.W_W_SCREEN = desktop.windows().screenWidth();
    state.W_H_SCREEN = desktop.windows().screenHeight();
    state.L_MEM = desktop.system().largestFreeBlock();
    P_LOGO(state, desktop);
    P_INIT_ALERT(state.messages);
    P_INIT_VARIABLES(state, desktop);
    P_INIT_INF(state, desktop);
    desktop.dialogs().setFrench(state.B_FRENCH);
    P_INIT_GEM(state, desktop);
    desktop.windows().setModalHandler(
        [&state, &desktop](const Event& e) { P_WNDPROC(state, desktop, e); });
}

void measureDesk(ShellState& state, Desktop& desktop) {
    const Rect desk = desktop.windows().deskRect();
    state.W_X_DESK = desk.x;
    state.W_Y_DESK = desk.y;
    state.W_W_DESK = desk.width;
    state.W_H_DESK = desk.height;
}

void clampImageWindow(ShellState& state, Desktop& desktop, int w) {
    const int k = slotOfWindow(w);
    const Rect outer = desktop.windows().outerRect(w);
    const int width = pictureWindowWidth(state, desktop, k);
    const int height = pictureWindowHeight(state, desktop, k);
    if (width < outer.width || height < outer.height) desktop.windows().resize(w, width, height);
}

void P_WNDPROC(ShellState& state, Desktop& desktop, const Event& event) {
    if (event.kind == EventKind::Repaint && isDocumentWindow(desktop, event.window))
        P_REDRAW(state, desktop, event.window);
}

void handleEvent(ShellState& state, Desktop& desktop, const Event& event) {
    if (state.quitting) return;
    if (event.kind == EventKind::KeyDown && event.scanCode == kScanCodeF1) P_HELP(state, desktop);
    const int w = event.window;
    state.W_INDEX = w;
    switch (event.kind) {
        case EventKind::CloseRequest:
            if (w == kFrame) {
                P_QUITTER(state, desktop);
            } else if (confirm(desktop, state.text(state.messages.X_ALERTE14))) {
                P_FERMER_FENETRE(state, desktop, w);
            }
            break;
        case EventKind::Minimized:
            if (isDocumentWindow(desktop, w)) desktop.windows().retitle(w, shortTitle(state, w));
            break;
        case EventKind::Maximized:
        case EventKind::Resized:
            if (w == kFrame) {
                measureDesk(state, desktop);
                if (state.W_RANGE_OPT == 0) state.W_RANGE_OPT = W_MOSA;
                P_RANGE_FENETRES(state, desktop);
            } else if (w >= 2 && w <= 26 && w % 2 == 0 && state.slot[slotOfWindow(w)].loaded()) {
                clampImageWindow(state, desktop, w);
            }
            break;
        case EventKind::Moved:
            if (w == kFrame) measureDesk(state, desktop);
            break;
        case EventKind::MenuCommand:
            P_MENUJUNCTION(state, desktop, event.command);
            break;
        case EventKind::Repaint:
            if (isDocumentWindow(desktop, w)) P_REDRAW(state, desktop, w);
            break;
        default:
            break;
    }
}

void processPendingEvents(ShellState& state, Desktop& desktop) {
    while (!state.quitting) {
        const std::optional<Event> event = desktop.windows().nextEvent();
        if (!event) return;
        handleEvent(state, desktop, *event);
    }
}

void P_QUITTER(ShellState& state, Desktop& desktop) {
    for (int i = 0; i <= kLastDocumentWindow; ++i) {
        if (desktop.windows().exists(i)) desktop.windows().close(i);
        if (i >= kFirstSlot && i <= W_NB_ELEMENT) emptySlot(state, desktop, i);
    }
    desktop.dialogs().setThreeDimensional(false);
    state.quitting = true;
    state.exitCode = 0;
}

}  // namespace scriptal
