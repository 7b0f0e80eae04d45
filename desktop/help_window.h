// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: the user guide in a QTextBrowser of its own, beside the program's frame,
// with Back, Forward, Contents and a find field (Ctrl+F, Enter for the next match, Shift+Enter
// for the previous one). Links inside the guides are followed in the window; any other link
// (a web address, a mail address) goes to the desktop's own handler.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

#include "platform/desktop.h"

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QWidget;

namespace scriptal {

class HelpWindow : public Help {
  public:
    HelpWindow() = default;
    ~HelpWindow() override;
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    bool show(const std::string& path, bool french) override;
    bool isOpen() const override;

    // Follows a link of the guide shown: another section or guide in the window, anything
    // else to QDesktopServices::openUrl.
    void follow(const QUrl& link);
    // Selects the next match of `text` after the selection (the previous one when
    // `backward`), going round the guide; false when the guide does not hold it.
    bool find(const QString& text, bool backward = false);

    // The Qt objects, for the tests; null until the window is first shown.
    QWidget* window() const { return window_; }
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* findField() const { return findField_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* contentsAction() const { return contents_; }

  private:
    void build();
    void setTexts(bool french);
    void findFromField(bool backward);
    // Scrolls to the section the source names, if any.
    void showSection();

    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* findField_ = nullptr;
    QLabel* findResult_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* contents_ = nullptr;
    bool french_ = false;
};

}  // namespace scriptal
