// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes, dialog boxes, the progress notice, the file dialog.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

#include "desktop/box_dialog.h"
#include "desktop/qt_desktop.h"
#include "platform/box_centring.h"
#include "platform/cp1252.h"

namespace scriptal {
namespace {

QString qtext(const std::string& cp1252) {
    return QString::fromStdString(fromCp1252(cp1252));
}

// The filter that shows the file named in the dialog; with no name, the one holding the most
// patterns (every picture), so that no readable file is hidden.
qsizetype chosenFilter(const FileDialogSpec& request) {
    const QString name = QFileInfo(QString::fromStdString(request.fileName)).fileName();
    qsizetype widest = 0;
    qsizetype widestCount = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(request.filters.size()); ++i) {
        const QStringList patterns = qtext(request.filters[i].pattern).split(QLatin1Char(' '));
        if (!name.isEmpty()) {
            for (const QString& pattern : patterns) {
                const QRegularExpression match(
                    QRegularExpression::wildcardToRegularExpression(pattern),
                    QRegularExpression::CaseInsensitiveOption);
                if (match.match(name).hasMatch()) return i;
            }
        }
        if (patterns.size() > widestCount) {
            widestCount = patterns.size();
            widest = i;
        }
    }
    return widest;
}

}  // namespace

MessageAnswer QtDesktop::messageBox(const std::string& text, MessageKind kind) {
    return messageBox(text, "", kind);
}

MessageAnswer QtDesktop::messageBox(const std::string& text, const std::string& detail,
                                    MessageKind kind) {
    const bool asks = kind == MessageKind::Confirmation || kind == MessageKind::Question;
    QMessageBox::Icon icon = QMessageBox::Critical;
    if (kind == MessageKind::Question) icon = QMessageBox::Question;
    if (kind == MessageKind::Information) icon = QMessageBox::Information;
    QMessageBox box(icon, QStringLiteral("Scriptal"), qtext(text),
                    asks ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, frame_.get());
    // Shown at once under the message, not behind a button as a detailed text would be.
    if (!detail.empty()) box.setInformativeText(qtext(detail));
    box.setDefaultButton(asks ? QMessageBox::No : QMessageBox::Ok);
    if (french_ && asks) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
    }
    box.setEscapeButton(asks ? QMessageBox::No : QMessageBox::Ok);
    ModalWait wait(*this);
    const int answer = box.exec();
    if (!asks) return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

BoxDialog* QtDesktop::buildBox(const DialogSpec& box) {
    // Opening a box closes the open box of the same number.
    const int slot = box.box == 1 ? 1 : 0;
    closeBox(slot);
    auto* dialog = new BoxDialog(box, frame_.get());
    boxes_[slot] = dialog;
    return dialog;
}

DialogResult QtDesktop::runModal(const DialogSpec& box) {
    BoxDialog* dialog = buildBox(box);
    dialog->setModal(true);
    {
        ModalWait wait(*this);
        dialog->exec();
    }
    const DialogResult result = dialog->result();
    closeBox(box.box == 1 ? 1 : 0);
    return result;
}

void QtDesktop::showModeless(const DialogSpec& box) {
    BoxDialog* dialog = buildBox(box);
    dialog->setModal(false);
    dialog->show();
    // Paint it now: the caller works on without returning to the event loop.
    ++quiet_;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --quiet_;
}

void QtDesktop::closeBox(int box) {
    const int slot = box == 1 ? 1 : 0;
    if (BoxDialog* dialog = boxes_[slot].data()) {
        boxes_[slot] = nullptr;
        dialog->hide();
        dialog->deleteLater();
    }
}

void QtDesktop::progressOn(const std::string& text) {
    busyCursor(true);
    const Rect desk = deskRect();
    DialogSpec box;
    box.title = "Scriptal";
    box.width = 391;
    box.height = 85;
    box.x = centredBoxX(desk, screenWidth(), box.width);
    box.y = desk.y + desk.height - 100;
    DialogControl field;
    field.id = 100;
    field.kind = ControlKind::StaticText;
    field.text = " " + text;
    field.x = 20;
    field.y = 20;
    field.width = 330;
    field.height = 20;
    field.flags = kCentred;
    box.controls.push_back(field);
    showModeless(box);
}

void QtDesktop::progressOff() {
    closeBox(0);
    busyCursor(false);
}

void QtDesktop::setThreeDimensional(bool) {
    // Qt's dialogs have one look only.
}

std::string QtDesktop::choose(const FileDialogSpec& request) {
    QFileDialog dialog(frame_.get(), qtext(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The program tests the name and the file's existence itself.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(QString::fromStdString(request.directory));
    QStringList filters;
    for (const FileFilter& f : request.filters)
        filters << qtext(f.description) + QStringLiteral(" (") + qtext(f.pattern) +
                       QStringLiteral(")");
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters[chosenFilter(request)]);
    dialog.setDefaultSuffix(qtext(request.defaultExtension));
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    // The detail view's size, type and date columns as wide as what they show, in either
    // language; the name takes the rest.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    ModalWait wait(*this);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace scriptal
