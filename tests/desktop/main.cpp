// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the Qt desktop's tests on Qt's offscreen platform, each test starting on an empty
// screen: a window or box that a test leaves open fails that test and is closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QWidget>

#include "tests/desktop/box_answers.h"

namespace {

class NothingLeftOpen : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            ADD_FAILURE() << "the test left a window open: " << scriptal::testing::describeBox(w);
            scriptal::testing::closeBox(w);
        }
        scriptal::testing::settle();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own settings and folders go to a test location, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    // Checked before the result is printed, so that a window left open shows as a failure.
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new NothingLeftOpen);
    if (printer) listeners.Append(printer);
    return RUN_ALL_TESTS();
}
