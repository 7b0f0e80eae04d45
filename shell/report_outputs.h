// SPDX-License-Identifier: GPL-3.0-or-later
// The report on paper, in a text file and on the clipboard, and the page layout of printing.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "shell/analysis_command.h"
#include "shell/shell_state.h"

namespace scriptal {

// ---- Page layout of printing (printer dots) ----

// The margins in dots at 300 dpi: printDots scales them to the printer's resolution, so that
// they keep their size on paper (12.7 mm and 1.7 mm).
inline constexpr int kPrintLeft = 150;  // left margin of every line
inline constexpr int kPrintTop = 20;    // top of the first line of a page

// `dotsAt300Dpi` at the printer's `dotsPerInch`, truncated.
int printDots(int dotsAt300Dpi, int dotsPerInch);

// The print font's height: 12 points at `dotsPerInch`, 12 x dpi / 72 dots, truncated.
int printFontHeight(int dotsPerInch);

// One printed line: its top and its index in the report (from 0).
struct PrintedLine {
    int y = 0;
    int line = 0;
};
using PrintedPageLayout = std::vector<PrintedLine>;

// The pages of `copies` copies of a report of `lineCount` lines `lineHeight` dots high. Each
// copy starts on a new page; lines follow one below the other from y = 20, and after a line
// whose bottom lies more than printableHeight - 4 lineHeight down, the next one starts a new
// page. A copy ending just after such a break leaves no empty page.
std::vector<PrintedPageLayout> printPages(int lineCount, int copies, int lineHeight,
                                          int printableHeight, int topDots = kPrintTop);

// ---- The outputs ----

// The printer. After the common sequence, the print dialog (copies), then every copy of the
// report 12.7 mm from the left (150 dots at 300 dpi) in the print font.
void printReport(ShellState& state, Desktop& desktop, AnalysisCommand& command);

// The file dialog of the text file, titled `title`, opening in `directory` with `fileName`
// proposed; the chosen path goes to `fileName` ("" when cancelled).
void chooseTextFile(ShellState& state, Desktop& desktop, const std::string& title,
                    const std::string& directory, std::string& fileName);

// The name the text-file dialog proposes for the report of `slot`: the manuscript's base name
// with ".TXT", Windows-1252.
std::string reportFileName(const ShellState& state, int slot);

// The text file. After the common sequence, the file dialog (the manuscript's name with .TXT,
// in the folder of the last text file saved, else the picture's) until a name with a base is
// chosen or the user cancels, then the overwrite question naming the file, then the report's lines
// with CR LF ends. The file is replaced whole or left as it was; a failed write says so.
void saveReportToFile(ShellState& state, Desktop& desktop, AnalysisCommand& command);

// The clipboard. After the common sequence, the report's lines with CR LF ends as plain text,
// then the information box.
void copyReportToClipboard(ShellState& state, Desktop& desktop, AnalysisCommand& command);

// The designed report (`pdf`, else HTML). After the common sequence with the run's drawing
// recorded, the save dialog (the picture's base name with .pdf or .html, in the picture's
// folder), then the file; a failed write says so.
void saveDesignedReport(ShellState& state, Desktop& desktop, AnalysisCommand& command, bool pdf);

}  // namespace scriptal
