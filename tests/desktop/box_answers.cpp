// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desktop/box_answers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace scriptal::testing {
namespace {

// Plays a queue of prepared answers against the modal windows and menus that come up while a test
// runs. The application-wide event filter sees a box's Show and queues a call, which takes the
// front answer, runs it on the box and arms a timer if the box is still visible. An unexpected box
// and one left open are both closed after the failure is recorded, so that a blocked exec() can
// return. Menus are tested for by type, because a popup need not be modal.
bool isBox(const QWidget* w) {
    return w->isWindow() && (w->isModal() || qobject_cast<const QMenu*>(w) != nullptr);
}

}  // namespace

// The filter sits on qApp, so a QApplication must exist first. Two of these objects alive together
// would each see the same Show.
BoxAnswers::BoxAnswers(std::chrono::milliseconds stillOpenBound) : stillOpenBound_(stillOpenBound) {
    qApp->installEventFilter(this);
}

BoxAnswers::~BoxAnswers() {
    qApp->removeEventFilter(this);
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " answer(s) left unused: their boxes never came up";
}

void BoxAnswers::then(Answer answer) {
    answers_.push_back(std::move(answer));
}

// The event is passed on, never swallowed. Each Show of a box queues one call, so a box hidden and
// shown again takes a second answer. The QPointer covers a box deleted before the call runs.
bool BoxAnswers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Answered from the box's own event loop, once it runs.
        if (isBox(w))
            QMetaObject::invokeMethod(
                this, [this, box = QPointer<QWidget>(w)] { answer(box); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void BoxAnswers::answer(QPointer<QWidget> box) {
    if (!box || !box->isVisible()) return;
    if (answers_.empty()) {
        ADD_FAILURE() << "a box came up that the test did not expect: " << describeBox(box);
        closeBox(box);
        return;
    }
    // Taken off the queue before it runs: the answer may open another box, whose nested event loop
    // comes back here and must find the next answer in front.
    const Answer next = std::move(answers_.front());
    answers_.pop_front();
    next(box);
    if (!box || !box->isVisible()) return;
    // With `this` as context, the timer dies with the object.
    QTimer::singleShot(stillOpenBound_, this, [box] {
        if (!box || !box->isVisible()) return;
        ADD_FAILURE() << "a box stayed open after its answer: " << describeBox(box);
        closeBox(box);
    });
}

std::string describeBox(const QWidget* box) {
    QStringList texts{QString::fromLatin1(box->metaObject()->className())};
    if (!box->windowTitle().isEmpty()) texts << box->windowTitle();
    if (const auto* message = qobject_cast<const QMessageBox*>(box))
        texts << message->text();
    else
        for (const QLabel* label : box->findChildren<QLabel*>()) texts << label->text();
    if (const auto* menu = qobject_cast<const QMenu*>(box))
        for (const QAction* a : menu->actions()) texts << a->text();
    return "\"" + texts.join(QStringLiteral("\" \"")).toStdString() + "\"";
}

void closeBox(QWidget* box) {
    if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->reject();
    else
        box->close();
}

// A failed ASSERT leaves only the lambda, so the dialog stays open until the timer in answer()
// closes it.
BoxAnswers::Answer chooseFile(const std::string& path) {
    return [path](QWidget* w) {
        auto* files = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(files, nullptr) << describeBox(w);
        // Typed: selectFile() leaves a name field that has the focus as it is, and a file
        // selected in the list would win over the name typed.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        const QFileInfo file(QString::fromStdString(path));
        files->setDirectory(file.absolutePath());
        for (QAbstractItemView* view : files->findChildren<QAbstractItemView*>())
            if (view->selectionModel()) view->selectionModel()->clearSelection();
        name->setText(file.fileName());
        ASSERT_EQ(files->selectedFiles(), QStringList(file.absoluteFilePath()));
        // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the file dialog's own version.
        static_cast<QDialog*>(files)->accept();  // as its Open or Save button
    };
}

// The focus may be in another window; the key then goes to the box itself.
BoxAnswers::Answer pressKey(Qt::Key key) {
    return [key](QWidget* box) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, key);
    };
}

BoxAnswers::Answer clickButton(QMessageBox::StandardButton button, QString* text) {
    return [button, text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << describeBox(w);
        if (text) *text = box->text();
        ASSERT_NE(box->button(button), nullptr) << describeBox(w);
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

// Several rounds, since handling one event may post another.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

}  // namespace scriptal::testing
