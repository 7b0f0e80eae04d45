// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/image_loading.h"

#include <algorithm>
#include <cctype>

#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "report/refusal_text.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/page_view.h"
#include "shell/slots_and_windows.h"

namespace scriptal {
namespace {

// Takes picture files from the file dialog or from a list of paths into manuscript slots and opens
// a window for each. Both ways run the same course: a free slot is found, acceptablePicture checks
// the path, and loadIntoSlot reads the file, fills the slot and shows it. The checks must come
// before the load, because loadIntoSlot writes the name into the slot and does not look for
// duplicates itself. The last path and folder are kept in the shell state, from which the next
// dialog is prefilled.
FileDialogSpec pictureDialog(const ShellState& state) {
    FileDialogSpec dialog;
    dialog.title = state.text(kMessages.pictureDialogTitle);
    dialog.directory = state.pictureDirectory;
    dialog.fileName = state.lastChosenPath;
    dialog.defaultExtension = "PCX";
    // Every readable extension, in lower and upper case: "*.bmp *.BMP *.pcx *.PCX ...".
    std::string allPictures;
    // Both cases are listed for a dialog whose patterns distinguish them; a name in mixed case
    // such as "Page.Bmp" matches neither pattern, though hasPictureExtension accepts it.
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

// A dot that belongs to a folder does not count: in "scans.bmp/page" a separator follows the last
// dot, so the path has no extension.
bool hasPictureExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find(kPathSeparator, dot) != std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(kPictureExtensions.begin(), kPictureExtensions.end(), extension) !=
           kPictureExtensions.end();
}

namespace {

// Whether `path` may be loaded: a picture's extension, an existing file, not loaded already.
// A refusal is said, and the window of the same name comes to the top.
bool acceptablePicture(ShellState& state, Desktop& desktop, const std::string& path) {
    if (!hasPictureExtension(path)) {
        showNotice(desktop, state.text(kMessages.wrongFileName));
        return false;
    }
    if (!desktop.files().exists(path)) {
        showNotice(desktop, state.text(kMessages.fileMissing));
        return false;
    }
    // Loaded manuscripts are compared by file name alone, so a file of the same name from another
    // folder is refused too.
    const std::string name = fileNameOf(path);
    bool alreadyLoaded = false;
    for (int other = kFirstSlot; other <= kLastSlot; ++other) {
        if (state.slot[other].manuscript.name != name) continue;
        alreadyLoaded = true;
        desktop.windows().bringToTop(imageWindowOf(other));
        showNotice(desktop, state.text(kMessages.alreadyLoaded));
    }
    return !alreadyLoaded;
}

// Reads an accepted picture into `chosenSlot` and opens its window.
void loadIntoSlot(ShellState& state, Desktop& desktop, int chosenSlot, const std::string& path) {
    const size_t separator = path.rfind(kPathSeparator);
    // Remembered before the file is read, so the next dialog starts at this folder even if the
    // picture turns out unreadable.
    state.lastChosenPath = path;
    state.pictureDirectory =
        separator == std::string::npos ? std::string() : path.substr(0, separator);
    const std::string chosenFileName = fileNameOf(path);
    if (namePart(chosenFileName).empty()) return;

    // The file's bytes must fit in memory before its header is read; then the picture that
    // header claims, decoded.
    const int64_t freeBytes = desktop.system().largestFreeBlock();
    const std::optional<int64_t> length = desktop.files().length(path);
    // A length that cannot be found is treated like one that is too large: the file is not read.
    if (!length || *length >= freeBytes) {
        showNotice(desktop, state.text(kMessages.memoryFull));
        return;
    }

    ManuscriptSlot& slot = state.slot[chosenSlot];
    // The name is entered before the reading and has to be cleared again on failure; left in
    // place, it would make acceptablePicture refuse a second try as already loaded.
    slot.manuscript.name = chosenFileName;
    enableAnalysisItem(state, desktop);
    showProgressNotice(state, desktop, state.text(kMessages.loadingNotice));
    // `freeBytes` is the amount measured before the length check, so that check and the decoding
    // work to the same limit.
    LoadedPicture loaded =
        readPictureFile(desktop.files(), path, PictureSize::FitToPage, freeBytes);
    if (!loaded.raster) {
        slot.manuscript.name.clear();
        hideProgressNotice(state, desktop);
        if (loaded.failure == PictureLoadFailure::NoMemory) {
            showNotice(desktop, state.text(kMessages.memoryFull));
        } else {
            // The reason may be empty; then the general message stands alone, without a trailing
            // space.
            const std::string reason = unreadableReasonText(loaded, state.french);
            showNotice(desktop,
                       state.text(kMessages.unreadableFile) + (reason.empty() ? "" : " " + reason));
        }
        slot.slotNumber = -1;
        return;
    }
    // The raster is moved out of `loaded`, so from here on only the slot's copy may be used, as
    // setPicture below does.
    slot.manuscript.raster = std::move(*loaded.raster);
    slot.manuscript.resolution = loaded.resolution;
    slot.manuscript.preparation = std::move(loaded.preparation);
    slot.manuscript.heightShare = loaded.heightShare;
    slot.manuscript.imageWindow = imageWindowOf(chosenSlot);
    slot.pictureFolder = state.pictureDirectory;
    slot.picturePath = path;
    slot.slotNumber = chosenSlot;  // marks the slot loaded
    desktop.drawing().setPicture(imageWindowOf(chosenSlot), slot.manuscript.raster);
    hideProgressNotice(state, desktop);
    // The title, the picture and the slot are all in place before the window is opened.
    state.windowTitles[imageWindowOf(chosenSlot)] = chosenFileName;
    openDocumentWindow(state, desktop, imageWindowOf(chosenSlot));
    showPageItems(state, desktop, chosenSlot);
    // Reached only by a successful load, so files that failed do not enter the recent list.
    rememberRecentFile(state, desktop, path);
}

}  // namespace

std::string fileNameOf(const std::string& path) {
    const size_t separator = path.rfind(kPathSeparator);
    // File names are UTF-8 on this platform; the program holds them in Windows-1252.
    return toCp1252(separator == std::string::npos ? path : path.substr(separator + 1));
}

void loadPicture(ShellState& state, Desktop& desktop) {
    // Looked for before the dialog opens, so nobody chooses a file that has no place to go.
    const std::optional<int> chosenSlot = findFreeSlot(state);
    if (!chosenSlot) {
        showNotice(desktop, state.text(kMessages.tooManyFiles));
        return;
    }
    std::string path;
    // A refused file brings the dialog back, with that path as its proposed name; an empty path
    // means no choice and ends the command.
    for (;;) {
        path = desktop.fileDialogs().choose(pictureDialog(state));
        state.lastChosenPath = path;
        if (path.empty()) return;
        if (acceptablePicture(state, desktop, path)) break;
    }
    loadIntoSlot(state, desktop, *chosenSlot, path);
}

void loadPictureFiles(ShellState& state, Desktop& desktop, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Sought anew for each path, since a successful load takes a slot. When none is left, one
        // notice is given and the remaining paths are dropped.
        const std::optional<int> freeSlot = findFreeSlot(state);
        if (!freeSlot) {
            showNotice(desktop, state.text(kMessages.tooManyFiles));
            return;
        }
        if (acceptablePicture(state, desktop, path)) loadIntoSlot(state, desktop, *freeSlot, path);
    }
}

}  // namespace scriptal
