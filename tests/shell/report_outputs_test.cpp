// SPDX-License-Identifier: GPL-3.0-or-later
// The printer, text-file and clipboard outputs, and the page layout of printing.
#include "shell/report_outputs.h"

#include <algorithm>
#include <set>

#include "tests/shell/output_fixture.h"

namespace scriptal::testing {
namespace {

TEST(PrintLayout, PagesBreakFourLinesAboveTheBottomAndEachCopyStartsANewPage) {
    // 50-dot lines: with 3170 dots printable, the 60th line's bottom (3020) passes
    // 3170 - 200 and ends the page; with 3169 the 59th already does.
    struct Case {
        const char* what;
        int lines, copies, height, printable;
        // Lines expected on each page, in printing order over all copies. Two copies of 120 lines
        // fill four pages of 60 exactly, so the second copy must start on the third page with no
        // empty page before it.
        std::vector<size_t> perPage;
    } cases[] = {
        {"150 lines, 60 a page", 150, 1, 50, 3170, {60, 60, 30}},
        {"one dot less, 59 a page", 150, 1, 50, 3169, {59, 59, 32}},
        {"two copies", 150, 2, 50, 3170, {60, 60, 30, 60, 60, 30}},
        {"the last line ends a page: no empty page", 120, 2, 50, 3170, {60, 60, 60, 60}},
        {"short report", 3, 1, 16, 1000, {3}},
    };
    for (const Case& c : cases) {
        const std::vector<PrintedPageLayout> pages =
            printPages(c.lines, c.copies, c.height, c.printable);
        std::vector<size_t> perPage;
        // The report line expected next. It runs on across page breaks and returns to 0 after the
        // last line of a copy, so a line lost or repeated at a break shows up in every line after
        // it.
        int next = 0;
        for (const PrintedPageLayout& page : pages) {
            perPage.push_back(page.size());
            for (size_t i = 0; i < page.size(); ++i) {
                EXPECT_EQ(page[i].y, kPrintTop + static_cast<int>(i) * c.height) << c.what;
                EXPECT_EQ(page[i].line, next) << c.what;
                next = (next + 1) % c.lines;
            }
        }
        // Comparing whole vectors checks the number of pages as well as the length of each.
        EXPECT_EQ(perPage, c.perPage) << c.what;
    }
}

class ReportOutputsTest : public OutputTest {
  protected:
    // Loads a page and returns the bytes of the batch tool's text file for it.
    std::string loadPage(const std::string& name = "LETTRE.BMP") {
        const std::string path = page(name);
        load(path);
        // The bytes follow the language and options in force at this call. A test that changes
        // s.french afterwards can no longer compare its output with them.
        return reportFileBytes(batchLines(path, s.french, s.options));
    }
};

TEST_F(ReportOutputsTest, PrinterPrintsEveryCopyOfTheReportFromANewPage) {
    const std::string path = page("LETTRE.BMP");
    load(path);
    d.printCopies = 2;
    d.printDpi = 300;
    d.printableHeightDots = 3170;  // 60 lines a page
    output(2);
    const ReportLines lines = batchLines(path, false, {});
    // Between 121 and 180 lines make exactly three pages of up to 60 for each copy. The six pages
    // below and the p % 3 test rest on this.
    ASSERT_GT(lines.size(), 120u);
    ASSERT_LE(lines.size(), 180u);
    EXPECT_EQ(optionsDialogs().at(0)->title, "Analysis of LETTRE on printer");
    EXPECT_EQ(d.printDocumentName, "SCRIPTAL : analysis");
    // 12 points at 300 dpi: 300 x 12 / 72 = 50 dots.
    EXPECT_EQ(d.printFontHeight, 50);
    ASSERT_EQ(d.printedPages.size(), 6u);
    std::vector<std::string> printed;
    for (size_t p = 0; p < d.printedPages.size(); ++p) {
        const auto& page = d.printedPages[p].lines;
        ASSERT_FALSE(page.empty()) << p;
        EXPECT_EQ(page.front().y, 20) << p;
        // Pages 2 and 5 close a copy and hold what is left after two full pages of 60; the others
        // are full.
        EXPECT_EQ(page.size(), p % 3 == 2 ? lines.size() - 120 : 60u) << p;
        for (const auto& l : page) {
            EXPECT_EQ(l.x, 150);
            printed.push_back(l.text);
        }
    }
    // The lines of all pages, joined in order, must be the report twice over, with nothing added
    // between the copies.
    ReportLines twice = lines;
    twice.insert(twice.end(), lines.begin(), lines.end());
    EXPECT_EQ(printed, twice);
    EXPECT_EQ(d.notices.back(), "Printing ...");
    // The notice is shown while printing and must be taken down by the end of the run.
    EXPECT_FALSE(d.noticeUp);
}

// Every measure scales with the resolution. At 96 dpi the font is 96 / 6 = 16 dots, the left
// margin half an inch or 48 dots, and the top 20 x 96 / 300 = 6.4, cut to 6 whole dots.
TEST_F(ReportOutputsTest, ThePrintFontIsTwelvePointsAndTheMarginsKeepTheirSizeOnPaper) {
    load(page("LETTRE.BMP"));
    // Left 12.7 mm, top 1.7 mm: 150 and 20 dots at 300 dpi.
    for (auto [dpi, height, left, top] : {std::tuple{300, 50, 150, 20},
                                          {600, 100, 300, 40},
                                          {1200, 200, 600, 80},
                                          {96, 16, 48, 6}}) {
        // Emptied so that page 0 below belongs to this resolution and not to the first one
        // printed.
        d.printedPages.clear();
        d.printDpi = dpi;
        // Eleven inches of paper at each resolution, which leaves room for the two lines checked
        // below.
        d.printableHeightDots = 11 * dpi;
        output(2);
        EXPECT_EQ(d.printFontHeight, height) << dpi;
        ASSERT_FALSE(d.printedPages.empty());
        EXPECT_EQ(d.printedPages[0].lines.at(0).x, left) << dpi;
        EXPECT_EQ(d.printedPages[0].lines.at(0).y, top) << dpi;
        // The second line lies exactly one font height below the first, so no extra space is put
        // between lines.
        EXPECT_EQ(d.printedPages[0].lines.at(1).y, top + height) << dpi;
    }
}

TEST_F(ReportOutputsTest, ACancelledPrintDialogPrintsNothing) {
    load(page("LETTRE.BMP"));
    d.printCancelled = true;
    output(2);
    // The options are still asked for once; cancelling the printer's dialog then leaves neither a
    // page nor the printing notice.
    EXPECT_EQ(optionsDialogs().size(), 1u);
    EXPECT_TRUE(d.printedPages.empty());
    EXPECT_EQ(std::count(d.notices.begin(), d.notices.end(), "Printing ..."), 0);
}

TEST_F(ReportOutputsTest, TheTextFileHoldsTheBatchToolsBytes) {
    const std::string expected = loadPage();
    const std::string target = (dir / "REPORT.TXT").string();
    // Kept before the run, to show below that saving a report does not change the picture path
    // last chosen.
    const std::string picturePath = s.lastChosenPath;
    // Answers for the file dialogs are queued in advance and used up one per dialog.
    d.fileChoices.push_back(target);
    output(3);
    EXPECT_EQ(readBytes(target), expected);
    ASSERT_EQ(d.fileDialogsShown.size(), 2u);  // the picture's, then the text file's
    const FileDialogSpec& f = d.fileDialogsShown[1];
    EXPECT_EQ(f.title, "Write the analysis in a text file");
    EXPECT_EQ(f.directory, pagesDir());  // the picture's folder the first time
    EXPECT_EQ(f.fileName, "LETTRE.TXT");
    EXPECT_EQ(f.defaultExtension, "TXT");
    ASSERT_EQ(f.filters.size(), 1u);
    EXPECT_EQ(f.filters[0].description, "TXT files");
    EXPECT_EQ(f.filters[0].pattern, "*.TXT");
    EXPECT_TRUE(f.save);
    EXPECT_EQ(s.lastChosenPath, picturePath);
    // The folder of the saved report is remembered apart from the picture's path, so the two kinds
    // of dialog can open in different places.
    EXPECT_EQ(s.reportFileDirectory, dir.string());
    EXPECT_EQ(d.notices.back(), "Saving ...");
    EXPECT_FALSE(d.noticeUp);
    EXPECT_TRUE(d.messages.empty());
}

TEST_F(ReportOutputsTest, TheTextFileOfAScannedPageEqualsTheCommittedBatchOutput) {
    // Set before the run because the expected file is the French one.
    s.french = true;
    // The scan is copied under its own name, which the dialog's title takes up without the
    // extension.
    const std::string source = std::string(SCRIPTAL_TEST_DATA) + "/pages/tdp_AD78_0045.bmp";
    load(writeFile("tdp_AD78_0045.bmp", readBytes(source)));
    // The stored output depends on these options and on the height of 24, so they are confirmed
    // explicitly and not left to the defaults.
    d.dialogResponders.push_back(confirmOptions({1, 1, 0}, "24"));
    const std::string target = (dir / "OUT.TXT").string();
    d.fileChoices.push_back(target);
    output(3);
    EXPECT_EQ(optionsDialogs().at(0)->title, "Analyse de tdp_AD78_0045 sur disque");
    EXPECT_EQ(readBytes(target),
              readBytes(std::string(SCRIPTAL_TEST_DATA) + "/golden/tdp_AD78_0045_fr.TXT"));
}

TEST_F(ReportOutputsTest, AnExistingFileIsReplacedWholeOnlyAfterYes) {
    const std::string expected = loadPage();
    const std::string target = (dir / "OLD.TXT").string();
    // Were the file overwritten without being cut to length, some of these 20000 letters would
    // remain after the report and the last comparison would fail.
    const std::string old(20000, 'x');  // longer than the report
    std::ofstream(target, std::ios::binary) << old;

    d.fileChoices.push_back(target);
    // With no answer queued the confirmation counts as No, and the old bytes must survive.
    output(3);  // No by default
    const std::string question = "This file exists. Overwrite ?\n" + target;
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{question}));
    EXPECT_EQ(d.messages.at(0).kind, MessageKind::Confirmation);
    EXPECT_EQ(readBytes(target), old);

