// SPDX-License-Identifier: GPL-3.0-or-later
// The program's directory found from the executable's path, in the build tree and installed.
#include "platform/app_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scriptal {
namespace {

namespace fs = std::filesystem;

class ProgramDataDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("scriptal-paths-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "usr" / "bin");
        bin = root / "usr" / "bin";
    }
    void TearDown() override { fs::remove_all(root); }

    // The installed data directory of an executable in `bin`, made on disk.
    fs::path makeInstalled() {
        const fs::path dir = bin / SCRIPTAL_DATA_FROM_BIN;
        fs::create_directories(dir);
        std::ofstream(dir / "scriptae.html") << "guide";
        return fs::canonical(dir);
    }
    // The installed directory as found: a plain path, without "..".
    static fs::path found(const std::string& dir) {
        EXPECT_EQ(dir.find(".."), std::string::npos) << dir;
        return fs::canonical(dir);
    }

    fs::path root, bin;
};

TEST_F(ProgramDataDirectory, PrefersTheFilesBesideTheExecutable) {
    const fs::path installed = makeInstalled();
    const std::string exe = (bin / "scriptal").string();
    EXPECT_EQ(found(programDataDirectory(exe)), installed);
    // Any one guide or the sample beside the program makes it the build tree's.
    for (const char* name : {"scriptaf.html", "scriptae.html", "SAMPLE.BMP"}) {
        std::ofstream(bin / name) << "x";
        EXPECT_EQ(programDataDirectory(exe), bin.string()) << name;
        fs::remove(bin / name);
    }
    // A directory of a guide's name is not a guide.
    fs::create_directory(bin / "scriptaf.html");
    EXPECT_EQ(found(programDataDirectory(exe)), installed);
}

TEST_F(ProgramDataDirectory, FallsBackToTheExecutablesDirectory) {
    EXPECT_EQ(programDataDirectory((bin / "scriptal").string()), bin.string());
    EXPECT_EQ(programDataDirectory("/no/such/dir/scriptal"), "/no/such/dir");
    EXPECT_EQ(programDataDirectory("scriptal"), "");
}

}  // namespace
}  // namespace scriptal
