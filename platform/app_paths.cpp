// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app_paths.h"

#include <QDir>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace scriptal {
namespace {

namespace fs = std::filesystem;

// Builds the paths of the user's files from Qt's standard locations and finds the program's data
// directory by probing the disk. Nothing here creates a directory or file.
std::string inLocation(QStandardPaths::StandardLocation where, const char* name) {
    const QString dir = QStandardPaths::writableLocation(where);
    return QDir(dir).filePath(QString::fromLatin1(name)).toStdString();
}

}  // namespace

std::string heightsFilePath() {
    return inLocation(QStandardPaths::AppDataLocation, "SCRIPTAL.HAU");
}

std::string settingsFilePath() {
    return inLocation(QStandardPaths::AppConfigLocation, "SCRIPTAL.INF");
}

std::string programDataDirectory(const std::string& executablePath) {
    const fs::path beside = fs::path(executablePath).parent_path();
    if (beside.empty()) return std::string();
    // With an error code the probes do not throw; a path that cannot be examined counts as absent.
    std::error_code ec;
    for (const char* name : {"scriptaf.html", "scriptae.html", "SAMPLE.BMP"})
        if (fs::is_regular_file(beside / name, ec)) return beside.string();
    // The data directory relative to the installed executable's, set by the build.
    const fs::path installed = (beside / SCRIPTAL_DATA_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
    return beside.string();
}

}  // namespace scriptal
