#include "shell/settings_and_language.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/box_centring.h"
#include "platform/cp1252.h"
#include "shell/menus.h"
#include "shell/messages.h"

namespace scriptal {
namespace {

constexpr int kLanguage = 64;
constexpr int kMargins = 66;
constexpr int kDirection = 68;
constexpr int kIsolated = 70;
constexpr int kZerosFrom = 72;
constexpr int kDirectory = 200;
constexpr size_t kDirectoryMax = kSettingsSize - kDirectory - 1;  // 47 bytes and a zero

int16_t wordAt(const std::array<uint8_t, kSettingsSize>& b, int at) {
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

void putWord(std::array<uint8_t, kSettingsSize>& b, int at, int value) {
    const auto v = static_cast<uint16_t>(value);
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

void readSettings(ShellState& state, Desktop& desktop) {
    Files& files = desktop.files();
    std::optional<std::string> bytes;
    if (files.exists(state.settingsFile))
        bytes = files.readStart(state.settingsFile, kSettingsSize);
    if (bytes && bytes->size() >= static_cast<size_t>(kSettingsSize)) {
        std::memcpy(state.settingsBlock.data(), bytes->data(), kSettingsSize);
        const auto& b = state.settingsBlock;
        state.french = b[kLanguage] != 0;
        state.options.interpretMargins = wordAt(b, kMargins);
        state.options.interpretDirection = wordAt(b, kDirection);
        state.options.removeIsolatedPixels = wordAt(b, kIsolated);
        const auto dir = b.begin() + kDirectory;
        state.pictureDirectory.assign(dir, std::find(dir, b.end(), uint8_t{0}));
        if (!files.entryExists(state.pictureDirectory))
            state.pictureDirectory = state.programDirectory;
    } else {
        state.french = false;
        state.options.removeIsolatedPixels = 0;
        state.options.interpretMargins = 1;
        state.options.interpretDirection = 1;
        state.settingsBlock.fill(0);
    }
    state.reportFileDirectory = state.pictureDirectory;
}

void fillSettingsBlock(ShellState& state) {
    auto& b = state.settingsBlock;
    static constexpr char kHeader[] = "VELM_INF1.001.00SCRIPTAL";
    std::memcpy(b.data(), kHeader, sizeof kHeader);  // with its zero byte at 24
    b[25] = 0;
    b[kLanguage] = state.french ? 0xFF : 0;
    putWord(b, kMargins, state.options.interpretMargins);
    putWord(b, kDirection, state.options.interpretDirection);
    putWord(b, kIsolated, state.options.removeIsolatedPixels);
    // A directory too long for its field is saved empty: the next start then falls back to
    // the program's directory instead of a cut, wrong path.
    const std::string dir =
        state.pictureDirectory.size() <= kDirectoryMax ? state.pictureDirectory : "";
    std::memcpy(b.data() + kDirectory, dir.data(), dir.size());
    b[kDirectory + dir.size()] = 0;
    std::memset(b.data() + kZerosFrom, 0, kDirectory - kZerosFrom);
}

void saveSettings(ShellState& state, Desktop& desktop) {
    showProgressNotice(state, desktop, state.text(state.messages.savingSetupNotice));
    fillSettingsBlock(state);
    const std::string bytes(reinterpret_cast<const char*>(state.settingsBlock.data()),
                            kSettingsSize);
    const bool saved = desktop.files().replace(state.settingsFile, bytes);
    hideProgressNotice(state, desktop);
    if (!saved) {
        showNotice(desktop, state.french ? toCp1252("Impossible d'enregistrer la configuration.")
                                         : std::string("The setup could not be saved."));
    }
}

void languageBox(ShellState& state, Desktop& desktop) {
    const bool before = state.french;
    const Rect desk{state.deskLeft, state.deskTop, state.deskWidth, state.deskHeight};
    DialogSpec box;
    box.box = 0;
    box.title = "Scriptal";
    box.width = 126;
    box.height = 186;
    box.x = centredBoxX(desk, state.screenWidthPx, box.width);
    box.y = centredBoxY(desk, state.screenHeightPx, box.height);
    const auto radio = [](int id, const std::string& text, int y, int width, bool on) {
        return makeControl(id, ControlKind::RadioButton, text, 15, y, width, 25,
                           kTabStop | (on ? kChecked : 0u));
    };
    box.controls.push_back(radio(100, "English", 15, 95, !before));
    box.controls.push_back(radio(101, toCp1252("Français"), 50, 90, before));
    box.controls.push_back(makeControl(102, ControlKind::PushButton, "OK", 25, 110, 64, 32,
                                       kTabStop | kDefaultButton));

    const DialogResult result = desktop.dialogs().runModal(box);
    state.french = !result.checked(100);
    desktop.dialogs().setFrench(state.french);
    if (state.french == before) return;
    createMenus(state, desktop);
    greyForOpenWindows(state, desktop);
}

}  // namespace scriptal
