// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>

#include <string>
#include <vector>

#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

// A run of 1-bit BMP pictures to text, JSON or CSV loads neither the module nor Qt Gui, and in
// the plain forms the executable runs alone not even Qt Core; a PNG loads both modules.
TEST_F(BatchTool, LoadsItsModuleOnlyForPicturesAndOutputsThatNeedIt) {
    const std::string bmp = page("page.bmp", 3);
    const fs::path png = dir / "page.png";
    QImage(40, 30, QImage::Format_Grayscale8).save(QString::fromStdString(png.string()), "PNG");
    extraEnvironment = {"LD_DEBUG=files"};
    struct Case {
        std::vector<std::string> args;
        bool loads;
        bool loadsQtCore;
    } const cases[] = {
        {{"-q", bmp}, false, false},
        {{"-q", "--format", "json", bmp}, false, false},
        {{"-q", "--json", bmp}, false, false},
        {{"-q", "--json", "--format", "json", bmp}, false, true},
        {{"-q", "--format", "csv", bmp}, false, false},
        {{"-q", "-r", "--format", "csv", bmp}, false, true},
        {{"--version"}, false, false},
        {{"-q", png}, true, true},
        {{"-q", "--format", "svg", bmp}, true, true},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_NE(r.status, 2) << c.args.back() << r.err;
        EXPECT_EQ(r.err.find("libscriptal-gui.so") != std::string::npos, c.loads) << c.args[1];
        EXPECT_EQ(r.err.find("libQt6Gui") != std::string::npos, c.loads) << c.args[1];
        EXPECT_EQ(r.err.find("libQt6Core") != std::string::npos, c.loadsQtCore) << c.args[1];
    }
}

// A tool whose gui module cannot be found analyses every picture it can read alone, tells in
// the user's language which picture or output needs the module, writes nothing of those and
// ends with a failure.
class ToolWithoutModule : public BatchTool {
  protected:
    void SetUp() override {
        BatchTool::SetUp();
        runCopyOfTool({SCRIPTAL_BATCH_MODULE});
    }
};

TEST_F(ToolWithoutModule, TellsWhatNeedsItAndAnalysesTheRest) {
    const std::string bmp = page("page.bmp", 3);
    const fs::path png = dir / "page.png";
    QImage(40, 30, QImage::Format_Grayscale8).save(QString::fromStdString(png.string()), "PNG");
    struct Case {
        const char* language;
        const char* reason;
    } const cases[] = {
        {"en",
         "The reader of PNG, JPEG, TIFF, GIF and WebP pictures, in the module "
         "libscriptal-gui.so, could not be loaded: reinstall the program."},
        {"fr",
         "Le lecteur des images PNG, JPEG, TIFF, GIF et WebP, dans le module "
         "libscriptal-gui.so, n'a pas pu \xC3\xAAtre charg\xC3\xA9 : r\xC3\xA9installez le "
         "programme."},
    };
    for (const Case& c : cases) {
        const ToolRun r = run({"--lang", c.language, "--json", bmp, png.string()});
        EXPECT_EQ(r.status, 3) << c.language;
        EXPECT_NE(r.err.find(png.string() + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        std::istringstream lines(r.out);
        std::string first, second;
        std::getline(lines, first);
        std::getline(lines, second);
        EXPECT_NE(first.find("\"lineCount\""), std::string::npos) << first;
        EXPECT_NE(second.find("\"outcome\":\"unreadable\""), std::string::npos) << second;
    }
}

TEST_F(ToolWithoutModule, WritesNoDesignedReportNorPreparedPage) {
    const std::string bmp = page("page.bmp", 3);
    const fs::path out = dir / "reports";
    for (const char* format : {"pdf", "html", "svg"}) {
        const ToolRun r = run({"--format", format, "--out-dir", out.string(), bmp});
        EXPECT_EQ(r.status, 3) << format;
        EXPECT_EQ(r.out, "") << format;
        EXPECT_EQ(r.err,
                  "scriptal-report: the module of pictures and designed reports "
                  "(libscriptal-gui.so) could not be loaded: reinstall the program.\n");
        EXPECT_FALSE(fs::exists(out)) << format;
    }
    // A grey BMP is prepared as a real page: its report is made, its prepared page is not.
    const fs::path prepared = dir / "prepared";
    const ToolRun r = run(
        {"--lang", "fr", "--save-prepared", prepared.string(), kData + "/pictures/bmp8.bmp", bmp});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("bmp8.prepared.png: le module des images et des rapports mis en page "
                         "(libscriptal-gui.so) n'a pas pu \xC3\xAAtre charg\xC3\xA9"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("ANALYSE GRAPHOLOGIQUE"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(prepared / "bmp8.prepared.png"));
}

}  // namespace
}  // namespace scriptal
