#include "shell/messages.h"

#include "platform/box_centring.h"
#include "platform/cp1252.h"

namespace scriptal {
namespace {

Bilingual bilingual(const char* fr, const char* en) {
    return {toCp1252(fr), toCp1252(en)};
}

}  // namespace

void P_INIT_ALERT(MessageTable& t) {
    t.X_AVERT2 = bilingual("Enregistrement de la configuration...", "Saving setup ...");
    t.X_AVERT4 = bilingual("Chargement en cours...", "Loading ...");
    t.X_AVERT5 = bilingual("Sauvegarde en cours...", "Saving ...");
    t.X_AVERT7 = bilingual("Impression en cours...", "Printing ...");
    t.X_ALERTE8 = bilingual("Ce fichier n'existe pas !", "This file doesn't exist !");
    t.X_ALERTE10 = bilingual("Le fichier existe. Le remplacer ?", "This file exists. Overwrite ?");
    t.X_ALERTE12 = bilingual("Désolé, mémoire pleine.", "No more memory available.");
    t.X_ALERTE14 = bilingual("Les données de la fenêtre vont être perdues.",
                             "The window contents will be lost.");
    t.X_ALERTE15 = bilingual("Désolé, il ne peut y avoir plus de 14 fichiers en mémoire ...",
                             "Sorry, 14 files maximum ...");
    t.X_ALERTE25 = bilingual("Fichier déjà chargé.", "Already loaded file !");
    t.X_ALERTE26 =
        bilingual("Toutes les données vont être perdues.", "All the datas will be lost.");
}

void showNotice(Desktop& desktop, const std::string& text) {
    desktop.dialogs().messageBox(text, MessageKind::Notice);
}

bool confirm(Desktop& desktop, const std::string& text) {
    return desktop.dialogs().messageBox(text, MessageKind::Confirmation) == MessageAnswer::Yes;
}

DialogSpec progressNoticeBox(const Rect& desk, int screenWidth, const std::string& text) {
    DialogSpec box;
    box.box = 0;
    box.title = "Scriptal";
    box.width = 391;
    box.height = 85;
    box.x = F_XB(desk, screenWidth, box.width);
    box.y = desk.y + desk.height - 100;
    box.controls.push_back(
        makeControl(100, ControlKind::StaticText, " " + text, 20, 20, 330, 20, kCentred));
    return box;
}

void P_ON_AVERT(ShellState& state, Desktop& desktop, const std::string& text) {
    desktop.system().busyCursor(true);
    const Rect desk{state.W_X_DESK, state.W_Y_DESK, state.W_W_DESK, state.W_H_DESK};
    desktop.dialogs().showModeless(progressNoticeBox(desk, state.W_W_SCREEN, text));
}

void P_OFF_AVERT(ShellState&, Desktop& desktop) {
    desktop.dialogs().closeBox(0);
    desktop.system().busyCursor(false);
}

}  // namespace scriptal