    d.messages.clear();
    // The first run used up the queued name, so it is given again for the run that answers Yes.
    d.fileChoices.push_back(target);
    d.messageAnswers.push_back(MessageAnswer::Yes);
    output(3);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{question}));
    EXPECT_EQ(readBytes(target), expected);
}

// Text (3), PDF (5) and HTML (6): a picture, by its extension or its first bytes, is never
// replaced and the dialog comes again; any other file only after Yes.
TEST_F(ReportOutputsTest, NoSaveReplacesAPictureAndEachAsksBeforeReplacingAFile) {
    loadPage();
    const std::string picture = pagesDir() + "/LETTRE.BMP";
    const std::string pictureBytes = readBytes(picture);
    const std::string disguised = (dir / "PAGE.TXT").string();  // a BMP by its bytes
    // The extension says text but the content is a BMP, so only a look at the first bytes can tell
    // that this is a picture.
    std::ofstream(disguised, std::ios::binary) << pictureBytes;
    const std::string other = (dir / "OLD.OUT").string();
    const std::string old(20000, 'x');
    for (int entry : {3, 5, 6}) {
        for (const std::string& target : {picture, disguised}) {
            SCOPED_TRACE(std::to_string(entry) + " " + target);
            d.messages.clear();
            d.fileDialogsShown.clear();
            // A single name is queued: the first save dialog gets it, and the second finds the
            // queue empty and counts as cancelled. That ends the run with two dialogs and one
            // message.
            d.fileChoices = {target};  // then cancelled
            output(entry);
            EXPECT_EQ(messageTexts(),
                      (std::vector<std::string>{"This file is a picture: a report never replaces "
                                                "one. Choose another name.\n" +
                                                target}));
            EXPECT_EQ(d.fileDialogsShown.size(), 2u);  // offered again
            EXPECT_EQ(readBytes(target), pictureBytes);
        }
        SCOPED_TRACE(entry);
        // Written afresh for each entry, because the pass before it replaced the file with a
        // report of another format.
        std::ofstream(other, std::ios::binary) << old;
        d.messages.clear();
        d.fileChoices = {other};
        output(entry);  // No by default
        EXPECT_EQ(messageTexts(),
                  (std::vector<std::string>{"This file exists. Overwrite ?\n" + other}));
        EXPECT_EQ(readBytes(other), old);
        d.messages.clear();
        d.fileChoices = {other};
        d.messageAnswers.push_back(MessageAnswer::Yes);
        output(entry);
        // Text, PDF and HTML differ in their bytes, so it is enough here that the old content is
        // gone.
        EXPECT_NE(readBytes(other), old);
    }
    s.french = true;
    d.messages.clear();
    // Under French the PDF entry shows the refusal in that language. The queue again holds one
    // name only, so the repeated dialog is cancelled.
    d.fileChoices = {picture};
    output(5);
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"Ce fichier est une image : un rapport ne la remplace "
                                        "jamais. Choisissez un autre nom.\n" +
                                        picture}));
}

