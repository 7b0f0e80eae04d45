/*
 * Lets the user set a picture's real height and the analysis options in a modal dialog, then
 * writes the answers back to the manuscript slot and the analysis state. The slot's height is
 * settled first, from the heights file or a default, because the form is built from it. The form
 * and the code that reads the answers share the control numbers. Confirming stores the options and
 * may append a height record; any other button clears optionsConfirmed and leaves the options as
 * they were.
 */
#include "analysis/real_height.h"

#include <cmath>
#include <string>

#include "platform/box_centring.h"
#include "platform/cp1252.h"

namespace scriptal {
namespace {

constexpr double kDefaultHeight = 5;  // cm
constexpr int kBoxWidth = 323;
constexpr int kBoxHeight = 190;

enum Control { kLabel = 100, kHeight, kMargins, kDirection, kDepixel, kConfirm, kCancel };

// Only the French text for 1 has an accent, so it alone needs converting to CP1252. A number
// outside 1 to 4 gives an empty string.
std::string destination(bool french, int popup) {
    switch (popup) {
        case 1:
            return french ? toCp1252("sur l'écran") : "screen";
        case 2:
            return french ? "sur l'imprimante" : "printer";
        case 3:
            return french ? "sur disque" : "disk";
        case 4:
            return french ? "dans le Presse-papiers" : "clipboard";
        default:
            return "";
    }
}

unsigned checkedIf(int option) {
    return option == 1 ? kChecked : 0u;
}

DialogSpec optionsDialog(const AnalysisState& s, const Manuscript& m, Windows& w, bool french,
                         int popup) {
    DialogSpec form;
    form.box = 0;
    form.width = kBoxWidth;
    form.height = kBoxHeight;
    form.x = centredBoxX(w.deskRect(), w.screenWidth(), kBoxWidth);
    form.y = centredBoxY(w.deskRect(), w.screenHeight(), kBoxHeight);
    // Cuts at the first point, so "a.b.tif" gives "a"; a name without a point is kept whole.
    const std::string stem = m.name.substr(0, m.name.find('.'));
    form.title = french ? "Analyse de " + stem + " " + destination(true, popup)
                        : "Analysis of " + stem + " on " + destination(false, popup);

    const AnalysisOptions& o = s.options;
    auto text = [french](const char* fr, const char* en) {
        return french ? toCp1252(fr) : std::string(en);
    };
    form.controls = {
        makeControl(kLabel, ControlKind::StaticText,
                    text("Hauteur réelle de l'image en cm :", "True height of the picture in cm :"),
                    5, 10, 225, 20, 0),
        makeControl(kHeight, ControlKind::Edit, formatHeight(m.realHeightCm), 240, 5, 64, 24,
                    kBorder | kTabStop),
        makeControl(kMargins, ControlKind::CheckBox,
                    text("Interpréter les marges", "Interpret margins"), 5, 35, 215, 25,
                    kTabStop | checkedIf(o.interpretMargins)),
        makeControl(kDirection, ControlKind::CheckBox,
                    text("Interpréter la direction des lignes", "Interpret lines inclination"), 5,
                    65, 245, 25, kTabStop | checkedIf(o.interpretDirection)),
        makeControl(kDepixel, ControlKind::CheckBox,
                    text("Eliminer les pixels isolés de l'image", "Clean isolated pixels"), 5, 95,
                    265, 25, kTabStop | checkedIf(o.removeIsolatedPixels)),
        makeControl(kConfirm, ControlKind::PushButton, text("Confirmer", "Ok"), 235, 135, 75, 25,
                    kTabStop | kDefaultButton),
        makeControl(kCancel, ControlKind::PushButton, text("Annuler", "Cancel"), 5, 135, 75, 25,
                    kTabStop),
    };
    return form;
}

}  // namespace

void askAnalysisOptions(AnalysisState& s, Manuscript& m, Desktop& d, HeightsFile* heights,
                        bool french, int popup) {
    // Taken before the lookup and the default: with 0 in the slot, confirming a proposed 5 counts
    // as a change and is recorded.
    const double old = m.realHeightCm;
    s.optionsConfirmed = true;
    // The lookup sets the flag whether or not it finds a record, so later dialogs start from the
    // height held in the slot.
    if (!m.heightsLookedUp) lookUpRealHeight(m, heights);
    // The default stays in the slot even when the dialog is cancelled.
    if (m.realHeightCm <= 0) m.realHeightCm = kDefaultHeight;

    const DialogResult result =
        d.dialogs().runModal(optionsDialog(s, m, d.windows(), french, popup));

    if (result.button == kConfirm) {
        // Only the number at the start counts: "12.5 cm" gives 12.5, "12,5" gives 12.
        const double h = parseHeight(result.edit(kHeight));
        // A text that is not a positive number (or is too long to hold) gives the default.
        m.realHeightCm = h > 0 && std::isfinite(h) ? h : kDefaultHeight;
        s.options.interpretMargins = result.checked(kMargins) ? 1 : 0;
        s.options.interpretDirection = result.checked(kDirection) ? 1 : 0;
        s.options.removeIsolatedPixels = result.checked(kDepixel) ? 1 : 0;
    } else {
        s.optionsConfirmed = false;
    }

    // The heights file only grows, so an unchanged height adds no record.
    if (s.optionsConfirmed && m.realHeightCm != old) recordRealHeight(m, heights);
}

}  // namespace scriptal
