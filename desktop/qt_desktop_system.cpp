// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and drawing, the clipboard and the system services.
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <QTranslator>

#include "desktop/qt_desktop.h"
#include "desktop/qt_windows.h"
#include "platform/cp1252.h"

namespace scriptal {

// ---- Pictures and drawing ----

PictureView* QtDesktop::targetView() const {
    return pictureView(target_);
}

void QtDesktop::keepShown() {
    // The run draws without returning to Qt's event loop: the window is brought up to date
    // before a drawing when the last update is 40 ms old, so the user watches the run. Input
    // waits for the stop check or the end of the command.
    if (shown_.isValid() && shown_.elapsed() < 40) return;
    ModalWait wait(*this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    shown_.start();
}

void QtDesktop::point(int x, int y) {
    keepShown();
    if (PictureView* view = targetView())
        view->drawPoint(x, y, QColor(colour_.r, colour_.g, colour_.b));
}

void QtDesktop::line(int x1, int y1, int x2, int y2) {
    keepShown();
    if (PictureView* view = targetView())
        view->drawLine(x1, y1, x2, y2, QColor(colour_.r, colour_.g, colour_.b));
}

void QtDesktop::rectangle(int x1, int y1, int x2, int y2) {
    keepShown();
    if (PictureView* view = targetView())
        view->drawRectangle(x1, y1, x2, y2, QColor(colour_.r, colour_.g, colour_.b));
}

void QtDesktop::writeBits(int number, const Raster& raster) {
    // The window shows the new bits at its next repaint.
    setPicture(number, raster);
}

void QtDesktop::setPicture(int number, const Raster& raster) {
    pictures_[number] = std::make_unique<QImage>(rasterImage(raster));
}

void QtDesktop::releasePicture(int number) {
    pictures_.erase(number);
    sources_.erase(number);
}

void QtDesktop::showSourcePicture(int number, const GreyPicture* picture, const PixelBox& sheet) {
    auto raster = pictures_.find(number);
    if (!picture || raster == pictures_.end() || picture->width <= 0 || picture->height <= 0 ||
        picture->luminance.size() <
            static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height)) {
        sources_.erase(number);
        return;
    }
    const QImage grey(picture->luminance.data(), picture->width, picture->height, picture->width,
                      QImage::Format_Grayscale8);
    const QRect part = QRect(sheet.x, sheet.y, sheet.width, sheet.height).intersected(grey.rect());
    // Scaled as the preparation scaled it, so that the raster's coordinates hold on it.
    sources_[number] =
        grey.copy(part.isEmpty() ? grey.rect() : part)
            .scaled(raster->second->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void QtDesktop::drawPicture(int number) {
    PictureView* view = pictureView(number);
    auto it = pictures_.find(number);
    if (!view || it == pictures_.end()) return;
    const auto source = sources_.find(number);
    view->showPicture(source != sources_.end() ? source->second : *it->second,
                      programRepaint_ == number);
}

// ---- Clipboard ----

void QtDesktop::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(fromCp1252(text)));
}

// ---- System ----

int64_t QtDesktop::largestFreeBlock() const {
    // The memory available to the process: MemAvailable of /proc/meminfo.
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : meminfo.readAll().split('\n')) {
            if (!line.startsWith("MemAvailable:")) continue;
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2) return parts[1].toLongLong() * 1024;
        }
    }
    return static_cast<int64_t>(::sysconf(_SC_AVPHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
}

int64_t QtDesktop::residentMemory() const {
    // The second field of /proc/self/statm: resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

int64_t QtDesktop::freeDiskSpace() const {
    return QStorageInfo(QDir::currentPath()).bytesAvailable();
}

bool QtDesktop::mouseButtonDown() {
    // Callers poll before every pixel: Qt's events are taken at most every 20 ms, and a click
    // (or Escape) made meanwhile counts once, even when the button is up again.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll_ >= std::chrono::milliseconds(20)) {
        lastPoll_ = now;
        ModalWait wait(*this);
        pollingMouse_ = true;
        QCoreApplication::processEvents();
        pollingMouse_ = false;
    }
    // Only a press seen counts: Qt's own button state stays down when a release goes to a
    // window closed meanwhile (a box closed by a double click), until the next click.
    const bool down = pressSeen_;
    pressSeen_ = false;
    return down;
}

void QtDesktop::busyCursor(bool on) {
    if (on == busy_) return;
    busy_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtDesktop::waitTicks(int ticks) {
    ModalWait wait(*this);
    QEventLoop loop;
    QTimer::singleShot(ticks * 55, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

StartResult QtDesktop::startProgram(const std::string& program, const std::string& argument) {
    const QString exe = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (exe.isEmpty()) return StartResult::ProgramMissing;
    return QProcess::startDetached(exe, {QString::fromStdString(argument)}) ? StartResult::Started
                                                                            : StartResult::Failed;
}

std::string QtDesktop::programPath() const {
    return QCoreApplication::applicationFilePath().toStdString();
}

std::string QtDesktop::picturesFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
}

std::string QtDesktop::homeFolder() const {
    return QDir::homePath().toStdString();
}

void QtDesktop::setPreferencesFile(const std::string& path) {
    preferences_ = std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat);
}

std::string QtDesktop::preference(const std::string& key) const {
    if (!preferences_) return {};
    return preferences_->value(QString::fromStdString(key)).toString().toStdString();
}

void QtDesktop::setPreference(const std::string& key, const std::string& value) {
    if (!preferences_) return;
    preferences_->setValue(QString::fromStdString(key), QString::fromStdString(value));
    preferences_->sync();
}

void QtDesktop::setFrench(bool french) {
    french_ = french;
    if (french && !qtFrench_) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_fr"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            qtFrench_ = std::move(translator);
        }
    } else if (!french && qtFrench_) {
        QCoreApplication::removeTranslator(qtFrench_.get());
        qtFrench_.reset();
    }
}

}  // namespace scriptal
