// SPDX-License-Identifier: GPL-3.0-or-later
// Scriptal, the desktop program: the shell on the Qt desktop.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "desktop/qt_desktop.h"
#include "platform/app_paths.h"
#include "platform/message_catalogue.h"
#include "shell/analysis_command.h"
#include "shell/shell_state.h"
#include "shell/startup_and_events.h"

namespace {

// The language of the console: French when the locale says so.
bool frenchConsole() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::strncmp(value, "fr", 2) == 0;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before the windowing system is reached, so that they work without a display.
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("scriptal %s\n", SCRIPTAL_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            const scriptal::Bilingual& help = scriptal::kMessages.commandLineHelp;
            std::fputs(frenchConsole() ? help.fr : help.en, stdout);
            return 0;
        }
        files.emplace_back(argv[i]);
    }

    QApplication app(argc, argv);
    // The same name as the batch tool's, so both find the same heights file.
    QApplication::setApplicationName(QStringLiteral("scriptal"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/scriptal.png")));
    // The program ends only through its quit procedure.
    QApplication::setQuitOnLastWindowClosed(false);

    scriptal::QtDesktop desktop;
    scriptal::ShellState state;
    state.settingsFile = scriptal::settingsFilePath();
    const QString settingsFolder =
        QFileInfo(QString::fromStdString(state.settingsFile)).absolutePath();
    QDir().mkpath(settingsFolder);
    desktop.setPreferencesFile((settingsFolder + QStringLiteral("/scriptal.conf")).toStdString());
    // The analysis command and its outputs; the state of the last run lives as long as the shell.
    auto command = std::make_unique<scriptal::AnalysisCommand>();
    command->heightsPath = scriptal::heightsFilePath();
    scriptal::installAnalysisCommand(state, *command);

    scriptal::startShell(state, desktop);
    desktop.setEventHandler([&state, &desktop](const scriptal::Event& event) {
        scriptal::handleEvent(state, desktop, event);
        if (state.quitting) QCoreApplication::exit(state.exitCode);
    });
    // The pictures named on the command line, loaded as if dropped on the frame.
    if (!files.empty()) {
        scriptal::Event given(scriptal::EventKind::FilesGiven, 1);
        for (const std::string& file : files)
            given.files.push_back(
                QFileInfo(QString::fromLocal8Bit(file.c_str())).absoluteFilePath().toStdString());
        desktop.post(given);
    }
    return QApplication::exec();
}
