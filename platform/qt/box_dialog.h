// A dialog box built from its declarative description: controls placed at their pixel
// positions inside a box of the given size. Only its push buttons close it.
#pragma once

#include <QDialog>
#include <map>

#include "platform/dialog_box.h"

namespace scriptal {

class BoxDialog : public QDialog {
  public:
    BoxDialog(const DialogSpec& box, QWidget* parent);
    int number() const { return number_; }
    QWidget* control(int id) const;
    // The push button that closed the box (0 while open) and the state of its controls.
    DialogResult result() const;

  protected:
    void reject() override {}  // Escape and the close box leave it open
    void closeEvent(QCloseEvent* event) override;

  private:
    int number_;
    int pressed_ = 0;
    std::map<int, QWidget*> controls_;
    std::map<int, ControlKind> kinds_;
};

}  // namespace scriptal
