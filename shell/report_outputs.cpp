// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/report_outputs.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "designed/designed_report.h"
#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "report/report_text.h"
#include "shell/image_loading.h"
#include "shell/messages.h"
#include "shell/slots_and_windows.h"

namespace scriptal {

// ---- Page layout of printing ----

int printFontHeight(int dotsPerInch) {
    // Multiplying before dividing keeps the precision: 600 dpi gives 7200 / 72 = 100 dots, 203 dpi
    // gives 2436 / 72 = 33.
    return 12 * dotsPerInch / 72;
}

// The product is formed in 64 bits so that a high resolution can't overflow it. 150 dots become
// 300 at 600 dpi; 20 dots at 203 dpi become 4060 / 300 = 13.
int printDots(int dotsAt300Dpi, int dotsPerInch) {
    return static_cast<int>(static_cast<int64_t>(dotsAt300Dpi) * dotsPerInch / 300);
}

std::vector<PrintedPageLayout> printPages(int lineCount, int copies, int lineHeight,
                                          int printableHeight, int topDots) {
    std::vector<PrintedPageLayout> pages;
    const int limit = printableHeight - 4 * lineHeight;
    for (int copy = 0; copy < copies; ++copy) {
        PrintedPageLayout page;
        int y = topDots;
        for (int i = 0; i < lineCount; ++i) {
            // The line is placed before the limit is tested, so even a page too short for the
            // limit takes one line and the loop always advances.
            page.push_back({y, i});
            y += lineHeight;
            if (y > limit) {
                pages.push_back(std::move(page));
                // The page was moved from; clearing it gives it a known empty state before it is
                // filled again.
                page.clear();
                y = topDots;
            }
        }
        // The end of the copy ends its last page, unless the page test just did.
        if (!page.empty()) pages.push_back(std::move(page));
    }
    return pages;
}

// ---- The outputs ----

void printReport(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    if (!chooseManuscript(state, desktop, command) || !analyseChosen(state, desktop, command))
        return;
    int copies = 1;
    const std::string document = state.text(kMessages.printJobName);
    std::unique_ptr<PrintJob> job = desktop.printing().start(document, copies);
    if (!job) return;
    // A count below 1 coming back from the print dialog still prints one copy.
    copies = std::max(copies, 1);

    desktop.dialogs().progressOn(state.text(kMessages.printingNotice));
    const ReportLines lines = buildSlotReport(state, command, command.chosenSlot);
    const int dpi = job->dotsPerInchY();
    // The font height is also the line spacing handed to printPages, and the vertical resolution
    // scales the left margin as well as the top one.
    const int h = printFontHeight(dpi);
    job->setFont(h);
    const int left = printDots(kPrintLeft, dpi);
    for (const PrintedPageLayout& page :
         printPages(static_cast<int>(lines.size()), copies, h, job->printableHeight(),
                    printDots(kPrintTop, dpi))) {
        // The layout holds only positions and indexes, so every copy prints from the same built
        // report.
        for (const PrintedLine& l : page) job->text(left, l.y, lines[l.line]);
        job->endPage();
    }
    job->endDocument();
    desktop.dialogs().progressOff();
}

void chooseTextFile(ShellState& state, Desktop& desktop, const std::string& title,
                    const std::string& directory, std::string& fileName) {
    FileDialogSpec form;
    form.title = title;
    form.directory = directory;
    form.fileName = fileName;
    form.defaultExtension = "TXT";
    form.filters = {{state.text(kMessages.txtFilesFilter), "*.TXT"}};
    form.save = true;
    // Cancelling overwrites the proposed name with an empty string, which is what callers test
    // for.
    fileName = desktop.fileDialogs().choose(form);
}

namespace {

// NoFile and Confirmed let the save go on, Picture makes the caller show the file dialog again,
// and Declined ends the output without writing.
enum class Replacing { NoFile, Picture, Confirmed, Declined };

// Whether a report may go to `path`: nothing there, a picture (by its first bytes or its
// extension), which no report replaces and which is said so, or a file the user agrees to
// replace.
Replacing mayReplace(ShellState& state, Desktop& desktop, const std::string& path) {
    if (!desktop.files().exists(path)) return Replacing::NoFile;
    // If the first bytes can't be read, the extension alone decides whether the file counts as a
    // picture.
    const std::optional<std::string> start = desktop.files().readStart(path, kPictureHeaderBytes);
    if (hasPictureExtension(path) ||
        (start && startsAsPicture(
                      std::span(reinterpret_cast<const uint8_t*>(start->data()), start->size())))) {
        showNotice(desktop, state.text(kMessages.pictureNotReplaced) + "\n" + toCp1252(path));
        return Replacing::Picture;
    }
    // The question has No as its default, so replacing a file takes a deliberate Yes.
    return confirm(desktop, state.text(kMessages.overwriteQuestion) + "\n" + toCp1252(path))
               ? Replacing::Confirmed
               : Replacing::Declined;
}

}  // namespace

std::string reportFileName(const ShellState& state, int slot) {
    return namePart(state.slot[slot].manuscript.name) + ".TXT";
}

// The analysis runs once, before the loop; choosing another file name only repeats the dialog and
// its checks.
void saveReportToFile(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    if (!chooseManuscript(state, desktop, command) || !analyseChosen(state, desktop, command))
        return;
    const std::string title = state.text(kMessages.reportFileDialogTitle);
    const ManuscriptSlot& chosen = state.slot[command.chosenSlot];
    std::string path;
    for (;;) {
        // The manuscript's own name, never a picture's: Enter alone cannot replace the page.
        path = fromCp1252(reportFileName(state, command.chosenSlot));
        // Looked up on each pass because a name refused for having no base has already updated the
        // remembered folder. Before any text file was chosen, the picture's folder serves.
        const std::string& directory =
            state.reportFileDirectory.empty() ? chosen.pictureFolder : state.reportFileDirectory;
        chooseTextFile(state, desktop, title, directory, path);
        if (path.empty()) return;
        const Replacing replacing = mayReplace(state, desktop, path);
        if (replacing == Replacing::Declined) return;
        if (replacing == Replacing::Picture) continue;
        // With / as the separator, /home/a/page.TXT splits into /home/a and page.TXT. A path
        // without a separator is all name and empties the remembered folder, so the next dialog
        // opens in the picture's folder.
        const size_t sep = path.rfind(kPathSeparator);
        const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
        state.reportFileDirectory = sep == std::string::npos ? std::string() : path.substr(0, sep);
        // A name without a base (".TXT") is asked again.
        if (!namePart(name).empty()) break;
    }

    desktop.dialogs().progressOn(state.text(kMessages.savingReportNotice));
    const ReportLines lines = buildSlotReport(state, command, command.chosenSlot);
    // Written beside the file and renamed over it: the file is replaced whole or not at all.
    const bool written = desktop.files().replace(path, reportFileBytes(lines));
    desktop.dialogs().progressOff();
    // Told only after the progress notice is off, so that the two don't overlap.
    if (!written) showNotice(desktop, state.text(kMessages.fileNotWritten));
}

void copyReportToClipboard(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    if (!chooseManuscript(state, desktop, command) || !analyseChosen(state, desktop, command))
        return;
    desktop.system().busyCursor(true);
    const ReportLines lines = buildSlotReport(state, command, command.chosenSlot);
    // The same bytes as the text file gets, so pasted text and saved text agree.
    desktop.clipboard().setText(reportFileBytes(lines));
    desktop.system().busyCursor(false);
    desktop.dialogs().messageBox(state.text(kMessages.reportCopied), MessageKind::Information);
}

// Unlike the other outputs, choosing and analysing are separate steps here: the recorder needs the
// chosen slot's raster, and it must exist before the analysis starts in order to catch its
// drawing.
void saveDesignedReport(ShellState& state, Desktop& desktop, AnalysisCommand& command, bool pdf) {
    if (!chooseManuscript(state, desktop, command)) return;
    const ManuscriptSlot& chosen = state.slot[command.chosenSlot];
    RecordingFeedback recording(chosen.manuscript.raster);
    if (!analyseChosen(state, desktop, command, &recording)) return;

    // The form is built once, so after a picture is refused the dialog opens again with the same
    // proposed name and folder.
    FileDialogSpec form;
    form.title = state.text(pdf ? kMessages.pdfReportDialogTitle : kMessages.htmlReportDialogTitle);
    form.directory = chosen.pictureFolder;
    form.fileName = fromCp1252(namePart(chosen.manuscript.name)) + (pdf ? ".pdf" : ".html");
    form.defaultExtension = pdf ? "PDF" : "HTML";
    form.filters = {pdf ? FileFilter{state.text(kMessages.pdfFilesFilter), "*.PDF"}
                        : FileFilter{state.text(kMessages.htmlFilesFilter), "*.HTML"}};
    form.save = true;
    std::string path;
    for (;;) {
        path = desktop.fileDialogs().choose(form);
        if (path.empty()) return;
        const Replacing replacing = mayReplace(state, desktop, path);
        if (replacing == Replacing::Declined) return;
        // Both a new file and a confirmed replacement leave the loop.
        if (replacing != Replacing::Picture) break;
    }

    desktop.dialogs().progressOn(state.text(kMessages.savingReportNotice));
    DesignedRun run;
    run.french = state.french;
    run.fileName = fromCp1252(chosen.manuscript.name);
    run.analysedAt = QDateTime::currentDateTime();
    run.options = command.lastRun.options;
    run.realHeightCm = run.options.realHeightCm;
    // The options dialog gives every desktop run its height.
    run.heightSource = HeightSource::Option;
    run.version = "Scriptal " SCRIPTAL_VERSION;
    run.figures = pageFigures(command.lastRun, chosen.manuscript);
    run.report = buildReportModel(command.lastRun, chosen.manuscript);
    // The chart is derived from the report model, so run.report must be filled first.
    run.chart = chartData(command.lastRun, run.report, state.french);
    run.page = recording.take();
    // Both writers report success the same way, so one failure notice serves either format.
    const bool written = pdf ? writePdfReport(desktop.files(), path, run)
                             : writeHtmlReport(desktop.files(), path, run);
    desktop.dialogs().progressOff();
    if (!written) showNotice(desktop, state.text(kMessages.fileNotWritten));
}

}  // namespace scriptal
