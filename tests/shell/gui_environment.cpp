// SPDX-License-Identifier: GPL-3.0-or-later
// The screen output draws the report's chart, and the designed reports their pages, with Qt's
// fonts: every test of the shell runs with an offscreen QGuiApplication.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace scriptal::testing {
namespace {

class GuiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (QGuiApplication::instance()) return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    // Before the end of the program, while Qt's own statics still live.
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[12] = "tests_shell";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kGui =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
}  // namespace scriptal::testing