TEST_F(ReportOutputsTest, ANameWithoutBaseAsksAgainFromItsDirectory) {
    const std::string expected = loadPage();
    std::filesystem::create_directories(dir / "out");
    // The file name is an extension and nothing else, which the run must not accept as a name.
    const std::string noBase = (dir / "out" / ".TXT").string();
    const std::string good = (dir / "out" / "GOOD.TXT").string();
    // The first name is turned down and the second is taken from the dialog that follows.
    d.fileChoices = {noBase, good};
    output(3);
    // The picture's dialog, the one with the rejected name and the repeated one. The repeated
    // dialog opens in the folder of the rejected name but proposes the manuscript's own name
    // again.
    ASSERT_EQ(d.fileDialogsShown.size(), 3u);
    EXPECT_EQ(d.fileDialogsShown[2].directory, (dir / "out").string());
    EXPECT_EQ(d.fileDialogsShown[2].fileName, "LETTRE.TXT");
    EXPECT_FALSE(std::filesystem::exists(noBase));
    EXPECT_EQ(readBytes(good), expected);

    // Cancelled the second time: nothing at all.
    std::filesystem::remove(good);
    // Only the rejected name is queued, so the repeated dialog is cancelled. The good file was
    // removed beforehand, so finding it again would mean that this run had written it.
    d.fileChoices = {noBase};
    output(3);
    EXPECT_FALSE(std::filesystem::exists(good));
}

