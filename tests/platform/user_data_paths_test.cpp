// SPDX-License-Identifier: GPL-3.0-or-later
// The heights file's path without Qt, held to the one Qt's paths give.
#include "platform/user_data_paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/app_paths.h"

namespace scriptal {
namespace {

// Sets or unsets a variable for the test's length.
class EnvironmentValue {
  public:
    // A null value unsets the variable, while "" sets it to an empty string; the cases below use
    // both.
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        // Copied before the change, because setenv and unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts back the earlier state, telling a variable that was unset from one that was empty.
    ~EnvironmentValue() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the test passes string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlainHeightsFilePath, IsWhereQtFindsTheHeightsFile) {
    // Set before heightsFilePath() runs, since Qt builds its per-application paths from this name.
    QCoreApplication::setApplicationName("scriptal");
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* path;  // nullptr: left to Qt
    } const cases[] = {
        {"/data/user", "/home/u", "/data/user/scriptal/SCRIPTAL.HAU"},
        {"/data/user/", "/home/u", "/data/user/scriptal/SCRIPTAL.HAU"},
        {"/data/./user", "/home/u", "/data/./user/scriptal/SCRIPTAL.HAU"},
        {nullptr, "/home/u", "/home/u/.local/share/scriptal/SCRIPTAL.HAU"},
        {"", "/home/u/", "/home/u/.local/share/scriptal/SCRIPTAL.HAU"},
        {"/data/..dots", "/home/u", "/data/..dots/scriptal/SCRIPTAL.HAU"},
        {"data", "/home/u", nullptr},
        {nullptr, "home/u", nullptr},
        {nullptr, nullptr, nullptr},
        {nullptr, "", nullptr},
        {"/data/link/..", "/home/u", nullptr},
        {nullptr, "/home/link/../u", nullptr},
    };
    for (const Case& c : cases) {
        // Both guards last until the end of the iteration, also on continue, so heightsFilePath(),
        // which takes no arguments, sees the same values that plainHeightsFilePath gets as
        // parameters.
        const EnvironmentValue xdg("XDG_DATA_HOME", c.xdgDataHome);
        const EnvironmentValue home("HOME", c.home);
        const std::optional<std::string> plain = plainHeightsFilePath(c.xdgDataHome, c.home);
        const std::string label = std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " +
                                  (c.home ? c.home : "(unset)");
        // Relative folders and those with a ".." component give no plain path; "/data/..dots"
        // does, as ".." is only part of a name there.
        if (!c.path) {
            EXPECT_EQ(plain, std::nullopt) << label;
            continue;
        }
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(plain) << label;
        // Compares the exact text: "/data/./user" keeps its dot, while the trailing slash of
        // "/data/user/" is not doubled.
        EXPECT_EQ(*plain, c.path) << label;
        // The same file as Qt's path names, "." and doubled slashes aside.
        EXPECT_EQ(std::filesystem::path(*plain).lexically_normal(),
                  std::filesystem::path(heightsFilePath()).lexically_normal())
            << label;
    }
}

}  // namespace
}  // namespace scriptal
