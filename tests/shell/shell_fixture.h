// SPDX-License-Identifier: GPL-3.0-or-later
// A started shell on the headless desktop, with its files in a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless_desktop.h"
#include "shell/shell_state.h"
#include "shell/startup_and_events.h"
#include "tests/support/bmp_writer.h"

namespace scriptal::testing {

// Gives shell tests a headless desktop, a shell state and a private directory tree, removed after
// each test. SetUp fills in the paths but does not start the shell, so a test can still plant
// settings before it calls start. Events then go through handleEvent, with command as the short
// form for menu choices on the frame, window 1. What the shell did is read back from the records
// in d and the fields of s.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart; a directory left by an
        // earlier process with the same id is removed below.
        dir = std::filesystem::temp_directory_path() /
              ("scriptal-shell-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "prog");
        std::filesystem::create_directories(dir / "pages");
        d.ownPath = (dir / "prog" / "scriptal").string();
        s.settingsFile = (dir / "SCRIPTAL.INF").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void start() { startShell(s, d); }
    void event(EventKind kind, int window, int command = 0) {
        Event e;
        e.kind = kind;
        e.window = window;
        e.command = command;
        handleEvent(s, d, e);
    }
    void command(int c) { event(EventKind::MenuCommand, 1, c); }

    std::string programDir() const { return (dir / "prog").string(); }
    std::string pagesDir() const { return (dir / "pages").string(); }

    // Writes a `width` x `height` 1-bit BMP with an ink bar at its top-left corner.
    std::string picture(const std::string& name, int width = 100, int height = 80) {
        Raster r = Raster::blank(width, height);
        for (int x = 0; x < width / 2; ++x) r.setInk(x, 0, true);
        return writeFile(name, encodeBmp1(r));
    }
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / "pages" / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Chooses `path` in the picture dialog of a Load command.
    void load(const std::string& path) {
        // The path must be queued first, since the dialog takes its answer while the command is
        // being handled.
        d.fileChoices.push_back(path);
        command(kLoadCommand);
    }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : d.messages) texts.push_back(m.text);
        return texts;
    }
    int countLog(const std::string& entry) const {
        int n = 0;
        // Counts entries equal to the whole text, not those that merely contain it.
        for (const auto& l : d.log) n += l == entry;
        return n;
    }

    std::filesystem::path dir;
    HeadlessDesktop d;
    ShellState s;
};

}  // namespace scriptal::testing
