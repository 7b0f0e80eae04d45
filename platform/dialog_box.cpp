// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_box.h"

#include <utility>

namespace scriptal {

// Builds the controls of a dialog box and reads back its result by control id, where an id with no
// recorded state reads as unchecked, empty text or no selection.
DialogControl makeControl(int id, ControlKind kind, std::string text, int x, int y, int width,
                          int height, unsigned flags) {
    DialogControl c;
    c.id = id;
    c.kind = kind;
    c.text = std::move(text);
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    c.flags = flags;
    return c;
}

// The pointer points into `controls`, so adding or removing controls can invalidate it; with
// duplicate ids the first wins.
const DialogControl* DialogSpec::control(int id) const {
    for (const auto& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

bool DialogResult::checked(int id) const {
    auto it = checks.find(id);
    return it != checks.end() && it->second;
}

std::string DialogResult::edit(int id) const {
    auto it = edits.find(id);
    return it == edits.end() ? std::string() : it->second;
}

int DialogResult::selection(int id) const {
    auto it = selections.find(id);
    return it == selections.end() ? -1 : it->second;
}

std::vector<int> DialogResult::lines(int id) const {
    // An entry here decides even when empty; only a list without one falls back to its single
    // selection, so 2 gives {2} and -1 gives {}.
    if (auto it = chosenLines.find(id); it != chosenLines.end()) return it->second;
    const int line = selection(id);
    return line >= 0 ? std::vector<int>{line} : std::vector<int>{};
}

DialogResult DialogResult::untouched(const DialogSpec& form, int button) {
    DialogResult r;
    r.button = button;
    for (const auto& c : form.controls) {
        switch (c.kind) {
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                r.checks[c.id] = (c.flags & kChecked) != 0;
                break;
            case ControlKind::Edit:
                r.edits[c.id] = c.text;
                break;
            case ControlKind::List:
                // Fills only `selections`, even for a kSeveralLines list; lines() then answers
                // from this one value.
                r.selections[c.id] = c.selected;
                break;
            // Static texts, push buttons and icons hold no user state.
            default:
                break;
        }
    }
    return r;
}

}  // namespace scriptal
