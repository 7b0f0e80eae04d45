#include "shell/messages.h"

#include "platform/box_centring.h"
#include "platform/cp1252.h"

namespace scriptal {
namespace {

Bilingual bilingual(const char* fr, const char* en) {
    return {toCp1252(fr), toCp1252(en)};
}

}  // namespace

void fillMessageTable(MessageTable& t) {
    t.savingSetupNotice = bilingual("Enregistrement de la configuration...", "Saving setup ...");
    t.loadingNotice = bilingual("Chargement en cours...", "Loading ...");
    t.savingReportNotice = bilingual("Sauvegarde en cours...", "Saving ...");
    t.printingNotice = bilingual("Impression en cours...", "Printing ...");
    t.fileMissing = bilingual("Ce fichier n'existe pas !", "This file doesn't exist !");
    t.overwriteQuestion =
        bilingual("Le fichier existe. Le remplacer ?", "This file exists. Overwrite ?");
    t.memoryFull = bilingual("Désolé, mémoire pleine.", "No more memory available.");
    t.windowContentsLost = bilingual("Les données de la fenêtre vont être perdues.",
                                     "The window contents will be lost.");
    t.tooManyFiles = bilingual("Désolé, il ne peut y avoir plus de 14 fichiers en mémoire ...",
                               "Sorry, 14 files maximum ...");
    t.alreadyLoaded = bilingual("Fichier déjà chargé.", "Already loaded file !");
    t.allDataLost =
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
    box.x = centredBoxX(desk, screenWidth, box.width);
    box.y = desk.y + desk.height - 100;
    box.controls.push_back(
        makeControl(100, ControlKind::StaticText, " " + text, 20, 20, 330, 20, kCentred));
    return box;
}

void showProgressNotice(ShellState& state, Desktop& desktop, const std::string& text) {
    desktop.system().busyCursor(true);
    const Rect desk{state.deskLeft, state.deskTop, state.deskWidth, state.deskHeight};
    desktop.dialogs().showModeless(progressNoticeBox(desk, state.screenWidthPx, text));
}

void hideProgressNotice(ShellState&, Desktop& desktop) {
    desktop.dialogs().closeBox(0);
    desktop.system().busyCursor(false);
}

}  // namespace scriptal
