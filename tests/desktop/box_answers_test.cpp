// SPDX-License-Identifier: GPL-3.0-or-later
// The answers to the boxes: a box no answer expects, or that its answer leaves open, fails
// the test instead of waiting for ever.
#include "tests/desktop/box_answers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <filesystem>
#include <fstream>

namespace scriptal::testing {
namespace {

// Opens real message boxes and file dialogs, each blocked in exec(), and checks that the queued
// answers release them. The answers must be queued before exec() is called, since nothing after it
// runs until the box closes. The failing cases run inside EXPECT_NONFATAL_FAILURE, which catches
// the one failure expected and compares part of its text.
int askQuestion(const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Scriptal"), text,
                    QMessageBox::Yes | QMessageBox::No);
    return box.exec();
}

TEST(BoxAnswers, AnswersTheBoxesInTurn) {
    BoxAnswers boxes;
    QString first, second;
    boxes.then(clickButton(QMessageBox::Yes, &first));
    boxes.then(clickButton(QMessageBox::No, &second));
    EXPECT_EQ(askQuestion(QStringLiteral("One?")), QMessageBox::Yes);
    EXPECT_EQ(askQuestion(QStringLiteral("Two?")), QMessageBox::No);
    EXPECT_EQ(first, QStringLiteral("One?"));
    EXPECT_EQ(second, QStringLiteral("Two?"));
    EXPECT_TRUE(boxes.done());
}

TEST(BoxAnswers, ABoxNoAnswerExpectsFailsNamedAndIsClosed) {
    EXPECT_NONFATAL_FAILURE(
        {
            BoxAnswers boxes;
            askQuestion(QStringLiteral("Unasked?"));  // returns: the box was closed
        },
        "did not expect: \"QMessageBox\" \"Scriptal\" \"Unasked?\"");
}

// The empty answer leaves the box visible, and a bound of 0 ms lets the timer fire at the next
// turn of the box's event loop instead of after 20 seconds.
TEST(BoxAnswers, ABoxItsAnswerLeavesOpenFailsNamedAndIsClosed) {
    EXPECT_NONFATAL_FAILURE(
        {
            BoxAnswers boxes(std::chrono::milliseconds(0));
            boxes.then([](QWidget*) {});
            askQuestion(QStringLiteral("Ignored?"));
        },
        "stayed open after its answer: \"QMessageBox\" \"Scriptal\" \"Ignored?\"");
}

// The failure comes from the destructor, so the object must go out of scope inside the macro's
// braces.
TEST(BoxAnswers, AnAnswerLeftUnusedFails) {
    EXPECT_NONFATAL_FAILURE(
        {
            BoxAnswers boxes;
            boxes.then(clickButton(QMessageBox::Ok));
        },
        "1 answer(s) left unused");
}

// A file dialog whose name field has the focus and a file already selected still takes the
// file typed, dialog after dialog.
TEST(BoxAnswers, AFileDialogTakesTheFileTypedWhateverItHadSelected) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("scriptal-boxes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"A.BMP", "B.BMP"}) std::ofstream(dir / name) << "x";
    BoxAnswers boxes;
    // A.BMP is selected beforehand each time: first the typed name differs from the selection,
    // then it is the same.
    for (const char* name : {"B.BMP", "A.BMP"}) {
        SCOPED_TRACE(name);
        QFileDialog dialog;
        // Qt's own dialog is needed: a native one has no `fileNameEdit` child to type into.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(QString::fromStdString(dir.string()));
        dialog.selectFile(QStringLiteral("A.BMP"));
        const std::string path = (dir / name).string();
        // Capturing `path` by reference holds because exec() runs the answer within the same pass
        // of the loop.
        boxes.then([&](QWidget* w) {
            w->activateWindow();
            w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setFocus();
            chooseFile(path)(w);
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.selectedFiles(), QStringList(QString::fromStdString(path)));
    }
    EXPECT_TRUE(boxes.done());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace scriptal::testing
