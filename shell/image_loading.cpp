#include "shell/image_loading.h"

#include <cctype>
#include <cstdint>
#include <span>

#include "platform/cp1252.h"
#include "platform/picture_decoder.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

FileDialogSpec pictureDialog(const ShellState& state) {
    FileDialogSpec dlg;
    dlg.title = toCp1252(state.B_FRENCH ? "Choix d'une image" : "Choose a picture");
    dlg.directory = state.X_CHEMIN;
    dlg.fileName = state.X_LU;
    dlg.defaultExtension = "PCX";
    dlg.filters = {{state.B_FRENCH ? "Fichiers .PCX" : "PCX files", "*.PCX"},
                   {state.B_FRENCH ? "Fichiers .BMP" : "BMP files", "*.BMP"}};
    return dlg;
}

}  // namespace

std::optional<Raster> readPicture(Files& files, const std::string& path, bool fit) {
    const std::optional<std::string> bytes = files.readAll(path);
    if (!bytes) return std::nullopt;
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()),
                                        bytes->size());
    std::optional<GreyPicture> picture = decodePicture(data);
    if (!picture) return std::nullopt;
    if (fit && (picture->width > kMaxPictureWidth || picture->height > kMaxPictureHeight))
        picture = reduceToFit(*picture, kMaxPictureWidth, kMaxPictureHeight);
    return toRaster(*picture);
}

bool hasPictureExtension(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".BMP" || ext == ".PCX";
}

void P_CHARGER(ShellState& state, Desktop& desktop) {
    P_FIND_BLOC_LIBRE(state);
    if (state.W_BLOC_LIBRE == -1) {
        showNotice(desktop, state.text(state.messages.X_ALERTE15));
        return;
    }
    const int k = state.W_BLOC_LIBRE;
    const MessageTable& m = state.messages;

    std::string foc;  // X_FOC: the chosen file's name, extension included
    for (;;) {
        state.X_LU = desktop.fileDialogs().choose(pictureDialog(state));
        if (state.X_LU.empty()) return;
        if (!hasPictureExtension(state.X_LU)) {
            showNotice(desktop, state.B_FRENCH ? "Nom de fichier incorrect." : "Wrong filename");
            continue;
        }
        if (!desktop.files().exists(state.X_LU)) {
            showNotice(desktop, state.text(m.X_ALERTE8));
            continue;
        }
        const size_t sep = state.X_LU.rfind(kPathSeparator);
        // File names are UTF-8 on this platform; the program holds them in Windows-1252.
        foc = toCp1252(sep == std::string::npos ? state.X_LU : state.X_LU.substr(sep + 1));
        bool existe = false;
        for (int s = kFirstSlot; s <= W_NB_ELEMENT; ++s) {
            if (state.slot[s].manuscript.name != foc) continue;
            existe = true;
            desktop.windows().bringToTop(imageWindowOf(s));
            showNotice(desktop, state.text(m.X_ALERTE25));
        }
        if (existe) continue;
        state.X_CHEMIN = sep == std::string::npos ? std::string() : state.X_LU.substr(0, sep);
        break;
    }
    if (namePart(foc).empty()) return;

    const std::optional<int64_t> length = desktop.files().length(state.X_LU);
    if (!length || 2 * *length >= desktop.system().largestFreeBlock()) {
        showNotice(desktop, state.text(m.X_ALERTE12));
        return;
    }

    ManuscriptSlot& slot = state.slot[k];
    slot.manuscript.name = foc;
    P_DEGRISER(state, desktop);
    P_ON_AVERT(state, desktop, state.text(m.X_AVERT4));
    std::optional<Raster> raster = readPicture(desktop.files(), state.X_LU, true);
    if (!raster) {
        slot.manuscript.name.clear();
        P_OFF_AVERT(state, desktop);
        showNotice(desktop, state.B_FRENCH ? "Lecture impossible." : "Unreadable file.");
        slot.W_IMAGE = -1;
        return;
    }
    slot.manuscript.raster = std::move(*raster);
    slot.manuscript.imageWindow = imageWindowOf(k);
    slot.W_IMAGE = k;  // any positive handle marks the slot loaded
    desktop.drawing().setPicture(imageWindowOf(k), slot.manuscript.raster);
    P_OFF_AVERT(state, desktop);
    state.X_TAB_TITRE[imageWindowOf(k)] = foc;
    P_TRAITE_WINDOW(state, desktop, imageWindowOf(k));
}

}  // namespace scriptal
