// Scriptal, the desktop program: the shell on the Qt desktop.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <memory>

#include "platform/app_paths.h"
#include "platform/qt/qt_desktop.h"
#include "shell/analysis_command.h"
#include "shell/shell_state.h"
#include "shell/startup_and_events.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The same name as the batch tool's, so both find the same heights file.
    QApplication::setApplicationName(QStringLiteral("scriptal"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/scriptal.png")));
    // The program ends only through its quit procedure.
    QApplication::setQuitOnLastWindowClosed(false);

    scriptal::QtDesktop desktop;
    scriptal::ShellState state;
    state.settingsFile = scriptal::settingsFilePath();
    QDir().mkpath(QFileInfo(QString::fromStdString(state.settingsFile)).absolutePath());
    // The analysis command and its outputs; the state of the last run lives as long as the shell.
    auto command = std::make_unique<scriptal::AnalysisCommand>();
    command->heightsPath = scriptal::heightsFilePath();
    scriptal::installAnalysisCommand(state, *command);

    scriptal::startShell(state, desktop);
    desktop.setEventHandler([&state, &desktop](const scriptal::Event& event) {
        scriptal::handleEvent(state, desktop, event);
        if (state.quitting) QCoreApplication::exit(state.exitCode);
    });
    return QApplication::exec();
}
