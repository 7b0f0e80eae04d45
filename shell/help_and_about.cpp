// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/help_and_about.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "picture/picture_loader.h"
#include "platform/box_centring.h"
#include "platform/cp1252.h"
#include "shell/messages.h"

#ifndef SCRIPTAL_VERSION
#define SCRIPTAL_VERSION "1.0.0"
#endif

namespace scriptal {
namespace {

DialogSpec centredBox(const ShellState& state, int box, const std::string& title, int width,
                      int height) {
    const Rect desk{state.deskLeft, state.deskTop, state.deskWidth, state.deskHeight};
    DialogSpec form;  // the box's layout: number, title, size and place on the desk
    form.box = box;
    form.title = title;
    form.width = width;
    form.height = height;
    form.x = centredBoxX(desk, state.screenWidthPx, width);
    form.y = centredBoxY(desk, state.screenHeightPx, height);
    return form;
}

// Shows one splash picture in window 1 at `outer` for `ticks` clock ticks of 55 ms.
void splash(Desktop& desktop, const char* file, const Rect& outer, int ticks) {
    // A missing bitmap is skipped before the window opens, so it costs neither a flash of an empty
    // frame nor the wait.
    if (!desktop.files().exists(file)) return;
    desktop.system().busyCursor(true);
    desktop.windows().open(kFrame, WindowKind::Image, outer, "");
    if (const LoadedPicture picture = readPictureFile(desktop.files(), file, PictureSize::AsStored);
        picture.raster) {
        desktop.drawing().setPicture(kFrame, *picture.raster);
        desktop.drawing().drawPicture(kFrame);
        // Released inside the if because `picture`, which owns the raster, ends with it, while the
        // wait below comes later. The wait and the close stand outside, so the window is taken
        // down again even when the file could not be decoded.
        desktop.drawing().releasePicture(kFrame);
    }
    desktop.system().waitTicks(ticks);
    desktop.windows().close(kFrame);
    desktop.system().busyCursor(false);
}

std::string userGuidePath(const ShellState& state) {
    return state.programDirectory + kPathSeparator +
           (state.french ? "scriptaf.html" : "scriptae.html");
}

}  // namespace

// Negative counts are shown as 0. The unit is chosen from the unrounded count, and the division by
// that unit is done in whole numbers.
std::string byteSize(int64_t bytes, bool french) {
    // Decimal units: 1 MB = 1,000,000 bytes; GB from 1,000 MB, with one decimal.
    const bool gigabytes = bytes >= 1'000'000'000;
    // Holds tenths of a GB in the GB case but whole MB otherwise; half a unit is added first so
    // that the division rounds. 12,345,000,000 bytes give 12,395,000,000 / 100,000,000 = 123,
    // shown as 12.3 GB; 812,400,000 bytes give 812 MB.
    const int64_t tenths = (std::max<int64_t>(bytes, 0) + (gigabytes ? 50'000'000 : 500'000)) /
                           (gigabytes ? 100'000'000 : 1'000'000);
    std::string whole = std::to_string(gigabytes ? tenths / 10 : tenths);
    // Thousands apart: a comma in English, a no-break space (0xA0) in French.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<size_t>(at), french ? "\xA0" : ",");
    // The decimal is added after the grouping, so the separators count from the end of the whole
    // part: 12345 tenths become "1234", then "1,234", then "1,234.5".
    if (gigabytes) whole += (french ? "," : ".") + std::to_string(tenths % 10);
    return whole + (french ? "\xA0" : " ") +
           (gigabytes ? (french ? "Go" : "GB") : (french ? "Mo" : "MB"));
}

void openUserGuide(ShellState& state, Desktop& desktop) {
    const std::string path = userGuidePath(state);
    if (!desktop.files().exists(path)) {
        showNotice(desktop, state.text(kMessages.userGuideMissing) + toCp1252(path));
        return;
    }
    // The desktop's own help window comes first; xdg-open is tried only when show returns false.
    if (desktop.help().show(path, state.french)) return;
    if (desktop.system().startProgram("xdg-open", path) == StartResult::ProgramMissing)
        showNotice(desktop, state.text(kMessages.viewerMissing));
}

void showGuideOfLanguage(ShellState& state, Desktop& desktop) {
    if (!desktop.help().isOpen()) return;
    // Without the guide of the new language, the open one stays: a language switch says nothing
    // of the help.
    if (const std::string path = userGuidePath(state); desktop.files().exists(path))
        desktop.help().show(path, state.french);
}

void memoryInformationBox(ShellState& state, Desktop& desktop) {
    desktop.dialogs().setThreeDimensional(false);
    System& sys = desktop.system();
    const int64_t disk = sys.freeDiskSpace();
    // Wide enough for the French title beside the window manager's buttons.
    constexpr int kWidth = 340;
    DialogSpec box =
        centredBox(state, 0, state.text(kMessages.memoryInformationTitle), kWidth, 126);
    // Adds one label with its amount as a single text control; `id` must differ from the others in
    // the box, and 103 is the button's.
    const auto line = [&](int id, int y, const Bilingual& label, int64_t bytes) {
        box.controls.push_back(makeControl(id, ControlKind::StaticText,
                                           state.text(label) + byteSize(bytes, state.french), 5, y,
                                           kWidth - 14, 20));
    };
    line(100, 0, kMessages.freeDiskSpaceLabel, disk);
    line(101, 30, kMessages.freeMemoryLabel, sys.largestFreeBlock());
    line(102, 45, kMessages.occupiedMemoryLabel, sys.residentMemory());
    // Centred with a shift of 4 px to the left: (340 - 75) / 2 - 4 = 128.
    box.controls.push_back(makeControl(103, ControlKind::PushButton, kMessages.okButton,
                                       (kWidth - 75) / 2 - 4, 70, 75, 25,
                                       kTabStop | kDefaultButton));
    desktop.dialogs().runModal(box);
    desktop.dialogs().setThreeDimensional(true);
}

void aboutBox(ShellState& state, Desktop& desktop) {
    desktop.dialogs().setThreeDimensional(false);
    DialogSpec box = centredBox(state, 1, "Scriptal " SCRIPTAL_VERSION, 414, 210);
    box.controls.push_back(makeControl(1, ControlKind::Icon, "", 185, 10, 32, 32));
    const std::string lines[] = {
        "Scriptal " SCRIPTAL_VERSION,
        state.text(kMessages.aboutPurpose),
        state.text(kMessages.aboutLicence),
        state.text(kMessages.aboutGuides) + toCp1252(state.programDirectory),
    };
    int y = 50;
    for (const std::string& text : lines) {
        // The control number follows from the height: y = 50, 70, 90, 110 give 110 to 113, clear
        // of the icon's 1 and the button's 103. A fifth line would reach y = 150, where the button
        // begins.
        box.controls.push_back(makeControl(110 + (y - 50) / 20, ControlKind::StaticText, text, 10,
                                           y, 390, 20, kCentred));
        y += 20;
    }
    box.controls.push_back(makeControl(103, ControlKind::PushButton, kMessages.okButton, 170, 150,
                                       70, 20, kTabStop | kDefaultButton));
    desktop.dialogs().runModal(box);
    desktop.dialogs().setThreeDimensional(true);
}

void showSplashPictures(ShellState&, Desktop& desktop) {
    // The pictures follow one another, since splash closes its window before it returns: 18 ticks
    // are about 1 second, 54 about 3.
    splash(desktop, "VELM.BMP", Rect{140, 90, 360, 300}, 18);
    splash(desktop, "SCRIPTAL.BMP", Rect{115, 90, 410, 300}, 54);
}

}  // namespace scriptal