TEST_F(ReportOutputsTest, TheTextFileDialogNeverOffersAPicture) {
    // Two manuscripts in two folders: each report is offered under its own name, in the
    // picture's folder until a text file has been saved, then in that file's folder.
    std::filesystem::create_directories(dir / "other");
    // Taken while the language is still English, like the first run compared with it.
    const std::string first = loadPage("X.BMP");
    const std::string secondPicture = (dir / "other" / "Y.BMP").string();
    std::filesystem::copy_file(page("Y.BMP"), secondPicture);
    load(secondPicture);
    const std::string pictureBytes = readBytes(page("X.BMP"));
    // The last path chosen is now Y.BMP in the other folder. A proposal built from that path would
    // offer Y in the wrong place, while the report chosen below is that of X.
    ASSERT_EQ(s.lastChosenPath, secondPicture);

    // Answers every dialog with no responder queued: the options are confirmed as they stand, and
    // any other dialog is taken for the choice of manuscript, where the first entry is selected.
    d.defaultResponder = [](const DialogSpec& f) {
        if (isOptionsDialog(f)) return DialogResult::untouched(f, kOptionsOk);
        DialogResult r = DialogResult::untouched(f, kChoiceOk);
        r.selections[kChoiceList] = 0;  // X.BMP, the first manuscript
        return r;
    };
    // Enter on what is offered: the report beside the picture, the picture untouched.
    d.fileChoices.push_back(pagesDir() + "/X.TXT");
    output(3);
    // Two dialogs come from loading the pictures, so the save dialog is at index 2.
    ASSERT_EQ(d.fileDialogsShown.size(), 3u);
    EXPECT_EQ(d.fileDialogsShown[2].fileName, "X.TXT");
    EXPECT_EQ(d.fileDialogsShown[2].directory, pagesDir());
    EXPECT_EQ(readBytes(pagesDir() + "/X.BMP"), pictureBytes);
    EXPECT_EQ(readBytes(pagesDir() + "/X.TXT"), first);
    EXPECT_TRUE(d.messages.empty());

    // In French too, and the next dialog opens where the last text file went.
    s.french = true;
    std::filesystem::create_directories(dir / "reports");
    // The name saved is in lower case and in a new folder, so the next proposal shows what was
    // remembered: the folder, but not the name.
    d.fileChoices.push_back((dir / "reports" / "x.txt").string());
    output(3);
    EXPECT_EQ(d.fileDialogsShown.at(3).fileName, "X.TXT");
    EXPECT_TRUE(std::filesystem::exists(dir / "reports" / "x.txt"));
    // No name is queued, so this save is cancelled; the dialog is still recorded and shows where
    // it would open.
    output(3);
    EXPECT_EQ(d.fileDialogsShown.at(4).fileName, "X.TXT");
    EXPECT_EQ(d.fileDialogsShown.at(4).directory, (dir / "reports").string());
}

