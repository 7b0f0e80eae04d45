// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/analysis_command.h"

#include <algorithm>
#include <array>
#include <vector>

#include "analysis/heights_file.h"
#include "designed/chart.h"
#include "platform/box_centring.h"
#include "platform/message_catalogue.h"
#include "report/refusal_text.h"
#include "shell/options_dialog.h"
#include "shell/report_outputs.h"
#include "shell/slots_and_windows.h"
#include "variables/page_analysis.h"

namespace scriptal {
namespace {

// The choice dialog's controls.
enum ChoiceControl {
    // These ids tie each control to its answer: the dialog result is asked for the selection and
    // the chosen lines by kChoiceList, and its button is compared with kChoiceConfirm, so they
    // must stay distinct.
    kChoiceList = 100,
    kChoiceSeveral = 101,  // the line on choosing several manuscripts
    kChoiceConfirm = 102,
    kChoiceCancel = 103
};
// The size serves both the form and its centring. The widest row, the note on several manuscripts,
// starts at 280 and is 215 wide, so it ends at 495 and leaves 10 to the right edge; a wider
// control needs a wider box.
constexpr int kChoiceWidth = 505;
constexpr int kChoiceHeight = 241;

// Tells the desktop's feedback everything, and a second feedback too; only the first may stop.
class TwoFeedbacks final : public AnalysisFeedback {
  public:
    TwoFeedbacks(AnalysisFeedback& first, AnalysisFeedback* second)
        : first_(first), second_(second) {}
    void showPicture() override {
        both([](AnalysisFeedback& f) { f.showPicture(); });
    }
    void repaintPicture() override {
        both([](AnalysisFeedback& f) { f.repaintPicture(); });
    }
    void progress(AnalysisStage stage) override {
        both([stage](AnalysisFeedback& f) { f.progress(stage); });
    }
    void progressOff() override {
        both([](AnalysisFeedback& f) { f.progressOff(); });
    }
    // Asking may open a question box, so the second feedback is left out and the run gets a single
    // answer.
    bool stopRequested() override { return first_.stopRequested(); }
    void drawOnPicture() override {
        both([](AnalysisFeedback& f) { f.drawOnPicture(); });
    }
    void selectColour(int index) override {
        both([index](AnalysisFeedback& f) { f.selectColour(index); });
    }
    void point(int x, int y) override {
        both([=](AnalysisFeedback& f) { f.point(x, y); });
    }
    void line(int x1, int y1, int x2, int y2) override {
        both([=](AnalysisFeedback& f) { f.line(x1, y1, x2, y2); });
    }
    void rectangle(int x1, int y1, int x2, int y2) override {
        both([=](AnalysisFeedback& f) { f.rectangle(x1, y1, x2, y2); });
    }
    void pageCleaned(const Raster& picture) override {
        both([&picture](AnalysisFeedback& f) { f.pageCleaned(picture); });
    }
    // Answered by the first feedback alone, like stopRequested; the second one gets whatever calls
    // result from that answer.
    bool followsEachPixel() const override { return first_.followsEachPixel(); }

