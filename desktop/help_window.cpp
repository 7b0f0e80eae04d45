// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/help_window.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "desktop/qt_desktop.h"
#include "platform/message_catalogue.h"

namespace scriptal {
namespace {

// Shows a guide in a top-level window that is built on the first successful show() and then kept,
// hidden or visible, until the object goes. show() checks the file, loads it if the browser holds
// another one, then sets the texts in the asked language. Clicked links pass through follow(),
// while the find field and the find keys meet in findFromField(), which calls find() and words the
// result. The widget pointers are filled by build(), so setTexts() and findFromField() may run
// only after it.
QString qtText(const Bilingual& text, bool french) {
    return QString::fromUtf8(french ? text.fr : text.en);
}

// The find field: Enter finds the next match, Shift+Enter the previous one, Escape goes back to
// the guide.
class FindField : public QLineEdit {
  public:
    // find gets true for a backward search. back is only borrowed: it has to live as long as the
    // field can receive keys.
    FindField(std::function<void(bool)> find, QWidget* back, QWidget* parent)
        : QLineEdit(parent), find_(std::move(find)), back_(back) {}

  protected:
    // Enter and Escape stop here and do not reach QLineEdit; other keys keep their usual editing
    // behaviour.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            find_((event->modifiers() & Qt::ShiftModifier) != 0);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            back_->setFocus(Qt::OtherFocusReason);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