TEST_F(ReportOutputsTest, AFileThatCannotBeWrittenIsSaidSoAndLeavesNothing) {
    loadPage();
    // A folder cannot be opened as a file for writing, so this target fails although its path
    // exists. The other target fails because its parent folder is absent.
    std::filesystem::create_directories(dir / "ADIR");
    output(4);  // a first run records the height: later runs write nothing but the report
    // Lists every file and folder below the test's directory. Equal lists before and after show
    // that a failed save leaves no partial or temporary file and does not create the absent
    // folder.
    auto entries = [this] {
        std::set<std::string> all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            all.insert(e.path().string());
        return all;
    };
    const std::set<std::string> before = entries();
    for (const std::string& target :
         {(dir / "missing" / "A.TXT").string(), (dir / "ADIR").string()}) {
        SCOPED_TRACE(target);
        d.messages.clear();
        d.fileChoices.push_back(target);
        output(3);
        EXPECT_EQ(messageTexts(), (std::vector<std::string>{"The file could not be written."}));
        EXPECT_EQ(d.messages.at(0).kind, MessageKind::Notice);
        EXPECT_EQ(entries(), before);
        // The saving notice must come down on the failing path too.
        EXPECT_FALSE(d.noticeUp);
    }
    s.french = true;
    d.messages.clear();
    d.fileChoices.push_back((dir / "missing" / "A.TXT").string());
    output(3);
    // The literal is cut after \xE9 because a hexadecimal escape takes in all hexadecimal digits
    // that follow, and the c of the next word is one.
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Impossible d'\xE9"
                                                        "crire le fichier."}));
}

