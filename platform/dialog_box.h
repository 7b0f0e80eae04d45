// SPDX-License-Identifier: GPL-3.0-or-later
// A declarative dialog box: what the platform shows, and what the user left in it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace scriptal {

enum class ControlKind { StaticText, Edit, CheckBox, RadioButton, PushButton, List, Icon };

// Control flags.
enum ControlFlag : unsigned {
    kBorder = 1u << 0,
    kTabStop = 1u << 1,
    kCentred = 1u << 2,
    kDefaultButton = 1u << 3,
    kChecked = 1u << 4,       // initial state of a check box or radio button
    kCancelButton = 1u << 5,  // the push button that Escape presses
    kSeveralLines = 1u << 6,  // a list of which Ctrl+click and Shift+click choose several lines
};

struct DialogControl {
    int id = 0;
    ControlKind kind = ControlKind::StaticText;
    std::string text;                         // Windows-1252
    int x = 0, y = 0, width = 0, height = 0;  // px, relative to the box's client area
    unsigned flags = 0;
    std::vector<std::string> items;  // list entries, Windows-1252
    int selected = -1;               // list selection, 0-based; -1 none
};

// A control at (x, y) of the box's client area, width x height px.
DialogControl makeControl(int id, ControlKind kind, std::string text, int x, int y, int width,
                          int height, unsigned flags = 0);

struct DialogSpec {
    int box = 0;        // dialog box number: 1 the about box, 0 every other box
    std::string title;  // Windows-1252
    int x = 0, y = 0, width = 0, height = 0;  // px, screen coordinates
    std::vector<DialogControl> controls;

    const DialogControl* control(int id) const;
};

// What a modal dialog returned: the push button that closed it (0 when closed otherwise)
// and the final state of its controls.
struct DialogResult {
    int button = 0;
    std::map<int, bool> checks;        // check boxes and radio buttons by id
    std::map<int, std::string> edits;  // edit fields by id, Windows-1252
    std::map<int, int> selections;     // lists by id, 0-based, -1 none
    // Lists with kSeveralLines by id: the lines chosen, 0-based, in their order.
    std::map<int, std::vector<int>> chosenLines;

    bool checked(int id) const;
    std::string edit(int id) const;
    int selection(int id) const;
    // The lines chosen in list `id`: chosenLines, else the one selection (none for -1).
    std::vector<int> lines(int id) const;

    // The result of pressing `button` without touching any control.
    static DialogResult untouched(const DialogSpec& form, int button);
};

}  // namespace scriptal
