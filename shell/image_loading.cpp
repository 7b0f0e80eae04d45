#include "shell/image_loading.h"

#include <cctype>
#include <cstdint>
#include <span>

#include "picture/picture_decoder.h"
#include "platform/cp1252.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

FileDialogSpec pictureDialog(const ShellState& state) {
    FileDialogSpec dlg;
    dlg.title = toCp1252(state.french ? "Choix d'une image" : "Choose a picture");
    dlg.directory = state.pictureDirectory;
    dlg.fileName = state.lastChosenPath;
    dlg.defaultExtension = "PCX";
    dlg.filters = {{state.french ? "Fichiers .PCX" : "PCX files", "*.PCX"},
                   {state.french ? "Fichiers .BMP" : "BMP files", "*.BMP"}};
    return dlg;
}

}  // namespace

std::optional<Raster> readPicture(Files& files, const std::string& path, bool fit) {
    const std::optional<std::string> bytes = files.readAtMost(path, kLargestPictureFileBytes);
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

void loadPicture(ShellState& state, Desktop& desktop) {
    findFreeSlot(state);
    if (state.freeSlot == -1) {
        showNotice(desktop, state.text(state.messages.tooManyFiles));
        return;
    }
    const int k = state.freeSlot;
    const MessageTable& m = state.messages;

    std::string foc;  // chosenFileName: the chosen file's name, extension included
    for (;;) {
        state.lastChosenPath = desktop.fileDialogs().choose(pictureDialog(state));
        if (state.lastChosenPath.empty()) return;
        if (!hasPictureExtension(state.lastChosenPath)) {
            showNotice(desktop, state.french ? "Nom de fichier incorrect." : "Wrong filename");
            continue;
        }
        if (!desktop.files().exists(state.lastChosenPath)) {
            showNotice(desktop, state.text(m.fileMissing));
            continue;
        }
        const size_t sep = state.lastChosenPath.rfind(kPathSeparator);
        // File names are UTF-8 on this platform; the program holds them in Windows-1252.
        foc = toCp1252(sep == std::string::npos ? state.lastChosenPath
                                                : state.lastChosenPath.substr(sep + 1));
        bool existe = false;
        for (int s = kFirstSlot; s <= kLastSlot; ++s) {
            if (state.slot[s].manuscript.name != foc) continue;
            existe = true;
            desktop.windows().bringToTop(imageWindowOf(s));
            showNotice(desktop, state.text(m.alreadyLoaded));
        }
        if (existe) continue;
        state.pictureDirectory =
            sep == std::string::npos ? std::string() : state.lastChosenPath.substr(0, sep);
        break;
    }
    if (namePart(foc).empty()) return;

    const std::optional<int64_t> length = desktop.files().length(state.lastChosenPath);
    if (!length || 2 * *length >= desktop.system().largestFreeBlock()) {
        showNotice(desktop, state.text(m.memoryFull));
        return;
    }

    ManuscriptSlot& slot = state.slot[k];
    slot.manuscript.name = foc;
    enableAnalysisItem(state, desktop);
    showProgressNotice(state, desktop, state.text(m.loadingNotice));
    std::optional<Raster> raster = readPicture(desktop.files(), state.lastChosenPath, true);
    if (!raster) {
        slot.manuscript.name.clear();
        hideProgressNotice(state, desktop);
        showNotice(desktop, state.french ? "Lecture impossible." : "Unreadable file.");
        slot.slotNumber = -1;
        return;
    }
    slot.manuscript.raster = std::move(*raster);
    slot.manuscript.imageWindow = imageWindowOf(k);
    slot.slotNumber = k;  // any positive handle marks the slot loaded
    desktop.drawing().setPicture(imageWindowOf(k), slot.manuscript.raster);
    hideProgressNotice(state, desktop);
    state.windowTitles[imageWindowOf(k)] = foc;
    openDocumentWindow(state, desktop, imageWindowOf(k));
}

}  // namespace scriptal