// The PDF and HTML reports: after the run, a save dialog proposing the picture's base name in
// the picture's folder, then the file; an unwritable target is said so.
TEST_F(ReportOutputsTest, TheDesignedReportsAreSavedUnderThePicturesName) {
    const struct {
        int entry;
        bool french;
        const char* optionsTitle;
        const char* dialogTitle;
        const char* fileName;
        const char* extension;
        const char* pattern;
        // The first bytes of the file, enough to tell that the entry wrote the format it
        // announces.
        const char* start;
    } cases[] = {
        {5, false, "Analysis of LETTRE on PDF report", "Save the PDF report", "LETTRE.pdf", "PDF",
         "*.PDF", "%PDF"},
        {6, false, "Analysis of LETTRE on HTML report", "Save the HTML report", "LETTRE.html",
         "HTML", "*.HTML", "<!DOCTYPE html"},
        {5, true, "Analyse de LETTRE en rapport PDF", "Enregistrer le rapport PDF", "LETTRE.pdf",
         "PDF", "*.PDF", "%PDF"},
        {6, true, "Analyse de LETTRE en rapport HTML", "Enregistrer le rapport HTML", "LETTRE.html",
         "HTML", "*.HTML", "<!DOCTYPE html"},
    };
    // The picture is loaded once for all cases, so the dialog lists below are emptied before each
    // run and count only that run's dialogs.
    loadPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName + std::string(c.french ? " fr" : " en"));
        s.french = c.french;
        d.dialogsShown.clear();
        d.fileDialogsShown.clear();
        d.messages.clear();
        // Both languages propose the same file name, so the French case would meet the file of the
        // English one.
        const std::string target = (dir / c.fileName).string();
        std::filesystem::remove(target);  // written by the English case: replaced after a Yes
        d.fileChoices.push_back(target);
        output(c.entry);
        ASSERT_EQ(optionsDialogs().size(), 1u);
        EXPECT_EQ(optionsDialogs()[0]->title, c.optionsTitle);
        ASSERT_EQ(d.fileDialogsShown.size(), 1u);
        const FileDialogSpec& f = d.fileDialogsShown[0];
        EXPECT_EQ(f.title, c.dialogTitle);
        EXPECT_EQ(f.directory, pagesDir());
        EXPECT_EQ(f.fileName, c.fileName);
        EXPECT_EQ(f.defaultExtension, c.extension);
        ASSERT_EQ(f.filters.size(), 1u);
        EXPECT_EQ(f.filters[0].pattern, c.pattern);
        EXPECT_TRUE(f.save);
        const std::string bytes = readBytes(target);
        EXPECT_EQ(bytes.substr(0, std::string(c.start).size()), c.start);
        // A file holding little more than its opening marker would pass the check of the first
        // bytes but not this one.
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_TRUE(d.messages.empty());
        EXPECT_FALSE(d.noticeUp);
    }
    s.french = false;
    for (int entry : {5, 6}) {
        SCOPED_TRACE(entry);
        d.messages.clear();
        // The same name serves both entries, since the absent folder makes the write fail whatever
        // the extension.
        d.fileChoices.push_back((dir / "missing" / "A.pdf").string());
        output(entry);
        EXPECT_EQ(messageTexts(), (std::vector<std::string>{"The file could not be written."}));
        // The failed save must not create the folder that its path names.
        EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    }
    // A cancelled save dialog writes nothing.
    d.messages.clear();
    // The list still holds the dialogs of earlier runs, so the count is taken relative to this.
    const size_t shown = d.fileDialogsShown.size();
    // With no name queued the save dialog counts as cancelled, which is not an error and brings no
    // message.
    output(5);
    EXPECT_EQ(d.fileDialogsShown.size(), shown + 1);
    EXPECT_TRUE(d.messages.empty());
}

TEST_F(ReportOutputsTest, TheClipboardHoldsTheTextFilesBytes) {
    const std::string expected = loadPage();
    output(4);
    EXPECT_EQ(d.clipboardText, expected);
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"Analysis was successfully sent to the Clipboard."}));
    EXPECT_EQ(d.messages.at(0).kind, MessageKind::Information);
    // The last entry in the log shows that the cursor is set back after the run.
    EXPECT_EQ(d.log.back(), "cursor normal");

    // The expected bytes were made in English, so only the message is compared after the switch.
    s.french = true;
    d.messages.clear();
    output(4);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Analyse copi\xE9"
                                                        "e dans le Presse-papiers."}));
}

}  // namespace
}  // namespace scriptal::testing
