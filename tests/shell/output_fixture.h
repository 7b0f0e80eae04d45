// SPDX-License-Identifier: GPL-3.0-or-later
// A started shell on the headless desktop with the analysis command installed, its heights
// file in the test's directory, and pages that analyse to a report.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/picture_analysis.h"
#include "report/report_text.h"
#include "shell/analysis_command.h"
#include "shell/options_dialog.h"
#include "shell/slots_and_windows.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/page_maker.h"

namespace scriptal::testing {

// The options dialog's and the choice dialog's controls.
inline constexpr int kHeightEdit = kOptionsHeightEdit, kMarginsBox = kOptionsMarginsBox,
                     kDirectionBox = kOptionsDirectionBox, kCleaningBox = kOptionsCleaningBox,
                     kOptionsOk = kOptionsConfirm;
inline constexpr int kChoiceList = 100, kChoiceOk = 102, kChoiceCancel = 103;

inline bool isOptionsDialog(const DialogSpec& f) {
    return f.control(kOptionsOk) != nullptr;
}

// Answers the options dialog with `o` and the height `height` ("" leaves the one proposed).
inline HeadlessDesktop::DialogResponder confirmOptions(StoredAnalysisOptions o,
                                                       std::string height = "") {
    return [o, height](const DialogSpec& f) {
        DialogResult r = DialogResult::untouched(f, kOptionsOk);
        if (!height.empty()) r.edits[kHeightEdit] = height;
        r.checks[kMarginsBox] = o.interpretMargins == 1;
        r.checks[kDirectionBox] = o.interpretDirection == 1;
        r.checks[kCleaningBox] = o.removeIsolatedPixels == 1;
        return r;
    };
}

class OutputTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        cmd.heightsPath = (dir / "data" / "SCRIPTAL.HAU").string();
        start();
        installAnalysisCommand(s, cmd);
        // Every box confirmed as it is shown: the options as proposed, the choice preselected.
        d.defaultResponder = [](const DialogSpec& f) {
            return DialogResult::untouched(f, isOptionsDialog(f) ? kOptionsOk : kChoiceOk);
        };
    }

    // A synthetic handwritten page that analyses to a report; `seed` varies its words.
    std::string page(const std::string& name, unsigned seed = 1) {
        PageLayout design;
        design.seed = seed;
        return writeFile(name, encodeBmp1(makePage(design)));
    }
    // The output menu's entry (1 screen, 2 printer, 3 disk, 4 clipboard) through the menu.
    void output(int entry) {
        d.popupChoices.push_back(entry + 1);  // the heading is the menu's first entry
        command(kAnalyseCommand);
    }
    // The batch tool's report of the same file with the same options.
    static ReportLines batchLines(const std::string& path, bool french, StoredAnalysisOptions o,
                                  std::optional<double> height = std::nullopt) {
        PictureOptions po;
        po.french = french;
        po.options = analysisOptionsOf(o, kDefaultRealHeightCm);
        po.height = height;
        PictureResult r = analysePictureFile(path, po, nullptr);
        EXPECT_EQ(r.outcome, PictureOutcome::Report) << path;
        return r.lines;
    }
    std::vector<const DialogSpec*> optionsDialogs() const {
        std::vector<const DialogSpec*> v;
        for (const DialogSpec& f : d.dialogsShown)
            if (isOptionsDialog(f)) v.push_back(&f);
        return v;
    }
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    AnalysisCommand cmd;
};

}  // namespace scriptal::testing