  private:
    template <typename Call>
    void both(Call call) {
        // The first feedback is told before the second at every call, and a null second is
        // skipped.
        call(first_);
        if (second_) call(*second_);
    }
    // Neither feedback is owned: both must outlive this object, which analyseOnDesktop keeps on
    // its stack for one run.
    AnalysisFeedback& first_;
    AnalysisFeedback* second_;
};

// Counts by adding loaded() as 0 or 1 over the slots, both ends included.
int loadedCount(const ShellState& state) {
    int n = 0;
    for (int k = kFirstSlot; k <= kLastSlot; ++k) n += state.slot[k].loaded();
    return n;
}

// The lowest loaded slot, or 0 when none is. chooseManuscript turns away an empty state before it
// uses this result as an index.
int firstLoaded(const ShellState& state) {
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        if (state.slot[k].loaded()) return k;
    return 0;
}

// Both buttons share one row at height 170 and one size, so just the place across and the flags
// vary: confirm covers 280 to 360 and cancel 400 to 480, inside the box's width of 505.
DialogControl button(int id, const std::string& text, int x, unsigned flags) {
    return makeControl(id, ControlKind::PushButton, text, x, 170, 80, 30, kTabStop | flags);
}

// The notice of each stage as the run starts it.
const Bilingual& stageNotice(AnalysisStage stage) {
    switch (stage) {
        case AnalysisStage::Scanning:
            return kMessages.scanningNotice;
        case AnalysisStage::ScanningAndCleaning:
            return kMessages.scanningAndCleaningNotice;
        // Leaves the switch for the return below it, which also gives any value outside the listed
        // stages a notice instead of running off the end of the function.
        case AnalysisStage::Analysing:
            break;
    }
    return kMessages.analysingNotice;
}

}  // namespace

DesktopFeedback::DesktopFeedback(Desktop& desktop, int imageWindow, bool french, bool cleaning)
    : desktop_(desktop),
      drawing_(desktop.drawing()),
      system_(desktop.system()),
      imageWindow_(imageWindow),
      french_(french),
      cleaning_(cleaning) {}

// The window is raised first and repainted afterwards, so the repaint is asked for with the
// picture already on top.
void DesktopFeedback::showPicture() {
    desktop_.windows().bringToTop(imageWindow_);
    desktop_.windows().repaint(imageWindow_);
}

void DesktopFeedback::repaintPicture() {
    desktop_.windows().repaint(imageWindow_);
}

void DesktopFeedback::progress(AnalysisStage stage) {
    desktop_.dialogs().progressOn(inLanguage(stageNotice(stage), french_));
}

void DesktopFeedback::progressOff() {
    desktop_.dialogs().progressOff();
}

// Returns true when the user confirms the stop. The progress notice is taken down before the
// question; after Yes it stays down, after any other answer it is put back and the scan goes on.
[[gnu::cold, gnu::noinline]] bool DesktopFeedback::confirmStop() {
    Dialogs& dialogs = desktop_.dialogs();
    dialogs.progressOff();
    if (dialogs.messageBox(inLanguage(kMessages.stopScanQuestion, french_),
                           MessageKind::Confirmation) == MessageAnswer::Yes)
        return true;
    // The wording follows the cleaning option given to the constructor, since this call is not
    // told which stage was interrupted.
    dialogs.progressOn(inLanguage(
        cleaning_ ? kMessages.resumedScanningAndCleaningNotice : kMessages.scanningNotice,
        french_));
    return false;
}

void DesktopFeedback::drawOnPicture() {
    drawing_.target(imageWindow_);
}

void DesktopFeedback::selectColour(int index) {
    // The palette is read at 0 to 15; an index outside that range is ignored and the colour set
    // before stays in force.
    if (index < 0 || index > 15) return;
    const PaletteColour& c = kDrawingPalette[static_cast<size_t>(index)];
    drawing_.setColor({c.r, c.g, c.b});
}

void DesktopFeedback::rectangle(int x1, int y1, int x2, int y2) {
    drawing_.rectangle(x1, y1, x2, y2);
}

void DesktopFeedback::pageCleaned(const Raster& picture) {
    drawing_.writeBits(imageWindow_, picture);
}

AnalysisResult analyseOnDesktop(Desktop& desktop, Manuscript& manuscript,
                                const AnalysisOptions& options, bool french,
                                AnalysisFeedback* alsoTold) {
    DesktopFeedback feedback(desktop, manuscript.imageWindow, french, options.removeIsolatedPixels);
    // Built in every case but handed to the run only when there is a second feedback; otherwise
    // the desktop's own feedback is passed directly, without the forwarding.
    TwoFeedbacks both(feedback, alsoTold);
    AnalysisOptions page = options;
    // The scaling is done on a copy: with a share of 0.5, a height of 29.7 cm is analysed as 14.85
    // cm, while the caller's options keep 29.7.
    if (manuscript.heightShare != 1) page.realHeightCm *= manuscript.heightShare;
    AnalysisResult result =
        analysePreparedPage(manuscript.raster, manuscript.preparation, page,
                            alsoTold ? both : static_cast<AnalysisFeedback&>(feedback));
    // Puts back the options as the caller gave them, so that the result carries the unscaled
    // height; analyseWriter passes these options on to the merged run.
    result.options = options;
    // What the drawing left over the picture means, while it stays there.
    desktop.windows().setPictureLegend(manuscript.imageWindow,
                                       result.outcome == AnalysisOutcome::Report
                                           ? inLanguage(kMessages.drawingLegend, french)
                                           : std::string());
    // These two refusals are explained in a box. Any other outcome without a report returns
    // silently, and callers learn of it from the outcome.
    if (result.outcome == AnalysisOutcome::Rejected ||
        result.outcome == AnalysisOutcome::NoTextLine)
        desktop.dialogs().messageBox(analysisImpossibleText(french),
                                     refusalReasonText(result, french, &manuscript.preparation),
                                     MessageKind::Notice);
    return result;
}

// Both callbacks hold the command by reference, so it must live as long as the state may call
// them.
void installAnalysisCommand(ShellState& state, AnalysisCommand& command) {
    state.analysisOutput = [&command](ShellState& s, Desktop& d, int entry) {
        runOutput(s, d, command, entry);
    };
    state.reportLines = [&command](ShellState& s, int slot) {
        return buildSlotReport(s, command, slot);
    };
}

void runOutput(ShellState& state, Desktop& desktop, AnalysisCommand& command, int entry) {
    // Recorded before the output starts, because askOptionsOf hands the chosen output to the
    // options dialog.
    state.chosenOutput = entry;
    switch (entry) {
        case kOutputScreen:
            showReportWindow(state, desktop, command);
            break;
        case kOutputPrinter:
            printReport(state, desktop, command);
            break;
        case kOutputDisk:
            saveReportToFile(state, desktop, command);
            break;
        case kOutputClipboard:
            copyReportToClipboard(state, desktop, command);
            break;
        // The two designed reports share one routine; its last argument is true for PDF and false
        // for HTML.
        case kOutputPdf:
        case kOutputHtml:
            saveDesignedReport(state, desktop, command, entry == kOutputPdf);
            break;
        default:
            break;
    }
}

// Exactly one loaded manuscript sets singleManuscript and skips the dialog; with none, neither
// branch runs, a case chooseManuscript has already refused.
void askManuscriptIfSeveral(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    command.singleManuscript = false;
    const int count = loadedCount(state);
    if (count == 1) command.singleManuscript = true;
    if (count > 1) manuscriptChoiceDialog(state, desktop, command);
}

void manuscriptChoiceDialog(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    command.choiceCancelled = false;
    const Windows& windows = desktop.windows();
    DialogSpec form;
    form.box = 0;
    form.width = kChoiceWidth;
    form.height = kChoiceHeight;
    form.x = centredBoxX(windows.deskRect(), windows.screenWidth(), kChoiceWidth);
    form.y = centredBoxY(windows.deskRect(), windows.screenHeight(), kChoiceHeight);
    form.title = state.text(kMessages.manuscriptChoiceTitle);

    // The slot of each line of the list.
    std::vector<int> slotOfListLine;
    DialogControl list = makeControl(kChoiceList, ControlKind::List, "", 10, 10, 250, 200,
                                     kBorder | kTabStop | kSeveralLines);
    for (int k = kFirstSlot; k <= kLastSlot; ++k) {
        if (!state.slot[k].loaded()) continue;
        list.items.push_back(state.slot[k].manuscript.name);
        slotOfListLine.push_back(k);
    }
    // With nothing to list, the dialog is not shown and chosenSlot stays as it was; the
    // preselection below needs at least one line.
    if (slotOfListLine.empty()) return;
    // The manuscript of the active window, picture or report; else the last one.
    list.selected = static_cast<int>(slotOfListLine.size()) - 1;
    const int active = windows.activeWindow();
    // The range is tested before the window number is turned into a slot. A document window whose
    // slot is not in the list leaves the last line selected.
    if (active >= 2 && active <= kLastDocumentWindow) {
        const auto at =
            std::find(slotOfListLine.begin(), slotOfListLine.end(), slotOfWindow(active));
        if (at != slotOfListLine.end())
            list.selected = static_cast<int>(at - slotOfListLine.begin());
    }
    // The preselected manuscript is stored before the dialog runs, so chosenSlot still names a
    // loaded slot if the result gives no valid line.
    command.chosenSlot = slotOfListLine[static_cast<size_t>(list.selected)];
    // Return or a double click in the list confirms, Escape cancels.
    form.controls = {
        list, button(kChoiceConfirm, state.text(kMessages.confirmButton), 280, kDefaultButton),
        button(kChoiceCancel, state.text(kMessages.cancelButton), 400, kCancelButton),
        makeControl(kChoiceSeveral, ControlKind::StaticText,
                    state.text(kMessages.severalManuscripts), 280, 80, 215, 80)};

    const DialogResult result = desktop.dialogs().runModal(form);
    const int line = result.selection(kChoiceList);
    if (line >= 0 && line < static_cast<int>(slotOfListLine.size()))
        command.chosenSlot = slotOfListLine[line];
    // Several lines: one writer's pages, the first of them the report's manuscript.
    command.writerSlots.clear();
    // List lines are mapped to slots here: if the list stands for slots 1, 2 and 4, choosing its
    // first and third lines gives writerSlots 1 and 4, and chosenSlot becomes 1. A single chosen
    // line is no writer's set and is cleared again below.
    for (const int chosen : result.lines(kChoiceList))
        if (chosen >= 0 && chosen < static_cast<int>(slotOfListLine.size()))
            command.writerSlots.push_back(slotOfListLine[static_cast<size_t>(chosen)]);
    if (command.writerSlots.size() < 2)
        command.writerSlots.clear();
    else
        command.chosenSlot = command.writerSlots.front();
    // Only the confirm button goes on; the box closed any other way counts as cancelled.
    if (result.button != kChoiceConfirm) command.choiceCancelled = true;
}

bool chooseManuscript(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    // The last command's writer must go first: left in place, its slots would send analyseChosen
    // into a run over several pages, and its count would put the writer's lines at the head of a
    // single manuscript's report.
    command.writerSlots.clear();
    command.writer = {};
    if (loadedCount(state) == 0) return false;
    askManuscriptIfSeveral(state, desktop, command);
    // choiceCancelled is reset only when the dialog function runs, so with a single manuscript it
    // may be left from an earlier command and is not consulted.
    if (!command.singleManuscript && command.choiceCancelled) return false;
    if (command.singleManuscript) command.chosenSlot = firstLoaded(state);
    return true;
}

namespace {

// The options dialog of manuscript `m`, with the heights file's record of it.
std::optional<AnalysisOptions> askOptionsOf(ShellState& state, Desktop& desktop,
                                            AnalysisCommand& command, Manuscript& m) {
    // Made even for an empty path, but the dialog then receives a null pointer in its place. An
    // empty result makes the callers give up the run.
    HeightsFile heights(desktop.files(), command.heightsPath);
    return askAnalysisOptions(state.options, m, desktop,
                              command.heightsPath.empty() ? nullptr : &heights, state.french,
                              state.chosenOutput, command.heightsUnreadableTold);
}

// The writer's pages, each with its options dialog and run, as one run: the pages reported
// counted into one table, the margins those of the page of most lines.
bool analyseWriter(ShellState& state, Desktop& desktop, AnalysisCommand& command,
                   AnalysisFeedback* alsoTold) {
    std::vector<AnalysisResult> runs;
    // One run is added per slot, in the order of writerSlots; the lookup of the lead's slot
    // further down relies on this.
    runs.reserve(command.writerSlots.size());
    WriterCount count;
    count.pages = static_cast<int>(command.writerSlots.size());
    for (const int slot : command.writerSlots) {
        Manuscript& m = state.slot[slot].manuscript;
        const std::optional<AnalysisOptions> options = askOptionsOf(state, desktop, command, m);
        // Giving up at one page abandons the whole set, the pages already analysed included;
        // lastRun and the writer count are not yet written.
        if (!options) return false;
        // The drawing recorded is the report's manuscript's.
        runs.push_back(analyseOnDesktop(desktop, m, *options, state.french,
                                        slot == command.chosenSlot ? alsoTold : nullptr));
    }
    // The parts and the lead point into runs, which is complete by now and must not grow or be
    // reordered until the merge is done.
    std::vector<RunPart> parts;
    const AnalysisResult* lead = nullptr;
    for (const AnalysisResult& run : runs) {
        if (run.outcome != AnalysisOutcome::Report) continue;
        parts.push_back({&run, 0, 0});
        ++count.pagesReported;
        count.lines += run.record.lineCount;
        // The strict comparison keeps the earlier page on a tie: with 12, 20 and 20 lines the
        // second page leads, and count.lines comes to 52.
        if (!lead || run.record.lineCount > lead->record.lineCount) lead = &run;
    }
    if (!lead) return false;
    command.lastRun = mergeRuns(parts, lead->options);
    // The margins are the lead page's: the pages' own frames differ.
    command.lastRun.state.firstInkColumn = lead->state.firstInkColumn;
    command.lastRun.state.lastInkColumn = lead->state.lastInkColumn;
    command.lastRun.state.firstInkRow = lead->state.firstInkRow;
    command.lastRun.state.lastInkRow = lead->state.lastInkRow;
    // The lead's position in runs is also its position in writerSlots, since refused pages keep
    // their place in runs and are left out of parts only.
    count.leadSlot = command.writerSlots[static_cast<size_t>(lead - runs.data())];
    // Stored last, so that a set without any reported page leaves the count cleared by
    // chooseManuscript and later reports are not headed as a writer's.
    command.writer = count;
    return true;
}

}  // namespace

bool analyseChosen(ShellState& state, Desktop& desktop, AnalysisCommand& command,
                   AnalysisFeedback* alsoTold) {
    if (command.writerSlots.size() >= 2) return analyseWriter(state, desktop, command, alsoTold);
    Manuscript& m = state.slot[command.chosenSlot].manuscript;
    // The options dialog changes the options program-wide.
    const std::optional<AnalysisOptions> options = askOptionsOf(state, desktop, command, m);
    // Leaving the options dialog keeps the previous lastRun; a run that starts replaces it even
    // when it ends without a report, so callers must go by the returned value.
    if (!options) return false;
    command.lastRun = analyseOnDesktop(desktop, m, *options, state.french, alsoTold);
    return command.lastRun.outcome == AnalysisOutcome::Report;
}

ReportLines buildSlotReport(ShellState& state, const AnalysisCommand& command, int slot) {
    // A writer's report names the page that stands for its margins, as the batch tool's.
    const int named = command.writer.pages > 0 ? command.writer.leadSlot : slot;
    ReportLines lines = buildReport(state.french, command.lastRun, state.slot[named].manuscript);
    if (command.writer.pages > 0) {
        // As the batch tool's writer report begins: the writer's pages and lines.
        std::string names;
        for (const int page : command.writerSlots)
            names += (names.empty() ? "" : ", ") + namePart(state.slot[page].manuscript.name);
        std::string first = state.text(kMessages.writerPages);
        const std::string values[] = {names, std::to_string(command.writer.pages),
                                      std::to_string(command.writer.pagesReported),
                                      std::to_string(command.writer.lines)};
        // Fills %1 to %4 with the page names, the pages chosen, the pages reported and the line
        // total, each at its first occurrence; a placeholder absent from the message is passed
        // over.
        for (int i = 0; i < 4; ++i) {
            const std::string mark = "%" + std::to_string(i + 1);
            if (const size_t at = first.find(mark); at != std::string::npos)
                first.replace(at, mark.size(), values[i]);
        }
        // Two lines go in front, the writer's line and a nearly blank one, which is why the length
        // limit is applied after this step: the cut then falls at the end of the report.
        lines.insert(lines.begin(), {first, " "});
    }
    if (static_cast<int>(lines.size()) > kMaxReportLines) lines.resize(kMaxReportLines);
    // The count goes to the slot asked for, which in a writer's report may differ from the slot
    // whose manuscript is named.
    state.slot[slot].reportLineCount = static_cast<int>(lines.size());
    return lines;
}

void showReportWindow(ShellState& state, Desktop& desktop, AnalysisCommand& command) {
    if (!chooseManuscript(state, desktop, command)) return;
    const int w = reportWindowOf(command.chosenSlot);
    Windows& win = desktop.windows();
    // An open report window ends the command here, without an options dialog or a new run; it must
    // be closed before the manuscript can be analysed again for the screen.
    if (win.exists(w)) {
        // The report shown stays the one built when the window was opened.
        if (win.iconized(w)) {
            win.restore(w);
            win.retitle(w, state.windowTitles[w]);
        }
        win.bringToTop(w);
        return;
    }
    if (!analyseChosen(state, desktop, command)) return;
    // The title is stored before the window is opened, and the restore branch above reads it again
    // later.
    state.windowTitles[w] =
        state.text(kMessages.analysisOf) + namePart(state.slot[command.chosenSlot].manuscript.name);
    openDocumentWindow(state, desktop, w);
    const ReportModel report =
        buildReportModel(command.lastRun, state.slot[command.chosenSlot].manuscript);
    // The chart is attached by window number, so this comes after the window has been opened; its
    // words follow the language in force at this moment.
    win.setReportChart(w, chartSvg(chartData(command.lastRun, report, state.french), state.french));
}

}  // namespace scriptal
