#include "shell/menus.h"

#include <vector>

#include "platform/cp1252.h"
#include "shell/arrangement.h"
#include "shell/help_and_about.h"
#include "shell/image_loading.h"
#include "shell/settings_and_language.h"
#include "shell/slots_and_windows.h"
#include "shell/startup_and_events.h"

namespace scriptal {
namespace {

// Index, French text, English text; the indices left out stay empty (a menu's end).
struct MenuText {
    int index;
    const char* fr;
    const char* en;
};

constexpr MenuText kMenuTexts[] = {
    {0, "&Fichier", "&File"},
    {W_CHARGER, "&Charger...", "&Load..."},
    {2, "-", "-"},
    {W_QUITTER, "&Quitter...", "&Quit..."},
    {5, "&Etude graphologique", "&Graphological report"},
    {W_INTERP, "&Analyse...", "&Analysis..."},
    {8, "Fenê&tres", "&Windows"},
    {W_BANDHOR, "Bandes &horizontales", "R&ows"},
    {W_BANDVER, "Bandes &verticales", "Co&lumns"},
    {W_MOSA, "&Mosaïque", "&Tile"},
    {W_CASCADE, "&Cascade", "&Cascade"},
    {W_ICOTOU, "&Iconiser toutes les fenêtres", "&Iconize all windows"},
    {W_RESTAU, "&Restaurer toutes les fenêtres", "&Restore all windows"},
    {W_FERTOU, "&Fermer toutes les fenêtres...", "Close &all windows..."},
    {17, "&?", "&?"},
    {W_AIDE, "&Aide...", "&Help ..."},
    {W_INFO, "&Informations mémoire...", "&Memory informations..."},
    {20, "-", "-"},
    {W_LANGUE, "&Langue...", "&Language..."},
    {22, "-", "-"},
    {W_SAUVCONFIG, "&Enregistrer la configuration", "&Save setup"},
    {W_APROPO, "A &propos de ...", "&About Scriptal  ..."},
};

constexpr int kWindowsItems[] = {W_BANDHOR, W_BANDVER, W_MOSA,  W_CASCADE,
                                 W_ICOTOU,  W_RESTAU,  W_FERTOU};

void install(ShellState& state, Desktop& desktop, bool french) {
    state.X_MENU = menuArray(french);
    desktop.menus().setMenuBar(std::vector<std::string>(state.X_MENU.begin(), state.X_MENU.end()));
    for (int i = 0; i <= W_NB_MENU; ++i) desktop.menus().setItemEnabled(i, true);
}

void setWindowsItems(Desktop& desktop, bool enabled) {
    for (int item : kWindowsItems) desktop.menus().setItemEnabled(item, enabled);
}

// The output menu's entries: the heading, then screen, printer, disk and clipboard.
std::vector<std::string> outputEntries(bool french) {
    const std::string all =
        toCp1252(french ? "Périphérique|&Ecran|&Imprimante|&Disque|&Presse-papiers"
                        : "Output device|&Screen|&Printer|&Disk|&Clipboard");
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

std::array<std::string, W_NB_MENU + 1> menuArray(bool french) {
    std::array<std::string, W_NB_MENU + 1> menu;
    for (const MenuText& t : kMenuTexts) menu[t.index] = toCp1252(french ? t.fr : t.en);
    return menu;
}

void P_MENUCREATE(ShellState& state, Desktop& desktop) {
    install(state, desktop, true);
}

void P_MENUCREATEA(ShellState& state, Desktop& desktop) {
    install(state, desktop, false);
}

void createMenus(ShellState& state, Desktop& desktop) {
    if (state.B_FRENCH)
        P_MENUCREATE(state, desktop);
    else
        P_MENUCREATEA(state, desktop);
}

void P_GRISER(ShellState&, Desktop& desktop) {
    desktop.menus().setItemEnabled(W_INTERP, false);
}

void P_DEGRISER(ShellState&, Desktop& desktop) {
    desktop.menus().setItemEnabled(W_INTERP, true);
}

void P_GRISER_RANGER(ShellState&, Desktop& desktop) {
    setWindowsItems(desktop, false);
}

void P_DEGRISER_RANGER(ShellState&, Desktop& desktop) {
    setWindowsItems(desktop, true);
}

void greyForOpenWindows(ShellState& state, Desktop& desktop) {
    if (countDocumentWindows(state, desktop) == 0) P_GRISER_RANGER(state, desktop);
    if (countPictureWindows(state, desktop) == 0) P_GRISER(state, desktop);
}

void outputMenu(ShellState& state, Desktop& desktop) {
    const std::vector<std::string> entries = outputEntries(state.B_FRENCH);
    std::vector<bool> headings(entries.size(), false);
    headings[0] = true;
    // The platform answers with the entry's position from 1; the heading is entry 0.
    const int chosen = desktop.menus().popupMenu(120, 120, entries, headings);
    state.C_POPUP = chosen > 1 && chosen <= static_cast<int>(entries.size()) ? chosen - 1 : 0;
    if (state.C_POPUP != 0 && state.analysisOutput)
        state.analysisOutput(state, desktop, state.C_POPUP);
}

void P_MENUJUNCTION(ShellState& state, Desktop& desktop, int command) {
    state.W_MENUOPT = command;
    if (command == W_LANGUE) {
        P_LANGUE(state, desktop);
    } else if (command == W_APROPO) {
        aboutBox(state, desktop);
    } else if (command == W_AIDE) {
        P_HELP(state, desktop);
    } else if (command >= W_BANDHOR && command <= W_RESTAU) {
        state.W_RANGE_OPT = command;
        P_RANGE_FENETRES(state, desktop);
    } else if (command == W_FERTOU) {
        P_TOUT_FERMER(state, desktop);
    } else if (command == W_QUITTER) {
        const std::string question = state.B_FRENCH ? toCp1252("Voulez-vous quitter ce programme ?")
                                                    : std::string("Would you really quit ? ");
        if (desktop.dialogs().messageBox(question, MessageKind::Question) == MessageAnswer::Yes)
            P_QUITTER(state, desktop);
    } else if (command == W_INTERP) {
        outputMenu(state, desktop);
    } else if (command == W_CHARGER) {
        P_CHARGER(state, desktop);
    } else if (command == W_SAUVCONFIG) {
        P_PREF(state, desktop);
    } else if (command == W_INFO) {
        P_GERE_INFO(state, desktop);
    }
}

}  // namespace scriptal
