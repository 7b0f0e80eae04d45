#include "shell/menus.h"

#include <vector>

#include "shell/arrangement.h"
#include "shell/help_and_about.h"
#include "shell/image_loading.h"
#include "shell/settings_and_language.h"
#include "shell/slots_and_windows.h"
#include "shell/startup_and_events.h"

namespace scriptal {
namespace {

constexpr int kWindowsItems[] = {kRowsCommand,    kColumnsCommand,    kTileCommand,
                                 kCascadeCommand, kIconizeAllCommand, kRestoreAllCommand,
                                 kCloseAllCommand};

void setWindowsItems(Desktop& desktop, bool enabled) {
    for (int item : kWindowsItems) desktop.menus().setItemEnabled(item, enabled);
}

// The output menu's entries: the heading, then screen, printer, disk and clipboard.
std::vector<std::string> outputEntries(bool french) {
    const std::string all = inLanguage(kMessages.outputMenuEntries, french);
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        const size_t bar = all.find('|', start);
        entries.push_back(all.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return entries;
}

}  // namespace

std::array<std::string, kLastMenuIndex + 1> menuArray(bool french) {
    std::array<std::string, kLastMenuIndex + 1> menu;
    for (int i = 0; i <= kLastMenuIndex; ++i) menu[i] = inLanguage(kMessages.menuItems[i], french);
    return menu;
}

void installMenuBar(ShellState& state, Desktop& desktop, bool french) {
    state.menuItemTexts = menuArray(french);
    desktop.menus().setMenuBar(
        std::vector<std::string>(state.menuItemTexts.begin(), state.menuItemTexts.end()));
    for (int i = 0; i <= kLastMenuIndex; ++i) desktop.menus().setItemEnabled(i, true);
}

void createMenus(ShellState& state, Desktop& desktop) {
    installMenuBar(state, desktop, state.french);
}

void greyAnalysisItem(ShellState&, Desktop& desktop) {
    desktop.menus().setItemEnabled(kAnalyseCommand, false);
}

void enableAnalysisItem(ShellState&, Desktop& desktop) {
    desktop.menus().setItemEnabled(kAnalyseCommand, true);
}

void greyWindowsItems(ShellState&, Desktop& desktop) {
    setWindowsItems(desktop, false);
}

void enableWindowsItems(ShellState&, Desktop& desktop) {
    setWindowsItems(desktop, true);
}

void greyForOpenWindows(ShellState& state, Desktop& desktop) {
    if (countDocumentWindows(state, desktop) == 0) greyWindowsItems(state, desktop);
    if (countPictureWindows(state, desktop) == 0) greyAnalysisItem(state, desktop);
}

void outputMenu(ShellState& state, Desktop& desktop) {
    const std::vector<std::string> entries = outputEntries(state.french);
    std::vector<bool> headings(entries.size(), false);
    headings[0] = true;
    // The platform answers with the entry's position from 1; the heading is entry 0.
    const int chosen = desktop.menus().popupMenu(120, 120, entries, headings);
    state.chosenOutput = chosen > 1 && chosen <= static_cast<int>(entries.size()) ? chosen - 1 : 0;
    if (state.chosenOutput != 0 && state.analysisOutput)
        state.analysisOutput(state, desktop, state.chosenOutput);
}

void dispatchMenuCommand(ShellState& state, Desktop& desktop, int command) {
    state.dispatchedCommand = command;
    if (command == kLanguageCommand) {
        languageBox(state, desktop);
    } else if (command == kAboutCommand) {
        aboutBox(state, desktop);
    } else if (command == kHelpCommand) {
        openUserGuide(state, desktop);
    } else if (command >= kRowsCommand && command <= kRestoreAllCommand) {
        state.lastArrangement = command;
        arrangeWindows(state, desktop);
    } else if (command == kCloseAllCommand) {
        closeAllDocumentWindows(state, desktop);
    } else if (command == kQuitCommand) {
        if (desktop.dialogs().messageBox(state.text(state.messages.quitQuestion),
                                         MessageKind::Question) == MessageAnswer::Yes)
            quitProgram(state, desktop);
    } else if (command == kAnalyseCommand) {
        outputMenu(state, desktop);
    } else if (command == kLoadCommand) {
        loadPicture(state, desktop);
    } else if (command == kSaveSetupCommand) {
        saveSettings(state, desktop);
    } else if (command == kMemoryInfoCommand) {
        memoryInformationBox(state, desktop);
    }
}

}  // namespace scriptal
