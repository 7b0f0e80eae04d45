// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog box built from its declarative description: controls placed at their pixel
// positions inside a box of the given size, widened where its title needs more. Only its push
// buttons close it: Return presses the default button, Escape the cancel button or the only
// button, a double click in a list the default button.
#pragma once

#include <QDialog>
#include <map>

class QPushButton;

#include "platform/dialog_box.h"

namespace scriptal {

// The width, px, that a box's title needs in a window manager's title bar: the title in bold,
// as window managers commonly write it, beside the bar's icon and three buttons.
int titleBarWidth(const QString& title);

class BoxDialog : public QDialog {
  public:
    BoxDialog(const DialogSpec& box, QWidget* parent);
    int number() const { return number_; }
    QWidget* control(int id) const;
    // The push button that closed the box (0 while open) and the state of its controls.
    DialogResult result() const;

  protected:
    void reject() override;  // Escape: the cancel button, else the box stays open
    void closeEvent(QCloseEvent* event) override;

  private:
    int number_;
    int pressed_ = 0;
    QPushButton* escapeButton_ = nullptr;
    std::map<int, QWidget*> controls_;
    std::map<int, ControlKind> kinds_;
};

}  // namespace scriptal
