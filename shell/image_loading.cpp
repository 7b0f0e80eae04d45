#include "shell/image_loading.h"

#include <algorithm>
#include <cctype>

#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

FileDialogSpec pictureDialog(const ShellState& state) {
    FileDialogSpec dialog;
    dialog.title = state.text(state.messages.pictureDialogTitle);
    dialog.directory = state.pictureDirectory;
    dialog.fileName = state.lastChosenPath;
    dialog.defaultExtension = "PCX";
    // Every readable extension, in lower and upper case: "*.bmp *.BMP *.pcx *.PCX ...".
    std::string allPictures;
    for (const char* extension : kPictureExtensions) {
        std::string upper = extension;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        allPictures +=
            (allPictures.empty() ? "*." : " *.") + std::string(extension) + " *." + upper;
    }
    dialog.filters = {{state.text(kMessages.pcxFilesFilter), "*.PCX"},
                      {state.text(kMessages.bmpFilesFilter), "*.BMP"},
                      {state.text(kMessages.allPicturesFilter), allPictures}};
    return dialog;
}

}  // namespace

bool hasPictureExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find(kPathSeparator, dot) != std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(kPictureExtensions.begin(), kPictureExtensions.end(), extension) !=
           kPictureExtensions.end();
}

void loadPicture(ShellState& state, Desktop& desktop) {
    findFreeSlot(state);
    if (state.freeSlot == -1) {
        showNotice(desktop, state.text(state.messages.tooManyFiles));
        return;
    }
    const int chosenSlot = state.freeSlot;

    std::string chosenFileName;  // without its directory, extension included, Windows-1252
    for (;;) {
        state.lastChosenPath = desktop.fileDialogs().choose(pictureDialog(state));
        if (state.lastChosenPath.empty()) return;
        if (!hasPictureExtension(state.lastChosenPath)) {
            showNotice(desktop, state.text(state.messages.wrongFileName));
            continue;
        }
        if (!desktop.files().exists(state.lastChosenPath)) {
            showNotice(desktop, state.text(state.messages.fileMissing));
            continue;
        }
        const size_t separator = state.lastChosenPath.rfind(kPathSeparator);
        // File names are UTF-8 on this platform; the program holds them in Windows-1252.
        chosenFileName =
            toCp1252(separator == std::string::npos ? state.lastChosenPath
                                                    : state.lastChosenPath.substr(separator + 1));
        bool alreadyLoaded = false;
        for (int other = kFirstSlot; other <= kLastSlot; ++other) {
            if (state.slot[other].manuscript.name != chosenFileName) continue;
            alreadyLoaded = true;
            desktop.windows().bringToTop(imageWindowOf(other));
            showNotice(desktop, state.text(state.messages.alreadyLoaded));
        }
        if (alreadyLoaded) continue;
        state.pictureDirectory = separator == std::string::npos
                                     ? std::string()
                                     : state.lastChosenPath.substr(0, separator);
        break;
    }
    if (namePart(chosenFileName).empty()) return;

    const std::optional<int64_t> length = desktop.files().length(state.lastChosenPath);
    if (!length || 2 * *length >= desktop.system().largestFreeBlock()) {
        showNotice(desktop, state.text(state.messages.memoryFull));
        return;
    }

    ManuscriptSlot& slot = state.slot[chosenSlot];
    slot.manuscript.name = chosenFileName;
    enableAnalysisItem(state, desktop);
    showProgressNotice(state, desktop, state.text(state.messages.loadingNotice));
    LoadedPicture loaded =
        readPictureFile(desktop.files(), state.lastChosenPath, PictureSize::FitToPage);
    if (!loaded.raster) {
        slot.manuscript.name.clear();
        hideProgressNotice(state, desktop);
        showNotice(desktop, state.text(state.messages.unreadableFile));
        slot.slotNumber = -1;
        return;
    }
    slot.manuscript.raster = std::move(*loaded.raster);
    slot.manuscript.imageWindow = imageWindowOf(chosenSlot);
    slot.pictureFolder = state.pictureDirectory;
    slot.slotNumber = chosenSlot;  // marks the slot loaded
    desktop.drawing().setPicture(imageWindowOf(chosenSlot), slot.manuscript.raster);
    hideProgressNotice(state, desktop);
    state.windowTitles[imageWindowOf(chosenSlot)] = chosenFileName;
    openDocumentWindow(state, desktop, imageWindowOf(chosenSlot));
}

}  // namespace scriptal
