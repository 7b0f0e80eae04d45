// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis command: the output menu, the manuscript choice, the sequence every output
// begins with, and the screen output.
#include "tests/shell/output_fixture.h"

namespace scriptal::testing {
namespace {

using AnalysisCommandTest = OutputTest;

// The first picture goes into slot 2, with its image in window 2 and its report in window 3. The
// expected lines come from batchLines() for the same file with default options, so the test holds
// no copy of the report and follows it when its wording changes.
TEST_F(AnalysisCommandTest, ScreenShowsTheBatchToolsReportInItsReportWindow) {
    const std::string path = page("LETTRE.BMP");
    load(path);
    output(1);
    // The lines below read window 3, so the test ends here if no report opened.
    ASSERT_TRUE(d.exists(3));
    EXPECT_EQ(d.windowTable[3].title, "Analysis of LETTRE");
    EXPECT_EQ(d.windowTable[3].kind, WindowKind::Report);
    EXPECT_EQ(d.windowTable[3].lines, batchLines(path, false, {}));
    EXPECT_EQ(s.slot[2].reportLineCount, d.windowTable[3].lines.size());
    // Beside the lines, the run's chart.
    EXPECT_NE(d.reportCharts[3].find("<svg"), std::string::npos);
    // The image window's drawing gets its legend.
    EXPECT_EQ(d.pictureLegends[2].substr(0, 4), "Red:");
    ASSERT_EQ(optionsDialogs().size(), 1u);
    EXPECT_EQ(optionsDialogs()[0]->title, "Analysis of LETTRE on screen");
    // The confirmed height (5 cm proposed for a new picture) went to the heights file.
    EXPECT_EQ(readBytes(cmd.heightsPath), "\"LETTRE.BMP\",5\r\n");
}

// A heights file that can be neither read nor written (a folder under its name): the first
// run tells it cannot be read, every confirmed new height that it was not recorded, and each
// run still ends with its report.
TEST_F(AnalysisCommandTest, AHeightsFileThatCannotBeUsedIsToldAndTheRunsGoOn) {
    std::filesystem::create_directories(cmd.heightsPath);
    const std::string unreadable = "The heights file could not be read.";
    const std::string notRecorded = "The height could not be recorded.";
    load(page("LETTRE.BMP"));
    output(1);
    EXPECT_TRUE(d.exists(3));
    // The second picture takes slot 3, so its report is window 5 and the first report stays open.
    load(page("NOTE.BMP", 2));
    output(1);
    EXPECT_TRUE(d.exists(5));
    std::vector<std::string> texts;
    for (const auto& message : d.messages) {
        EXPECT_EQ(message.kind, MessageKind::Notice);
        texts.push_back(message.text);
    }
    // The read failure is told in the first run only, while the write failure comes once for each
    // of the two heights.
    EXPECT_EQ(texts, (std::vector<std::string>{unreadable, notRecorded, notRecorded}));
}

// A repeated run would show itself by an options dialog, so the test empties the record of dialogs
// before the second output and expects it to stay empty.
TEST_F(AnalysisCommandTest, ScreenAgainBringsTheOpenReportForwardWithoutARun) {
    load(page("LETTRE.BMP"));
    output(1);
    const std::vector<std::string> lines = d.windowTable[3].lines;
    // Leaves the window as an iconized one looks, small and with the short title, so that both the
    // restoring and the full title can be seen.
    d.minimize(3);
    d.retitle(3, "Analysis LETTRE");
    d.dialogsShown.clear();
    d.log.clear();
    output(1);
    EXPECT_TRUE(d.dialogsShown.empty());  // no options dialog
    EXPECT_FALSE(d.iconized(3));
    EXPECT_EQ(d.windowTable[3].title, "Analysis of LETTRE");
    // Raising the window has to be the last thing done to the desktop.
    EXPECT_EQ(d.log.back(), "top 3");
    EXPECT_EQ(d.windowTable[3].lines, lines);

    // Closed, the report window comes back from a new run.
    d.messageAnswers.push_back(MessageAnswer::Yes);
    // Closing asks a question, so its answer has to be queued before the event is sent.
    event(EventKind::CloseRequest, 3);
    ASSERT_FALSE(d.exists(3));
    output(1);
    // The record was last emptied before the second output, so this one dialog belongs to the new
    // run.
    EXPECT_EQ(optionsDialogs().size(), 1u);
    EXPECT_TRUE(d.exists(3));
}

TEST_F(AnalysisCommandTest, TheChoiceListsLoadedManuscriptsInSlotOrderWithTheLastPreselected) {
    // The four pictures fill slots 2 to 5 in the order of loading.
    for (const char* name : {"A.BMP", "B.BMP", "C.BMP", "D.BMP"}) load(page(name));
    d.messageAnswers.push_back(MessageAnswer::Yes);
    event(EventKind::CloseRequest, imageWindowOf(3));  // B.BMP: slots 2, 4 and 5 stay
    ASSERT_FALSE(s.slot[3].loaded());

    struct Case {
        const char* what;
        int button;
        int selection;         // -1: untouched
        const char* analysed;  // file whose options dialog follows; "" none
    } cases[] = {
        {"confirmed at once", kChoiceOk, -1, "D"},
        {"first line chosen", kChoiceOk, 0, "A"},
        {"second line chosen", kChoiceOk, 1, "C"},
        {"cancelled", kChoiceCancel, 0, ""},
    };
    for (const Case& c : cases) {
        d.dialogsShown.clear();
        // Responders are used in the order they were queued: this one answers the choice, the next
        // one the options dialog.
        d.dialogResponders.push_back([c](const DialogSpec& f) {
            DialogResult r = DialogResult::untouched(f, c.button);
            // With -1 the selection stays as the dialog proposed it, so the first case confirms
            // the preselected D.BMP.
            if (c.selection >= 0) r.selections[kChoiceList] = c.selection;
            return r;
        });
        // Cancelling the options ends the command before any run. The title of this dialog is
        // enough to tell which manuscript was taken.
        d.dialogResponders.push_back(
            [](const DialogSpec& f) { return DialogResult::untouched(f, kOptionsCancel); });
        output(3);
        ASSERT_GE(d.dialogsShown.size(), 1u) << c.what;
        const DialogSpec& choice = d.dialogsShown[0];
        EXPECT_EQ(choice.title, "Choose a manuscript");
        EXPECT_EQ(choice.width, 505);
        EXPECT_EQ(choice.height, 241);
        const DialogControl* list = choice.control(kChoiceList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->items, (std::vector<std::string>{"A.BMP", "C.BMP", "D.BMP"}));
        // Lines count from 0, so 2 is the last of the three.
        EXPECT_EQ(list->selected, 2);
        EXPECT_EQ(choice.control(kChoiceOk)->text, "Ok");
        EXPECT_EQ(choice.control(kChoiceCancel)->text, "Cancel");
        if (*c.analysed) {
            ASSERT_EQ(d.dialogsShown.size(), 2u) << c.what;
            EXPECT_EQ(d.dialogsShown[1].title,
                      std::string("Analysis of ") + c.analysed + " on disk")
                << c.what;
        } else {
            EXPECT_EQ(d.dialogsShown.size(), 1u) << c.what;
            // After a cancelled choice the responder for the options dialog is still queued and
            // would answer the first dialog of a case added after this one.
            d.dialogResponders.clear();
        }
    }
}

// Several manuscripts chosen: one report of all their measurements, as the batch tool's
// writer report, beginning with the pages and lines that went into it.
TEST_F(AnalysisCommandTest, SeveralManuscriptsChosenAreOneWritersReport) {
    const std::string lettre = page("LETTRE.BMP");
    const std::string note = page("NOTE.BMP", 2);
    load(lettre);
    load(note);
    load(page("OTHER.BMP", 3));
    d.dialogResponders.push_back([](const DialogSpec& f) {
        DialogResult r = DialogResult::untouched(f, kChoiceOk);
        EXPECT_TRUE(f.control(kChoiceList)->flags & kSeveralLines);
        r.chosenLines[kChoiceList] = {0, 1};
        return r;
    });
    output(1);
    EXPECT_EQ(optionsDialogs().size(), 2u) << "one for each page";
    ASSERT_TRUE(d.exists(3));
    const std::vector<std::string>& shown = d.windowTable[3].lines;

    PictureOptions po;
    po.options = analysisOptionsOf({}, kDefaultRealHeightCm);
    const WriterResult w1 = analyseWriterPages("LETTRE.BMP", {lettre, note}, po, nullptr);
    const WriterResult w2 = analyseWriterPages("NOTE.BMP", {lettre, note}, po, nullptr);
    ASSERT_EQ(w1.writer.outcome, PictureOutcome::Report);
    ASSERT_EQ(w1.pagesReported, 2);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Writer LETTRE, NOTE: 2 pages, 2 of them analysed, " +
                            std::to_string(w1.linesReported) + " lines.");
    EXPECT_EQ(shown[1], " ");
    const std::vector<std::string> rest(shown.begin() + 2, shown.end());
    // Named after the page of most lines, as the batch tool names its writer.
    EXPECT_TRUE(rest == w1.writer.lines || rest == w2.writer.lines);
    // The next single choice is one manuscript's report again.
    d.messageAnswers.push_back(MessageAnswer::Yes);
    event(EventKind::CloseRequest, 3);
    d.dialogResponders.push_back(
        [](const DialogSpec& f) { return DialogResult::untouched(f, kChoiceOk); });
    d.active = imageWindowOf(2);
    output(1);
    ASSERT_TRUE(d.exists(3));
    EXPECT_EQ(d.windowTable[3].lines, batchLines(lettre, false, {}));
}

// The choice preselects the manuscript of the active window, its picture's or its report's;
// with the frame or a window of no manuscript active, the last one.
TEST_F(AnalysisCommandTest, TheChoicePreselectsTheActiveWindowsManuscript) {
    for (const char* name : {"A.BMP", "B.BMP", "C.BMP"}) load(page(name));
    const struct {
        int active;
        int selected;
    } cases[] = {{imageWindowOf(2), 0},
                 {reportWindowOf(3), 1},
                 {imageWindowOf(4), 2},
                 {1, 2},
                 {imageWindowOf(9), 2}};
    for (const auto& c : cases) {
        d.active = c.active;
        d.dialogsShown.clear();
        d.dialogResponders.push_back(
            [](const DialogSpec& f) { return DialogResult::untouched(f, kChoiceCancel); });
        output(3);
        ASSERT_EQ(d.dialogsShown.size(), 1u) << c.active;
        EXPECT_EQ(d.dialogsShown[0].control(kChoiceList)->selected, c.selected) << c.active;
    }
}

// Slot 2 is emptied, so the only manuscript left sits in slot 3. A command that simply took the
// first slot would fail here.
TEST_F(AnalysisCommandTest, OneManuscriptIsTakenWithoutAChoiceWhereverItsSlot) {
    load(page("A.BMP"));
    load(page("B.BMP"));
    d.messageAnswers.push_back(MessageAnswer::Yes);
    event(EventKind::CloseRequest, imageWindowOf(2));
    output(1);
    ASSERT_EQ(d.dialogsShown.size(), 1u);  // the options dialog only
    EXPECT_EQ(d.dialogsShown[0].title, "Analysis of B on screen");
    EXPECT_TRUE(d.exists(reportWindowOf(3)));
}

struct EarlyStop {
    const char* what;
    // Entry of the output menu: 1 screen, 2 printer, 3 disk, 4 clipboard.
    int entry;
    bool loaded;
    bool cancelOptions;
};

class CommandStopsEarly : public OutputTest, public ::testing::WithParamInterface<EarlyStop> {};

// Goes through every place an output could leave a trace: notices, drawing, messages, windows,
// printed pages, file dialogs, clipboard and the heights file.
TEST_P(CommandStopsEarly, NothingIsDelivered) {
    const EarlyStop& c = GetParam();
    if (c.loaded) load(page("A.BMP"));
    // Emptied after loading, so that only file dialogs of the output itself count below.
    d.fileDialogsShown.clear();
    if (c.cancelOptions)
        d.dialogResponders.push_back(
            [](const DialogSpec& f) { return DialogResult::untouched(f, kOptionsCancel); });
    d.recordDrawing = true;
    d.notices.clear();
    // A file name lies ready, so an output that wrongly went on would get its answer and be caught
    // by its traces.
    d.fileChoices.push_back((dir / "OUT.TXT").string());
    // The last run's result stays as it was.
    cmd.lastRun.variables.table.count(5, 5);
    cmd.lastRun.outcome = AnalysisOutcome::Stopped;
    output(c.entry);
    EXPECT_EQ(cmd.lastRun.outcome, AnalysisOutcome::Stopped);
    EXPECT_EQ(cmd.lastRun.variables.table.measurementCount[5], 1);
    // Without a manuscript not even the options dialog appears; with one, it is the only dialog.
    EXPECT_EQ(d.dialogsShown.size(), c.loaded ? 1u : 0u);
    EXPECT_TRUE(d.notices.empty());
    EXPECT_EQ(d.drawCount, 0);
    EXPECT_TRUE(d.drawOps.empty());
    EXPECT_TRUE(d.messages.empty());
    EXPECT_FALSE(d.exists(3));
    EXPECT_TRUE(d.printedPages.empty());
    EXPECT_TRUE(d.fileDialogsShown.empty());
    EXPECT_TRUE(d.clipboardText.empty());
    // A cancelled dialog records no height, though 5 cm stays proposed in the slot.
    EXPECT_FALSE(std::filesystem::exists(cmd.heightsPath));
    if (c.loaded) {
        EXPECT_EQ(s.slot[2].manuscript.realHeightCm, 5);
    }
}

// The tests are named by case number because GoogleTest allows no spaces or commas in parameter
// names, and the descriptions contain both.
INSTANTIATE_TEST_SUITE_P(EveryOutput, CommandStopsEarly,
                         ::testing::Values(EarlyStop{"no manuscript, screen", 1, false, false},
                                           EarlyStop{"no manuscript, clipboard", 4, false, false},
                                           EarlyStop{"options cancelled, screen", 1, true, true},
                                           EarlyStop{"options cancelled, printer", 2, true, true},
                                           EarlyStop{"options cancelled, disk", 3, true, true},
                                           EarlyStop{"options cancelled, clipboard", 4, true,
                                                     true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The picture is refused during the run, after the options were confirmed. The exact list also
// rules out a second message.
TEST_F(AnalysisCommandTest, ARejectedPictureShowsTheRunsMessageOnly) {
    load(picture("BAR.BMP"));
    output(1);
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"Graphological analysis of this picture not possible."}));
    EXPECT_FALSE(d.exists(3));
}

TEST_F(AnalysisCommandTest, OptionsGoFromTheSettingsIntoTheRunAndBackFromTheDialog) {
    const std::string path = page("A.BMP");
    load(path);
    // The order is that of StoredAnalysisOptions, and the first number belongs to the margins box.
    s.options = {0, 1, 1};  // as the settings say: cleaning on
    output(1);
    EXPECT_EQ(d.notices.at(0), "Scanning and cleaning (cancel=click)...");
    EXPECT_EQ(d.windowTable[3].lines, batchLines(path, false, s.options));

    const StoredAnalysisOptions chosen{1, 0, 0};
    d.messageAnswers.push_back(MessageAnswer::Yes);
    // The report has to be closed before each further run, or the command would only bring it
    // forward and show no options.
    event(EventKind::CloseRequest, 3);
    // Every option is the opposite of the one before, so a value that was not taken over shows.
    d.dialogResponders.push_back(confirmOptions(chosen, "12.5"));
    output(1);
    EXPECT_EQ(s.options, chosen);

    // The next run proposes them, and the height confirmed last time.
    d.messageAnswers.push_back(MessageAnswer::Yes);
    event(EventKind::CloseRequest, 3);
    // Emptied so that the first options dialog found below is that of the third run.
    d.dialogsShown.clear();
    output(1);
    const DialogSpec& next = *optionsDialogs().at(0);
    EXPECT_EQ(next.control(kHeightEdit)->text, "12.5");
    EXPECT_NE(next.control(kMarginsBox)->flags & kChecked, 0u);
    EXPECT_EQ(next.control(kDirectionBox)->flags & kChecked, 0u);
    EXPECT_EQ(next.control(kCleaningBox)->flags & kChecked, 0u);
}

TEST_F(AnalysisCommandTest, TheOutputMenusHeadingStartsNothing) {
    load(page("A.BMP"));
    d.popupChoices.push_back(1);
    command(kAnalyseCommand);
    EXPECT_EQ(s.chosenOutput, 0);
    EXPECT_TRUE(d.dialogsShown.empty());
    // The menu did open, exactly once, so nothing was started because of the choice and not
    // because the menu failed to appear.
    EXPECT_EQ(countLog("popup 120,120 7"), 1);
}

TEST_F(AnalysisCommandTest, FrenchScreenReport) {
    s.french = true;
    const std::string path = page("LETTRE.BMP");
    load(path);
    output(1);
    EXPECT_EQ(optionsDialogs().at(0)->title,
              "Analyse de LETTRE sur l'\xE9"
              "cran");
    EXPECT_EQ(d.windowTable[3].title, "Analyse de LETTRE");
    // The second argument asks for the French report, and the options are the defaults again.
    EXPECT_EQ(d.windowTable[3].lines, batchLines(path, true, {}));
}

}  // namespace
}  // namespace scriptal::testing
