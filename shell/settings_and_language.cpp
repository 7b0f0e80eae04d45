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

void P_INIT_INF(ShellState& state, Desktop& desktop) {
    Files& files = desktop.files();
    std::optional<std::string> bytes;
    if (files.exists(state.settingsFile)) bytes = files.readAll(state.settingsFile);
    if (bytes && bytes->size() >= static_cast<size_t>(kSettingsSize)) {
        std::memcpy(state.settingsBlock.data(), bytes->data(), kSettingsSize);
        const auto& b = state.settingsBlock;
        state.B_FRENCH = b[kLanguage] != 0;
        state.options.W_CHECKMARGE = wordAt(b, kMargins);
        state.options.W_CHECKDIR = wordAt(b, kDirection);
        state.options.W_DEPIXEL = wordAt(b, kIsolated);
        const auto dir = b.begin() + kDirectory;
        state.X_CHEMIN.assign(dir, std::find(dir, b.end(), uint8_t{0}));
        if (!files.entryExists(state.X_CHEMIN)) state.X_CHEMIN = state.X_CHEMIN_PREF;
    } else {
        state.B_FRENCH = false;
        state.options.W_DEPIXEL = 0;
        state.options.W_CHECKMARGE = 1;
        state.options.W_CHECKDIR = 1;
        state.settingsBlock.fill(0);
    }
    state.X_CHEMINA = state.X_CHEMIN;
}

void fillSettingsBlock(ShellState& state) {
    auto& b = state.settingsBlock;
    static constexpr char kHeader[] = "VELM_INF1.001.00SCRIPTAL";
    std::memcpy(b.data(), kHeader, sizeof kHeader);  // with its zero byte at 24
    b[25] = 0;
    b[kLanguage] = state.B_FRENCH ? 0xFF : 0;
    putWord(b, kMargins, state.options.W_CHECKMARGE);
    putWord(b, kDirection, state.options.W_CHECKDIR);
    putWord(b, kIsolated, state.options.W_DEPIXEL);
    // A directory too long for its field is saved empty: the next start then falls back to
    // the program's directory instead of a cut, wrong path.
    const std::string dir = state.X_CHEMIN.size() <= kDirectoryMax ? state.X_CHEMIN : "";
    std::memcpy(b.data() + kDirectory, dir.data(), dir.size());
    b[kDirectory + dir.size()] = 0;
    std::memset(b.data() + kZerosFrom, 0, kDirectory - kZerosFrom);
}

void P_PREF(ShellState& state, Desktop& desktop) {
    P_ON_AVERT(state, desktop, state.text(state.messages.X_AVERT2));
    fillSettingsBlock(state);
    const std::string bytes(reinterpret_cast<const char*>(state.settingsBlock.data()),
                            kSettingsSize);
    const bool saved = desktop.files().replace(state.settingsFile, bytes);
    P_OFF_AVERT(state, desktop);
    if (!saved) {
        showNotice(desktop, state.B_FRENCH ? toCp1252("Impossible d'enregistrer la configuration.")
                                           : std::string("The setup could not be saved."));
    }
}

void P_LANGUE(ShellState& state, Desktop& desktop) {
    const bool before = state.B_FRENCH;
    const Rect desk{state.W_X_DESK, state.W_Y_DESK, state.W_W_DESK, state.W_H_DESK};
    DialogSpec box;
    box.box = 0;
    box.title = "Scriptal";
    box.width = 126;
    box.height = 186;
    box.x = F_XB(desk, state.W_W_SCREEN, box.width);
    box.y = F_YB(desk, state.W_H_SCREEN, box.height);
    const auto radio = [](int id, const std::string& text, int y, int width, bool on) {
        return makeControl(id, ControlKind::RadioButton, text, 15, y, width, 25,
                           kTabStop | (on ? kChecked : 0u));
    };
    box.controls.push_back(radio(100, "English", 15, 95, !before));
    box.controls.push_back(radio(101, toCp1252("Français"), 50, 90, before));
    box.controls.push_back(makeControl(102, ControlKind::PushButton, "OK", 25, 110, 64, 32,
                                       kTabStop | kDefaultButton));

    const DialogResult result = desktop.dialogs().runModal(box);
    state.B_FRENCH = !result.checked(100);
    desktop.dialogs().setFrench(state.B_FRENCH);
    if (state.B_FRENCH == before) return;
    createMenus(state, desktop);
    greyForOpenWindows(state, desktop);
}

}  // namespace scriptal
