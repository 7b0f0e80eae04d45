// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_and_language.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/box_centring.h"
#include "platform/cp1252.h"
#include "shell/help_and_about.h"
#include "shell/menus.h"
#include "shell/messages.h"
#include "shell/page_view.h"

namespace scriptal {
namespace {

// Byte offsets in the settings block.
constexpr int kLanguageOffset = 64;
// The three options are two-byte words at 66, 68 and 70; the last ends at 71, just before the
// zeroed stretch.
constexpr int kMarginsOffset = 66;
constexpr int kDirectionOffset = 68;
constexpr int kIsolatedPixelsOffset = 70;
constexpr int kZerosFrom = 72;
constexpr int kDirectoryOffset = 200;
constexpr const char* kPictureFolderKey = "pictureFolder";
// One byte is held back for the closing zero that fillSettingsBlock writes after the folder.
constexpr size_t kDirectoryMaxBytes = kSettingsSize - kDirectoryOffset - 1;  // 47 bytes and a zero

// Low byte first, with the sign kept: bytes 01 00 read as 1, FF FF as -1.
int16_t wordAt(const std::array<uint8_t, kSettingsSize>& block, int offset) {
    return static_cast<int16_t>(block[offset] | (block[offset + 1] << 8));
}

// The counterpart of wordAt: 258 is stored as 02 01. Only the low 16 bits are kept.
void putWord(std::array<uint8_t, kSettingsSize>& block, int offset, int value) {
    const auto word = static_cast<uint16_t>(value);
    block[offset] = static_cast<uint8_t>(word & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace

// Tries the pictures folder, then the home folder, and takes the first that is named and exists.
// The program's directory is the last resort and is returned unchecked, so it must be set
// beforehand.
std::string defaultPictureFolder(const ShellState& state, Desktop& desktop) {
    for (const std::string& folder :
         {desktop.system().picturesFolder(), desktop.system().homeFolder()})
        if (!folder.empty() && desktop.files().entryExists(folder)) return folder;
    return state.programDirectory;
}

void readSettings(ShellState& state, Desktop& desktop) {
    Files& files = desktop.files();
    std::optional<std::string> bytes;
    if (files.exists(state.settingsFile))
        bytes = files.readStart(state.settingsFile, kSettingsSize);
    // A file shorter than the block counts as missing: either all fields are taken from it or the
    // defaults apply.
    if (bytes && bytes->size() >= static_cast<size_t>(kSettingsSize)) {
        std::memcpy(state.settingsBlock.data(), bytes->data(), kSettingsSize);
        const auto& block = state.settingsBlock;
        state.french = block[kLanguageOffset] != 0;
        state.options.interpretMargins = wordAt(block, kMarginsOffset);
        state.options.interpretDirection = wordAt(block, kDirectionOffset);
        state.options.removeIsolatedPixels = wordAt(block, kIsolatedPixelsOffset);
        const auto directory = block.begin() + kDirectoryOffset;
        // The folder ends at its first zero byte, or at the block's end if there is none, so the
        // search can't run past the array.
        state.pictureDirectory.assign(directory, std::find(directory, block.end(), uint8_t{0}));
        // A folder too long for the field is kept whole in the preferences.
        const std::string whole = desktop.system().preference(kPictureFolderKey);
        // The preference counts only if it begins with the folder in the block. An empty field is
        // a prefix of anything, so a folder that was too long to store comes back from here; a
        // different folder in the block wins over the preference.
        if (!whole.empty() && whole.starts_with(state.pictureDirectory))
            state.pictureDirectory = whole;
        if (!files.entryExists(state.pictureDirectory))
            state.pictureDirectory = defaultPictureFolder(state, desktop);
    } else {
        state.french = false;
        state.options.removeIsolatedPixels = 0;
        state.options.interpretMargins = 1;
        state.options.interpretDirection = 1;
        // Starts from zeros because fillSettingsBlock leaves some bytes untouched and saves them
        // as they stand.
        state.settingsBlock.fill(0);
    }
}

// Overwrites only the fields it knows. The other bytes, such as 26 to 63, keep what readSettings
// put there and go back into the file unchanged.
void fillSettingsBlock(ShellState& state) {
    auto& block = state.settingsBlock;
    static constexpr char kHeader[] = "VELM_INF1.001.00SCRIPTAL";
    std::memcpy(block.data(), kHeader, sizeof kHeader);  // with its zero byte at 24
    block[25] = 0;
    block[kLanguageOffset] = state.french ? 0xFF : 0;
    putWord(block, kMarginsOffset, state.options.interpretMargins);
    putWord(block, kDirectionOffset, state.options.interpretDirection);
    putWord(block, kIsolatedPixelsOffset, state.options.removeIsolatedPixels);
    // A directory too long for its field is saved empty: the next start then falls back to
    // the program's directory instead of a cut, wrong path.
    const std::string directory =
        state.pictureDirectory.size() <= kDirectoryMaxBytes ? state.pictureDirectory : "";
    std::memcpy(block.data() + kDirectoryOffset, directory.data(), directory.size());
    // The copy above brings no terminator. The longest folder, 47 bytes, puts this zero at offset
    // 247, the block's last byte.
    block[kDirectoryOffset + directory.size()] = 0;
    std::memset(block.data() + kZerosFrom, 0, kDirectoryOffset - kZerosFrom);
}

void saveSettings(ShellState& state, Desktop& desktop) {
    showProgressNotice(state, desktop, state.text(kMessages.savingSetupNotice));
    fillSettingsBlock(state);
    const std::string bytes(reinterpret_cast<const char*>(state.settingsBlock.data()),
                            kSettingsSize);
    const bool saved = desktop.files().replace(state.settingsFile, bytes);
    // Stored only once the file is written, so that the preference and the folder field, which
    // readSettings compares, stay in step.
    if (saved) desktop.system().setPreference(kPictureFolderKey, state.pictureDirectory);
    hideProgressNotice(state, desktop);
    if (!saved) showNotice(desktop, state.text(kMessages.setupNotSaved));
}

void languageBox(ShellState& state, Desktop& desktop) {
    const bool before = state.french;
    const Rect desk{state.deskLeft, state.deskTop, state.deskWidth, state.deskHeight};
    DialogSpec box;
    box.box = 0;
    box.title = kMessages.programName;
    box.width = 126;
    box.height = 186;
    box.x = centredBoxX(desk, state.screenWidthPx, box.width);
    box.y = centredBoxY(desk, state.screenHeightPx, box.height);
    // The two buttons share their left edge and height; exactly one starts checked, following the
    // language in force.
    const auto radio = [](int id, const std::string& text, int y, int width, bool on) {
        return makeControl(id, ControlKind::RadioButton, text, 15, y, width, 25,
                           kTabStop | (on ? kChecked : 0u));
    };
    box.controls.push_back(radio(100, toCp1252(kMessages.englishLabel), 15, 95, !before));
    box.controls.push_back(radio(101, toCp1252(kMessages.frenchLabel), 50, 90, before));
    box.controls.push_back(makeControl(102, ControlKind::PushButton, kMessages.okButton, 25, 110,
                                       64, 32, kTabStop | kDefaultButton));

    const DialogResult result = desktop.dialogs().runModal(box);
    // Only the English button is read: whenever it isn't checked, the language becomes French.
    state.french = !result.checked(100);
    desktop.dialogs().setFrench(state.french);
    // The same language again leaves the menus and the guide as they are.
    if (state.french == before) return;
    createMenus(state, desktop);
    // Must follow createMenus, which installs the new bar with every item enabled.
    greyForOpenWindows(state, desktop);
    // The context menus hold their own texts, so each slot's are set again; showPageItems passes
    // over slots without a prepared page.
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) showPageItems(state, desktop, slot);
    showGuideOfLanguage(state, desktop);
}

}  // namespace scriptal
