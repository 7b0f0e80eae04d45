#include "shell/help_and_about.h"

#include <optional>
#include <string>

#include "platform/box_centring.h"
#include "platform/cp1252.h"
#include "shell/image_loading.h"
#include "shell/messages.h"

#ifndef SCRIPTAL_VERSION
#define SCRIPTAL_VERSION "1.0.0"
#endif

namespace scriptal {
namespace {

DialogSpec centredBox(const ShellState& state, int box, const std::string& title, int width,
                      int height) {
    const Rect desk{state.deskLeft, state.deskTop, state.deskWidth, state.deskHeight};
    DialogSpec d;
    d.box = box;
    d.title = title;
    d.width = width;
    d.height = height;
    d.x = centredBoxX(desk, state.screenWidthPx, width);
    d.y = centredBoxY(desk, state.screenHeightPx, height);
    return d;
}

// Shows one splash picture in window 1 at `outer` for `ticks` clock ticks of 55 ms.
void splash(Desktop& desktop, const char* file, const Rect& outer, int ticks) {
    if (!desktop.files().exists(file)) return;
    desktop.system().busyCursor(true);
    desktop.windows().open(kFrame, WindowKind::Image, outer, "");
    if (const std::optional<Raster> picture = readPicture(desktop.files(), file, false)) {
        desktop.drawing().setPicture(kFrame, *picture);
        desktop.drawing().drawPicture(kFrame);
        desktop.drawing().releasePicture(kFrame);
    }
    desktop.system().waitTicks(ticks);
    desktop.windows().close(kFrame);
    desktop.system().busyCursor(false);
}

}  // namespace

void openUserGuide(ShellState& state, Desktop& desktop) {
    const std::string path = state.programDirectory + kPathSeparator +
                             (state.french ? "scriptaf.html" : "scriptae.html");
    if (!desktop.files().exists(path)) {
        showNotice(desktop,
                   state.french ? "SCRIPTAF.HTML introuvable." : "SCRIPTAE.HTML matchless.");
        return;
    }
    if (desktop.system().startProgram("xdg-open", path) == StartResult::ProgramMissing)
        showNotice(desktop, state.french ? "XDG-OPEN introuvable." : "XDG-OPEN matchless.");
}

void memoryInformationBox(ShellState& state, Desktop& desktop) {
    desktop.dialogs().setThreeDimensional(false);
    System& sys = desktop.system();
    const int64_t disk = sys.freeDiskSpace();
    const bool fr = state.french;
    DialogSpec box = centredBox(
        state, 0,
        toCp1252(fr ? "Scriptal - Informations mémoire" : "SCRIPTAL - Memory informations"), 279,
        126);
    const auto line = [&](int id, int y, const char* frText, const char* enText, int64_t n) {
        box.controls.push_back(makeControl(id, ControlKind::StaticText,
                                           toCp1252(fr ? frText : enText) + std::to_string(n), 5, y,
                                           265, 20));
    };
    line(100, 0, "Espace libre sur disque : ", "Free space on disk : ", disk);
    line(101, 30, "Mémoire vive disponible : ", "Free R.A.M. : ", sys.largestFreeBlock());
    line(102, 45, "Mémoire vive occupée : ", "Occupied R.A.M. : ",
         state.startupFreeMemoryBytes - sys.largestFreeBlock());
    box.controls.push_back(makeControl(103, ControlKind::PushButton, "OK", 100, 70, 75, 25,
                                       kTabStop | kDefaultButton));
    desktop.dialogs().runModal(box);
    desktop.dialogs().setThreeDimensional(true);
}

void aboutBox(ShellState& state, Desktop& desktop) {
    desktop.dialogs().setThreeDimensional(false);
    DialogSpec box = centredBox(state, 1, "Scriptal " SCRIPTAL_VERSION, 414, 150);
    box.controls.push_back(makeControl(1, ControlKind::Icon, "", 185, 20, 32, 32));
    box.controls.push_back(makeControl(103, ControlKind::PushButton, "OK", 170, 100, 70, 20,
                                       kTabStop | kDefaultButton));
    desktop.dialogs().runModal(box);
    desktop.dialogs().setThreeDimensional(true);
}

void showSplashPictures(ShellState&, Desktop& desktop) {
    splash(desktop, "VELM.BMP", Rect{140, 90, 360, 300}, 18);
    splash(desktop, "SCRIPTAL.BMP", Rect{115, 90, 410, 300}, 54);
}

}  // namespace scriptal
