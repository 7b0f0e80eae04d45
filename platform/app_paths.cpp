#include "platform/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace scriptal {
namespace {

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

}  // namespace scriptal
