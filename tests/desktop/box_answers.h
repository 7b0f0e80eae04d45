// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal boxes and floating menus that a test expects, and turns every other box
// into a failure that names it, never into a wait without end.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <string>

class QWidget;

namespace scriptal::testing {

// The answers are taken in the order given, one for each box or menu that comes up while the
// object lives. A box that comes up with no answer left fails the test at once and is closed;
// a box still open `kStillOpenBound` after its answer fails the test and is closed; answers
// left unused fail the test when the object goes.
class BoxAnswers : public QObject {
  public:
    using Answer = std::function<void(QWidget*)>;
    // Long enough for any answer on a loaded machine; only a box that its answer did not
    // close waits this long.
    static constexpr std::chrono::seconds kStillOpenBound{20};

    explicit BoxAnswers(std::chrono::milliseconds stillOpenBound = kStillOpenBound);
    ~BoxAnswers() override;
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    void then(Answer answer);
    bool done() const { return answers_.empty(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void answer(QPointer<QWidget> box);

    std::chrono::milliseconds stillOpenBound_;
    std::deque<Answer> answers_;
};

// What a failure says of a box: its kind, title and texts.
std::string describeBox(const QWidget* box);
// Closes a box as its close button would.
void closeBox(QWidget* box);

// Answers.
// Types `path` into the file dialog's name field, as a user would, and accepts it.
BoxAnswers::Answer chooseFile(const std::string& path);
// Presses `key` in the widget of the box that has the focus.
BoxAnswers::Answer pressKey(Qt::Key key);
// Clicks a message box's button, after keeping its text in `text` when given.
BoxAnswers::Answer clickButton(QMessageBox::StandardButton button, QString* text = nullptr);

// Lets Qt deliver the pending events, and the shell handle them.
void settle();

}  // namespace scriptal::testing
