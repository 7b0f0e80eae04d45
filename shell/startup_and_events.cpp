// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup_and_events.h"

#include "platform/app_paths.h"
#include "shell/arrangement.h"
#include "shell/help_and_about.h"
#include "shell/image_loading.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/settings_and_language.h"
#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

// Carries the shell from start-up to quitting. startShell fills the shared state, reads the
// settings and opens the frame; processPendingEvents then takes events one at a time and
// handleEvent routes them to the menu, arrangement, loading and window procedures. The desk's
// position and size are cached in the state, so they are measured again when the frame moves or
// changes size. quitProgram raises the `quitting` flag, which stops both the loop and the handling
// of further events.
constexpr int kScanCodeF1 = 0x3B;

// The program directory is set first because defaultPictureFolder may fall back on it. The picture
// folder found here is provisional: readSettings runs afterwards and can replace it.
void initialiseDataModel(ShellState& state, Desktop& desktop) {
    state.programDirectory = programDataDirectory(desktop.system().programPath());
    state.pictureDirectory = defaultPictureFolder(state, desktop);
    resetAllSlots(state);
    state.windowTitles.fill(std::string());
    state.menuItemTexts.fill(std::string());
}

// The frame has to exist before the menus are made and the desk, its client area, is measured; the
// greying needs the menus in place.
void openFrameAndMenus(ShellState& state, Desktop& desktop) {
    desktop.windows().open(kFrame, WindowKind::Frame,
                           Rect{0, 0, state.screenWidthPx, state.screenHeightPx},
                           kMessages.programName);
    createMenus(state, desktop);
    measureDesk(state, desktop);
    greyAnalysisItem(state, desktop);
    greyWindowsItems(state, desktop);
    resetAllSlots(state);
}

}  // namespace

// "/opt/app/prog" gives "/opt/app"; a path with no separator, or with its only one in front, gives
// an empty string.
std::string directoryOf(const std::string& programPath) {
    const size_t sep = programPath.rfind(kPathSeparator);
    return sep == std::string::npos ? std::string() : programPath.substr(0, sep);
}

void startShell(ShellState& state, Desktop& desktop) {
    desktop.dialogs().setThreeDimensional(true);
    state.screenWidthPx = desktop.windows().screenWidth();
    state.screenHeightPx = desktop.windows().screenHeight();
    // Taken before the splash pictures and the data model, so the figure does not include what
    // they use.
    state.startupFreeMemoryBytes = desktop.system().largestFreeBlock();
    showSplashPictures(state, desktop);
    initialiseDataModel(state, desktop);
    readSettings(state, desktop);
    // Follows readSettings, which sets the language; the menus made next also depend on it.
    desktop.dialogs().setFrench(state.french);
    openFrameAndMenus(state, desktop);
    // The handler holds references, so `state` and `desktop` must outlive every modal wait.
    desktop.windows().setModalHandler(
        [&state, &desktop](const Event& e) { handleModalWaitEvent(state, desktop, e); });
}

void measureDesk(ShellState& state, Desktop& desktop) {
    const Rect desk = desktop.windows().deskRect();
    state.deskLeft = desk.x;
    state.deskTop = desk.y;
    state.deskWidth = desk.width;
    state.deskHeight = desk.height;
}

void clampImageWindow(ShellState& state, Desktop& desktop, int window) {
    const int slot = slotOfWindow(window);
    const Rect outer = desktop.windows().outerRect(window);
    const int width = pictureWindowWidth(state, desktop, slot);
    const int height = pictureWindowHeight(state, desktop, slot);
    // One direction too large is enough to set both: with a full size of 300 by 200, a window of
    // 400 by 150 becomes 300 by 200, while one of 250 by 150 is left alone. The strict comparison
    // means a window already at full size is not resized again.
    if (width < outer.width || height < outer.height)
        desktop.windows().resize(window, width, height);
}

// Dropping the rest keeps a command or close request from running inside another one that is still
// waiting for its box to be answered.
void handleModalWaitEvent(ShellState& state, Desktop& desktop, const Event& event) {
    if (event.kind == EventKind::Repaint && isDocumentWindow(desktop, event.window))
        repaintDocumentWindow(state, desktop, event.window);
}

void handleEvent(ShellState& state, Desktop& desktop, const Event& event) {
    if (state.quitting) return;
    // F1 opens the guide whichever window has the event; the switch below then has no case for a
    // key.
    if (event.kind == EventKind::KeyDown && event.scanCode == kScanCodeF1)
        openUserGuide(state, desktop);
    const int window = event.window;
    state.eventWindow = window;
    switch (event.kind) {
        case EventKind::CloseRequest:
            if (window == kFrame) {
                quitProgram(state, desktop);
            } else if (confirm(desktop, state.text(kMessages.windowContentsLost))) {
                closeDocumentWindow(state, desktop, window);
            }
            break;
        case EventKind::Minimized:
            if (isDocumentWindow(desktop, window))
                desktop.windows().retitle(window, shortTitle(state, window));
            break;
        case EventKind::Maximized:
        case EventKind::Resized:
            if (window == kFrame) {
                measureDesk(state, desktop);
                // With no arrangement chosen yet, the first change of the frame's size settles on
                // tiling, and later ones reuse it.
                if (state.lastArrangement == 0) state.lastArrangement = kTileCommand;
                arrangeWindows(state, desktop);
            } else if (window >= 2 && window <= 26 && window % 2 == 0 &&
                       state.slot[slotOfWindow(window)].loaded()) {
                clampImageWindow(state, desktop, window);
            }
            break;
        case EventKind::Moved:
            // The desk is held in screen coordinates, so a move shifts its corner; the document
            // windows need no new arrangement.
            if (window == kFrame) measureDesk(state, desktop);
            break;
        case EventKind::MenuCommand:
            dispatchMenuCommand(state, desktop, event.command);
            break;
        case EventKind::FilesGiven:
            loadPictureFiles(state, desktop, event.files);
            break;
        case EventKind::Repaint:
            if (isDocumentWindow(desktop, window)) repaintDocumentWindow(state, desktop, window);
            break;
        default:
            break;
    }
}

void processPendingEvents(ShellState& state, Desktop& desktop) {
    // Tested before each fetch, so events still pending after a quit are left unread.
    while (!state.quitting) {
        const std::optional<Event> event = desktop.windows().nextEvent();
        if (!event) return;
        handleEvent(state, desktop, *event);
    }
}

void quitProgram(ShellState& state, Desktop& desktop) {
    // One counter serves both as window and as slot number, though the two do not belong together:
    // at 5 it closes window 5, the report of slot 3, and empties slot 5, whose image is window 8.
    // The frame, number 1, closes before the document windows.
    for (int i = 0; i <= kLastDocumentWindow; ++i) {
        if (desktop.windows().exists(i)) desktop.windows().close(i);
        if (i >= kFirstSlot && i <= kLastSlot) emptySlot(state, desktop, i);
    }
    desktop.dialogs().setThreeDimensional(false);
    state.quitting = true;
    state.exitCode = 0;
}

}  // namespace scriptal
