// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menus.h"

#include <algorithm>
#include <vector>

#include "shell/arrangement.h"
#include "shell/help_and_about.h"
#include "shell/image_loading.h"
#include "shell/messages.h"
#include "shell/page_view.h"
#include "shell/settings_and_language.h"
#include "shell/slots_and_windows.h"
#include "shell/startup_and_events.h"

namespace scriptal {
namespace {

// Builds the menu bar, greys and enables its items, keeps the list of recent files and carries out
// the command chosen. Installing takes the texts of one language and adds the items, shortcuts and
// recent files that lie outside the menu array. Every command then arrives at dispatchMenuCommand,
// which hands it to the function in charge. Outputs go through the state's analysisOutput hook,
// from the popup menu or straight from a shortcut. Several tests there work on ranges of command
// numbers, so the numbering of neighbouring commands matters.
constexpr int kWindowsItems[] = {kRowsCommand,     kColumnsCommand,    kTileCommand,
                                 kCascadeCommand,  kIconizeAllCommand, kRestoreAllCommand,
                                 kCloseAllCommand, kCloseWindowCommand};
// Greyed and enabled together; dispatchMenuCommand asks only after kAnalyseCommand and takes the
// answer for the other three as well.
constexpr int kOutputItems[] = {kAnalyseCommand, kPrintCommand, kSaveTextCommand,
                                kCopyReportCommand};

// The items of the commands outside the menu array, each after the item before it.
constexpr struct {
    // The order of the rows matters: an item has to be added before the next row can name it in
    // `after`.
    int command;
    int after;
    // A pointer to the catalogue's member rather than a text, so the language is chosen when the
    // bar is installed.
    Bilingual MessageCatalogue::*text;
} kAddedItems[] = {
    {kPrintCommand, kAnalyseCommand, &MessageCatalogue::printReportItem},
    {kSaveTextCommand, kPrintCommand, &MessageCatalogue::saveReportItem},
    {kCopyReportCommand, kSaveTextCommand, &MessageCatalogue::copyReportItem},
    {kCloseWindowCommand, kCloseAllCommand, &MessageCatalogue::closeWindowItem},
};

void setWindowsItems(Desktop& desktop, bool enabled) {
    for (int item : kWindowsItems) desktop.menus().setItemEnabled(item, enabled);
}

constexpr const char* kRecentFilesKey = "recentFiles";

// The keyboard shortcuts, by command: the menu bar's items, then the outputs and closing.
constexpr struct {
    int command;
    const char* keys;
} kShortcuts[] = {
    {kLoadCommand, "Ctrl+O"},
    {kQuitCommand, "Ctrl+Q"},
    {kHelpCommand, "F1"},
    {kPrintCommand, "Ctrl+P"},
    {kSaveTextCommand, "Ctrl+S"},
    {kCopyReportCommand, "Ctrl+Shift+C"},
    {kCloseWindowCommand, "Ctrl+W"},
};

// The output of a shortcut command: 2 printer, 3 disk, 4 clipboard.
int outputOfCommand(int command) {
    // Needs the print, save and copy commands to be numbered in succession. The result is also the
    // entry's place in outputEntries, where 0 is the heading and 1 the screen.
    return command - kPrintCommand + 2;
}

// The output menu's entries: the heading, then screen, printer, disk and clipboard.
std::vector<std::string> outputEntries(bool french) {
    // The catalogue holds the entries as one text split at "|": "A|B|C" gives A, B and C. The last
    // piece has no bar after it, and substr then takes all that remains, so the list has at least
    // one entry.
    const std::string all = inLanguage(kMessages.outputMenuEntries, french);
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        const size_t bar = all.find('|', start);
        entries.push_back(all.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // The printer, disk and clipboard entries show their shortcuts.
    for (const auto& shortcut : kShortcuts) {
        // Leaves out the shortcuts of other commands, for which outputOfCommand would give a
        // meaningless position.
        if (shortcut.command < kPrintCommand || shortcut.command > kCopyReportCommand) continue;
        const size_t entry = static_cast<size_t>(outputOfCommand(shortcut.command));
        if (entry < entries.size()) entries[entry] += std::string("\t") + shortcut.keys;
    }
    return entries;
}

}  // namespace

std::array<std::string, kLastMenuIndex + 1> menuArray(bool french) {
    std::array<std::string, kLastMenuIndex + 1> menu;
    for (int i = 0; i <= kLastMenuIndex; ++i) menu[i] = inLanguage(kMessages.menuItems[i], french);
    return menu;
}

// Leaves the items of the array and the added ones enabled, whatever windows are open, so greying
// has to come after this call. The bar is set first, because the added items take their places
// relative to items already in it.
void installMenuBar(ShellState& state, Desktop& desktop, bool french) {
    state.menuItemTexts = menuArray(french);
    desktop.menus().setMenuBar(
        std::vector<std::string>(state.menuItemTexts.begin(), state.menuItemTexts.end()));
    for (int i = 0; i <= kLastMenuIndex; ++i) {
        desktop.menus().setItemEnabled(i, true);
        const std::string hint = inLanguage(kMessages.menuHints[i], french);
        if (!hint.empty()) desktop.menus().setItemHint(i, hint);
    }
    for (const auto& item : kAddedItems) {
        desktop.menus().addItem(item.command, item.after, inLanguage(kMessages.*item.text, french));
        desktop.menus().setItemEnabled(item.command, true);
    }
    for (const auto& shortcut : kShortcuts)
        desktop.menus().setShortcut(shortcut.command, shortcut.keys);
    showRecentFiles(state, desktop);
    desktop.windows().setWelcomeLine(inLanguage(kMessages.welcomeLine, french));
}

// The preference is one text with a path per line, newest first. Empty lines are skipped and
// reading stops at kRecentFileCount.
std::vector<std::string> recentFiles(Desktop& desktop) {
    const std::string all = desktop.system().preference(kRecentFilesKey);
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < all.size() && static_cast<int>(paths.size()) < kRecentFileCount) {
        // Without a further line break find gives npos, which min turns into the end of the text;
        // `start` then passes the end and the loop stops.
        const size_t end = std::min(all.find('\n', start), all.size());
        if (end > start) paths.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

void rememberRecentFile(ShellState& state, Desktop& desktop, const std::string& path) {
    std::vector<std::string> paths = recentFiles(desktop);
    // Removing the path before putting it in front moves a known file up instead of listing it
    // twice: with a, b, c stored, opening b gives b, a, c. Paths are compared letter by letter.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (static_cast<int>(paths.size()) > kRecentFileCount) paths.resize(kRecentFileCount);
    std::string all;
    for (const std::string& p : paths) all += (all.empty() ? "" : "\n") + p;
    desktop.system().setPreference(kRecentFilesKey, all);
    // The menu is rebuilt at once because a recent command carries only a position, which
    // dispatchMenuCommand looks up in the stored list; menu and list must agree.
    showRecentFiles(state, desktop);
}

void showRecentFiles(ShellState& state, Desktop& desktop) {
    const std::vector<std::string> paths = recentFiles(desktop);
    // Runs parallel to `paths`: a file that is gone keeps its entry and its position and is only
    // flagged as not present.
    std::vector<bool> present;
    for (const std::string& path : paths) present.push_back(desktop.files().exists(path));
    desktop.menus().setRecentFiles(state.text(kMessages.recentFilesMenu), kLoadCommand, paths,
                                   present, kFirstRecentCommand);
}

void createMenus(ShellState& state, Desktop& desktop) {
    installMenuBar(state, desktop, state.french);
}

void greyAnalysisItem(ShellState&, Desktop& desktop) {
    for (int item : kOutputItems) desktop.menus().setItemEnabled(item, false);
}

void enableAnalysisItem(ShellState&, Desktop& desktop) {
    for (int item : kOutputItems) desktop.menus().setItemEnabled(item, true);
}

void greyWindowsItems(ShellState&, Desktop& desktop) {
    setWindowsItems(desktop, false);
}

void enableWindowsItems(ShellState&, Desktop& desktop) {
    setWindowsItems(desktop, true);
}

// Only greys, never enables; the enabling is left to whoever opens a window. The two counts are
// separate, so the Windows items can stay usable while the outputs are grey.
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
    // With five entries, answer 2 is the screen (1) and 5 the clipboard (4); the heading's 1, and
    // anything outside the list, gives 0, which runs nothing.
    state.chosenOutput = chosen > 1 && chosen <= static_cast<int>(entries.size()) ? chosen - 1 : 0;
    if (state.chosenOutput != 0 && state.analysisOutput)
        state.analysisOutput(state, desktop, state.chosenOutput);
}

void dispatchMenuCommand(ShellState& state, Desktop& desktop, int command) {
    // Recorded before any branch, so it is set even for a command that none of them handles.
    state.dispatchedCommand = command;
    if (command == kLanguageCommand) {
        languageBox(state, desktop);
    } else if (command == kAboutCommand) {
        aboutBox(state, desktop);
    } else if (command == kHelpCommand) {
        openUserGuide(state, desktop);
    } else if (command >= kRowsCommand && command <= kRestoreAllCommand) {
        // Set before the call, because arrangeWindows takes the arrangement from the state and not
        // as an argument.
        state.lastArrangement = command;
        arrangeWindows(state, desktop);
    } else if (command == kCloseAllCommand) {
        closeAllDocumentWindows(state, desktop);
    } else if (command == kQuitCommand) {
        if (desktop.dialogs().messageBox(state.text(kMessages.quitQuestion),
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
    } else if (command >= kPrintCommand && command <= kCopyReportCommand) {
        // As chosen in the output menu, while there is a page to analyse.
        if (!desktop.menus().itemEnabled(kAnalyseCommand) || !state.analysisOutput) return;
        // Takes the place of the popup's answer, so the hook finds the same state by either way.
        state.chosenOutput = outputOfCommand(command);
        state.analysisOutput(state, desktop, state.chosenOutput);
    } else if (command == kCloseWindowCommand) {
        // Concerns the window of the current event; nothing is asked when that is not a document
        // window.
        const int window = state.eventWindow;
        if (isDocumentWindow(desktop, window) &&
            confirm(desktop, state.text(kMessages.windowContentsLost)))
            closeDocumentWindow(state, desktop, window);
    } else if (command == kShowPictureCommand || command == kOutlineWindowsCommand) {
        switchPageView(state, desktop, state.eventWindow, command);
    } else if (command >= kFirstRecentCommand && command < kFirstRecentCommand + kRecentFileCount) {
        const std::vector<std::string> paths = recentFiles(desktop);
        const size_t entry = static_cast<size_t>(command - kFirstRecentCommand);
        // A recent file passes the same checks as any other, so one that has vanished or is
        // already loaded is refused with a notice. A position beyond the stored list does nothing.
        if (entry < paths.size()) loadPictureFiles(state, desktop, {paths[entry]});
    }
}

}  // namespace scriptal
