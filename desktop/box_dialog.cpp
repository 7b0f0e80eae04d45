// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/box_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

#include "platform/cp1252.h"

namespace scriptal {
namespace {

// px: a title bar's icon, three buttons and their margins, at about 28 px each.
constexpr int kTitleBarRoom = 120;

// The box descriptions hold Windows-1252 text, which goes through UTF-8 to a QString; result()
// converts edited text back.
QString text(const std::string& cp1252) {
    return QString::fromStdString(fromCp1252(cp1252));
}

}  // namespace

// Adds the fixed room to the measured title: one 200 px wide needs 320.
int titleBarWidth(const QString& title) {
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
}

// Creates each control as a child of the box and files it under its id in controls_ and kinds_,
// which control() and result() read. Ids should differ, since a later control takes an earlier
// one's place in both maps.
BoxDialog::BoxDialog(const DialogSpec& box, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      number_(box.box) {
    setWindowTitle(text(box.title));
    // A window manager cuts a title wider than its bar: the box widens about its centre.
    const int width = std::max(box.width, titleBarWidth(windowTitle()));
    const int widened = (width - box.width) / 2;  // px: the controls stay centred with it
    setFixedSize(width, box.height);
    // With a box of 200 and a title needing 300, the box moves 50 px left and its controls 50 px
    // right within it, so they keep their place on the screen.
    move(box.x - (width - box.width) / 2, box.y);
    QWidget* focus = nullptr;
    QPushButton* defaultButton = nullptr;
    std::vector<QPushButton*> buttons;
    QWidget* firstList = nullptr;
    QWidget* firstTabStop = nullptr;
    for (const DialogControl& c : box.controls) {
        QWidget* widget = nullptr;
        switch (c.kind) {
            case ControlKind::StaticText: {
                auto* label = new QLabel(text(c.text), this);
                label->setAlignment(((c.flags & kCentred) ? Qt::AlignHCenter : Qt::AlignLeft) |
                                    Qt::AlignVCenter);
                if (c.flags & kBorder) label->setFrameStyle(QFrame::Box | QFrame::Plain);
                // A text given the height of several lines wraps in its width.
                label->setWordWrap(c.height >= 2 * label->fontMetrics().height());
                widget = label;
                break;
            }
            case ControlKind::Edit:
                widget = new QLineEdit(text(c.text), this);
                break;
            case ControlKind::CheckBox: {
                auto* check = new QCheckBox(text(c.text), this);
                check->setChecked(c.flags & kChecked);
                widget = check;
                break;
            }
            case ControlKind::RadioButton: {
                // Radio buttons of one box form one group.
                auto* radio = new QRadioButton(text(c.text), this);
                radio->setChecked(c.flags & kChecked);
                widget = radio;
                break;
            }
            case ControlKind::PushButton: {
                auto* button = new QPushButton(text(c.text), this);
                const bool isDefault = c.flags & kDefaultButton;
                // Push buttons in a QDialog are auto-default unless told otherwise, and one with
                // the focus would then take Return from the default button.
                button->setAutoDefault(isDefault);
                button->setDefault(isDefault);
                if (isDefault) focus = defaultButton = button;
                if (c.flags & kCancelButton) escapeButton_ = button;
                buttons.push_back(button);
                // Copied because the click comes after the loop, when the reference c can no
                // longer be used.
                const int id = c.id;
                // pressed_ is set before done(), so that closeEvent lets the box go and result()
                // can name the button. Every button ends with Accepted, the cancel button too, so
                // only pressed_ tells them apart.
                connect(button, &QPushButton::clicked, this, [this, id] {
                    pressed_ = id;
                    done(QDialog::Accepted);
                });
                widget = button;
                break;
            }
            case ControlKind::List: {
                auto* list = new QListWidget(this);
                for (const std::string& item : c.items) list->addItem(text(item));
                // result() later recognises a list of several lines by this mode.
                if (c.flags & kSeveralLines)
                    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
                // A negative value selects no row here.
                if (c.selected >= 0) list->setCurrentRow(c.selected);
                list->setFrameShape((c.flags & kBorder) ? QFrame::Box : QFrame::NoFrame);
                if (!firstList) firstList = list;
                widget = list;
                break;
            }
            case ControlKind::Icon: {
                auto* icon = new QLabel(this);
                icon->setPixmap(QApplication::windowIcon().pixmap(c.width, c.height));
                widget = icon;
                break;
            }
        }
        widget->setGeometry(c.x + widened, c.y, c.width, c.height);
        // Buttons, edits and lists take the focus by click and by Tab even without kTabStop; other
        // kinds without the flag keep their widget's own policy.
        widget->setFocusPolicy((c.flags & kTabStop) || c.kind == ControlKind::PushButton ||
                                       c.kind == ControlKind::Edit || c.kind == ControlKind::List
                                   ? Qt::StrongFocus
                                   : widget->focusPolicy());
        if (!firstTabStop && (c.flags & kTabStop)) firstTabStop = widget;
        controls_[c.id] = widget;
        kinds_[c.id] = c.kind;
    }
    // With several buttons and none marked as cancel, this stays null and reject() does nothing.
    if (!escapeButton_ && buttons.size() == 1) escapeButton_ = buttons.front();
    // The double click goes through the button's click(), so it records pressed_ like a real
    // press. Without a default button it closes nothing.
    if (defaultButton) {
        for (auto* list : findChildren<QListWidget*>())
            connect(list, &QListWidget::itemDoubleClicked, defaultButton, &QPushButton::click);
    }
    // The focus goes to the default button, else to the list, else to the first tab stop.
    if (!focus) focus = firstList ? firstList : firstTabStop;
    if (focus) focus->setFocus();
}

// Null for an id the box does not have, so callers must check.
QWidget* BoxDialog::control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Reads the widgets as they stand at the call, so it also works while the box is open, with button
// 0.
DialogResult BoxDialog::result() const {
    DialogResult answer;
    answer.button = pressed_;
    for (const auto& [id, widget] : controls_) {
        // Both maps are filled together, so at() finds each id. The kind also decides the casts
        // below and must match the widget created for it.
        switch (kinds_.at(id)) {
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                answer.checks[id] = static_cast<QAbstractButton*>(widget)->isChecked();
                break;
            case ControlKind::Edit:
                answer.edits[id] = toCp1252(static_cast<QLineEdit*>(widget)->text().toStdString());
                break;
            case ControlKind::List: {
                const auto* list = static_cast<QListWidget*>(widget);
                // -1 when the list has no current row.
                answer.selections[id] = list->currentRow();
                if (list->selectionMode() != QAbstractItemView::ExtendedSelection) break;
                // Taking the reference creates the entry, so a list of several lines with nothing
                // selected still answers with an empty vector, while a single-choice list has no
                // entry at all.
                std::vector<int>& chosen = answer.chosenLines[id];
                for (int row = 0; row < list->count(); ++row)
                    if (list->item(row)->isSelected()) chosen.push_back(row);
                break;
            }
            default:
                break;
        }
    }
    return answer;
}

// Clicks the button instead of calling QDialog::reject(), so that Escape leaves through the same
// path as a press and sets pressed_.
void BoxDialog::reject() {
    if (escapeButton_) escapeButton_->click();
}

void BoxDialog::closeEvent(QCloseEvent* event) {
    // A modal box refuses to close until a button has set pressed_, so its caller gets an answer.
    // A box that is not modal passes the event on to QDialog.
    if (pressed_ == 0 && isModal()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace scriptal