  private:
    std::function<void(bool)> find_;
    QWidget* back_;
};

}  // namespace

// Made on the first call and owned by help_, so later calls return the same object. No widget
// exists yet at that point: HelpWindow builds them in show().
Help& QtDesktop::help() {
    if (!help_) help_ = std::make_unique<HelpWindow>();
    return *help_;
}

// The browser, the bar and the actions go with the window they descend from. If Qt has already
// destroyed the window, the QPointer is null and the delete does nothing.
HelpWindow::~HelpWindow() {
    delete window_;
}

// Closing only hides the window, so the pointer alone does not tell whether the guide is on the
// screen.
bool HelpWindow::isOpen() const {
    return window_ && window_->isVisible();
}

void HelpWindow::build() {
    window_ = new QWidget(nullptr, Qt::Window);
    window_->setObjectName(QStringLiteral("helpWindow"));
    // px: room for the guides' pictures, within the screen's free area.
    const QRect free = window_->screen()->availableGeometry();
    // On a free area 600 px high the height is min(700, 540) = 540; on one 1000 px high it is
    // min(700, 900) = 700.
    window_->resize(std::min(800, free.width()), std::min(700, free.height() * 9 / 10));
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(window_);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* style = window_->style();
    // The actions start without text; setTexts() words them at each show(), so the language can
    // change while the window lives.
    back_ = bar->addAction(style->standardIcon(QStyle::SP_ArrowBack), QString());
    back_->setShortcut(QKeySequence::Back);
    forward_ = bar->addAction(style->standardIcon(QStyle::SP_ArrowForward), QString());
    forward_->setShortcut(QKeySequence::Forward);
    contents_ = bar->addAction(style->standardIcon(QStyle::SP_DirHomeIcon), QString());
    bar->addSeparator();
    browser_ = new QTextBrowser(window_);
    // The browser has to exist before the field, which keeps its pointer as the place Escape goes
    // back to.
    findField_ = new FindField([this](bool backward) { findFromField(backward); }, browser_, bar);
    findField_->setClearButtonEnabled(true);
    findField_->setMaximumWidth(260);
    bar->addWidget(findField_);
    findResult_ = new QLabel(bar);
    findResult_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(findResult_);
    layout->addWidget(bar);

    // Every link goes through follow(): the guides in the window, the rest to the desktop.
    browser_->setOpenLinks(false);
    layout->addWidget(browser_);

    // The browser restores a page's place, not a section's: the section is shown again after.
    QObject::connect(back_, &QAction::triggered, browser_, [this] {
        browser_->backward();
        showSection();
    });
    QObject::connect(forward_, &QAction::triggered, browser_, [this] {
        browser_->forward();
        showSection();
    });
    QObject::connect(contents_, &QAction::triggered, browser_, &QTextBrowser::home);
    // The browser reports each change of its history, so the two buttons follow it without further
    // code, also after clearHistory().
    QObject::connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    QObject::connect(browser_, &QTextBrowser::anchorClicked, window_,
                     [this](const QUrl& link) { follow(link); });
    // textEdited comes from the user's typing only; a "not found" message then no longer fits the
    // text and is removed.
    QObject::connect(findField_, &QLineEdit::textEdited, findResult_, &QLabel::clear);
    auto* findKey = new QShortcut(QKeySequence::Find, window_);
    QObject::connect(findKey, &QShortcut::activated, findField_, [this] {
        findField_->setFocus(Qt::ShortcutFocusReason);
        findField_->selectAll();
    });
    // Escape leaves the find field for the guide, and closes the window from the guide.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window_);
    QObject::connect(escape, &QShortcut::activated, window_, [this] {
        if (findField_->hasFocus())
            browser_->setFocus(Qt::OtherFocusReason);
        else
            window_->close();
    });
    auto* findAgain = new QShortcut(QKeySequence::FindNext, window_);
    QObject::connect(findAgain, &QShortcut::activated, window_, [this] { findFromField(false); });
    auto* findBack = new QShortcut(QKeySequence::FindPrevious, window_);
    QObject::connect(findBack, &QShortcut::activated, window_, [this] { findFromField(true); });
    // Nothing has been visited yet, and the signals connected above speak only when the history
    // changes.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    // The keys scroll the guide from the start.
    browser_->setFocus(Qt::OtherFocusReason);
}

// Keeps the language for the message findFromField() may show later, and clears the present one,
// which could be in the other language.
void HelpWindow::setTexts(bool french) {
    french_ = french;
    window_->setWindowTitle(qtText(kMessages.helpWindowTitle, french));
    back_->setText(qtText(kMessages.helpBackButton, french));
    forward_->setText(qtText(kMessages.helpForwardButton, french));
    contents_->setText(qtText(kMessages.helpContentsButton, french));
    findField_->setPlaceholderText(qtText(kMessages.helpFindPlaceholder, french));
    findResult_->clear();
}

// A missing or unreadable file gives false before anything is built or changed. Asking again for
// the guide already loaded keeps the reader's place and history and only brings the window
// forward.
bool HelpWindow::show(const std::string& path, bool french) {
    const QFileInfo guide(QString::fromStdString(path));
    if (!guide.isFile() || !guide.isReadable()) return false;
    if (!window_) build();
    QUrl url = QUrl::fromLocalFile(guide.absoluteFilePath());
    // The source may name a section, as in guide.html#find, while url has none yet; without
    // dropping the fragment the same guide would count as another one and be reloaded.
    if (browser_->source().adjusted(QUrl::RemoveFragment) != url) {
        // The other language's guide: the same section, the sections having the same names in
        // both; Back does not return to the other language.
        if (isOpen()) url.setFragment(browser_->source().fragment());
        browser_->setSource(url);
        browser_->clearHistory();
    }
    setTexts(french);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

// An empty fragment leaves the scroll position the browser has just restored.
void HelpWindow::showSection() {
    const QString section = browser_->source().fragment();
    if (!section.isEmpty()) browser_->scrollToAnchor(section);
}

// The link is resolved against the page shown: from guide.html, "#find" becomes guide.html#find
// and stays in the window. The test looks at the path without the fragment, and a local file of
// another type goes to the desktop.
void HelpWindow::follow(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (target.isLocalFile() && target.path().endsWith(QStringLiteral(".html"))) {
        browser_->setSource(target);
        return;
    }
    QDesktopServices::openUrl(target);
}

// Searches from the cursor first, then once more from the opposite end, so a single match in the
// guide is found again at each call. Before build() or with an empty text the answer is false.
bool HelpWindow::find(const QString& text, bool backward) {
    if (!browser_ || text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (browser_->find(text, flags)) return true;
    // Round the guide: from the other end.
    const QTextCursor kept = browser_->textCursor();
    browser_->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
    if (browser_->find(text, flags)) return true;
    // Nothing matched in either pass: the cursor goes back, so a failed search does not lose the
    // reader's selection.
    browser_->setTextCursor(kept);
    return false;
}

// Enter in the field and the find-next and find-previous keys all end here. An empty field also
// makes find() return false, but shows no message, since nothing was looked for.
void HelpWindow::findFromField(bool backward) {
    const bool found = find(findField_->text(), backward);
    findResult_->setText(found || findField_->text().isEmpty()
                             ? QString()
                             : qtText(kMessages.helpTextNotFound, french_));
}

}  // namespace scriptal
