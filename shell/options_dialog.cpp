// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options_dialog.h"

#include <string>

#include "platform/box_centring.h"
#include "platform/message_catalogue.h"

namespace scriptal {
namespace {

// Asks for the picture's real height and three analysis switches before a run, and turns the
// answers into the options of that run. askAnalysisOptions first makes sure the manuscript has a
// height to propose, then shows the form built by optionsDialog, and on confirmation writes the
// answers back to the manuscript and the stored options. The switches are stored as integers and
// reach the run as booleans through analysisOptionsOf.
constexpr int kBoxWidth = 323;
constexpr int kBoxHeight = 190;

// An output number outside 1 to 6 gives an empty text, so the title then ends after the words
// before the destination.
std::string destination(bool french, int popup) {
    switch (popup) {
        case 1:
            return inLanguage(kMessages.onScreen, french);
        case 2:
            return inLanguage(kMessages.onPrinter, french);
        case 3:
            return inLanguage(kMessages.onDisk, french);
        case 4:
            return inLanguage(kMessages.inClipboard, french);
        case 5:
            return inLanguage(kMessages.inPdfReport, french);
        case 6:
            return inLanguage(kMessages.inHtmlReport, french);
        default:
            return "";
    }
}

unsigned checkedIf(int option) {
    // Only 1 ticks the box; another stored value shows it empty, in agreement with
    // analysisOptionsOf.
    return option == 1 ? kChecked : 0u;
}

DialogSpec optionsDialog(const StoredAnalysisOptions& stored, const Manuscript& manuscript,
                         Windows& windows, bool french, int popup) {
    DialogSpec form;
    form.box = 0;
    form.width = kBoxWidth;
    form.height = kBoxHeight;
    form.x = centredBoxX(windows.deskRect(), windows.screenWidth(), kBoxWidth);
    form.y = centredBoxY(windows.deskRect(), windows.screenHeight(), kBoxHeight);
    // Cut at the first dot, not the last: "page.v2.bmp" is titled "page". Without a dot, find
    // gives npos and the whole name is kept.
    const std::string stem = manuscript.name.substr(0, manuscript.name.find('.'));
    auto text = [french](const Bilingual& message) { return inLanguage(message, french); };
    form.title = text(kMessages.analysisOf) + stem + text(kMessages.beforeDestination) +
                 destination(french, popup);
    form.controls = {
        makeControl(kOptionsLabel, ControlKind::StaticText, text(kMessages.realHeightLabel), 5, 10,
                    225, 20, 0),
        makeControl(kOptionsHeightEdit, ControlKind::Edit, formatHeight(manuscript.realHeightCm),
                    240, 5, 64, 24, kBorder | kTabStop),
        makeControl(kOptionsMarginsBox, ControlKind::CheckBox, text(kMessages.marginsLabel), 5, 35,
                    215, 25, kTabStop | checkedIf(stored.interpretMargins)),
        makeControl(kOptionsDirectionBox, ControlKind::CheckBox, text(kMessages.directionLabel), 5,
                    65, 245, 25, kTabStop | checkedIf(stored.interpretDirection)),
        makeControl(kOptionsCleaningBox, ControlKind::CheckBox, text(kMessages.cleaningLabel), 5,
                    95, 265, 25, kTabStop | checkedIf(stored.removeIsolatedPixels)),
        makeControl(kOptionsConfirm, ControlKind::PushButton, text(kMessages.confirmButton), 235,
                    135, 75, 25, kTabStop | kDefaultButton),
        makeControl(kOptionsCancel, ControlKind::PushButton, text(kMessages.cancelButton), 5, 135,
                    75, 25, kTabStop | kCancelButton),
    };
    return form;
}

}  // namespace

AnalysisOptions analysisOptionsOf(const StoredAnalysisOptions& stored, double realHeightCm) {
    // Comparing with 1 keeps a stored value such as 2 or -1 from switching an option on.
    return {realHeightCm, stored.interpretMargins == 1, stored.interpretDirection == 1,
            stored.removeIsolatedPixels == 1};
}

std::optional<AnalysisOptions> askAnalysisOptions(StoredAnalysisOptions& stored,
                                                  Manuscript& manuscript, Desktop& desktop,
                                                  HeightsFile* heights, bool french, int popup,
                                                  bool& heightsUnreadableTold) {
    Dialogs& dialogs = desktop.dialogs();
    // Taken before a height is looked up or proposed. A proposed 5 cm that the user simply
    // confirms therefore differs from an earlier 0 and is recorded.
    const double old = manuscript.realHeightCm;
    // The order of the tests matters: the lookup runs even when the user has already been told of
    // an unreadable file, because that flag is tested last and only holds back the message.
    if (!manuscript.heightsLookedUp && !lookUpRealHeight(manuscript, heights) &&
        !heightsUnreadableTold) {
        dialogs.messageBox(inLanguage(kMessages.heightsFileUnreadable, french),
                           MessageKind::Notice);
        heightsUnreadableTold = true;
    }
    // Without a record, the height the file's resolution gives, else 5 cm; it stays in the
    // slot even when the dialog is cancelled.
    if (manuscript.realHeightCm <= 0) manuscript.realHeightCm = proposedRealHeightCm(manuscript);

    const DialogResult result =
        dialogs.runModal(optionsDialog(stored, manuscript, desktop.windows(), french, popup));
    // Leaves before the stored options are touched, so closing the dialog by other means than the
    // confirm button keeps them.
    if (result.button != kOptionsConfirm) return std::nullopt;

    // The text passes through realHeightFromText before use, so the comparison and the record
    // below work with the converted height and not with what was typed.
    manuscript.realHeightCm = realHeightFromText(result.edit(kOptionsHeightEdit));
    // Written as 1 or 0, the coding that checkedIf and analysisOptionsOf read.
    stored.interpretMargins = result.checked(kOptionsMarginsBox) ? 1 : 0;
    stored.interpretDirection = result.checked(kOptionsDirectionBox) ? 1 : 0;
    stored.removeIsolatedPixels = result.checked(kOptionsCleaningBox) ? 1 : 0;
    // The comparison comes first, so an unchanged height adds no record. A failed record is only
    // reported, and the run goes on with the confirmed height.
    if (manuscript.realHeightCm != old && !recordRealHeight(manuscript, heights))
        dialogs.messageBox(inLanguage(kMessages.heightNotRecorded, french), MessageKind::Notice);
    return analysisOptionsOf(stored, manuscript.realHeightCm);
}

}  // namespace scriptal
