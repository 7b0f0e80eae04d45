// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/help_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include "desktop/qt_desktop.h"

// Shows QStrings as text in the failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace scriptal::testing {
namespace {

// SCRIPTAL_GUIDES must be a string literal, as QStringLiteral takes nothing else. It names the
// directory that holds the guides and their pictures.
const QString kGuides = QStringLiteral(SCRIPTAL_GUIDES);

// The file name is read as Latin-1, the title and the word as UTF-8. The word must be in lower
// case, since the selection is lowered before the two are compared.
struct Guide {
    const char* file;
    bool french;
    const char* title;
    const char* word;  // a word of the section on the limits of graphology
};
// The tests below pick a guide by its index: 0 is the English one, 1 the French one. Keep this
// order.
const Guide kGuidesByLanguage[] = {
    {"scriptae.html", false, "Scriptal - Help", "consent"},
    {"scriptaf.html", true, "Scriptal - Aide", "accord"},
};

std::string guidePath(const Guide& guide) {
    return QDir(kGuides).filePath(QString::fromLatin1(guide.file)).toStdString();
}

// Records the links the help window hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    // QDesktopServices calls this slot by its name, "open", with the URL as its argument. That
    // needs Q_OBJECT, and so the .moc file included at the end.
    void open(const QUrl& url) { urls.push_back(url); }
};

// Each guide gets a fresh window, so its history starts empty. The steps build on each other: Back
// needs the section followed before it, and the search from the end needs the position of the
// first match.
TEST(HelpWindow, ShowsTheGuideFollowsItsLinksAndFinds) {
    for (const Guide& guide : kGuidesByLanguage) {
        SCOPED_TRACE(guide.file);
        HelpWindow help;
        EXPECT_FALSE(help.isOpen());
        ASSERT_TRUE(help.show(guidePath(guide), guide.french));
        EXPECT_TRUE(help.isOpen());
        EXPECT_EQ(help.window()->windowTitle(), QString::fromUtf8(guide.title));
        QTextBrowser* browser = help.browser();
        EXPECT_EQ(browser->source().fileName(), QString::fromLatin1(guide.file));
        EXPECT_FALSE(help.backAction()->isEnabled());

        // A section of the contents, then Back and Forward.
        help.follow(QUrl(QStringLiteral("#limits")));
        EXPECT_EQ(browser->source().fragment(), QStringLiteral("limits"));
        // Kept to compare after Forward, which must bring back the scroll position as well as the
        // fragment.
        const int section = browser->verticalScrollBar()->value();
        EXPECT_GT(section, 0) << "scrolled to the section";
        ASSERT_TRUE(help.backAction()->isEnabled());
        help.backAction()->trigger();
        EXPECT_EQ(browser->source().fragment(), QString());
        EXPECT_EQ(browser->verticalScrollBar()->value(), 0) << "the contents";
        ASSERT_TRUE(help.forwardAction()->isEnabled());
        help.forwardAction()->trigger();
        EXPECT_EQ(browser->source().fragment(), QStringLiteral("limits"));
        EXPECT_EQ(browser->verticalScrollBar()->value(), section) << "the section again";
        help.contentsAction()->trigger();
        EXPECT_EQ(browser->source().fragment(), QString());

        // Ctrl+F, a word and Enter: the word is selected; again from the end, round the guide.
        QApplication::setActiveWindow(help.window());
        // A widget has the focus only in the active window, hence the activation just before.
        EXPECT_TRUE(browser->hasFocus()) << "the keys scroll the guide";
        QTest::keyClick(help.window(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(help.findField()->hasFocus());
        QTest::keyClicks(help.findField(), QString::fromUtf8(guide.word));
        QTest::keyClick(help.findField(), Qt::Key_Return);
        EXPECT_EQ(browser->textCursor().selectedText().toLower(), QString::fromUtf8(guide.word));
        // Escape depends on the focus: in the find field it only returns to the guide, while in
        // the guide, at the end of this test, it closes the window.
        QTest::keyClick(help.findField(), Qt::Key_Escape);
        EXPECT_TRUE(browser->hasFocus()) << "Escape goes back to the guide";
        // With a match selected, position() is one end of it. The search started from the end of
        // the guide must arrive at this same number, which it can do only by going round to the
        // top.
        const int first = browser->textCursor().position();
        browser->moveCursor(QTextCursor::End);
        EXPECT_TRUE(help.find(QString::fromUtf8(guide.word)));
        EXPECT_EQ(browser->textCursor().position(), first);
        EXPECT_TRUE(help.find(QString::fromUtf8(guide.word), true));
        EXPECT_FALSE(help.find(QStringLiteral("xyzzyq")));
        EXPECT_EQ(browser->textCursor().selectedText().toLower(), QString::fromUtf8(guide.word))
            << "a failed search keeps the match";

        // Escape in the guide closes the window.
        QTest::keyClick(browser, Qt::Key_Escape);
        EXPECT_FALSE(help.isOpen());
    }
}

// The path given to the second show() carries no section, so "files" must come from the place
// where the open window stood. After a close, the same kind of call starts at the top instead.
TEST(HelpWindow, FollowsALanguageSwitchInTheSameSection) {
    HelpWindow help;
    ASSERT_TRUE(help.show(guidePath(kGuidesByLanguage[0]), false));
    help.follow(QUrl(QStringLiteral("#files")));
    ASSERT_TRUE(help.show(guidePath(kGuidesByLanguage[1]), true));
    EXPECT_EQ(help.browser()->source().fileName(), QStringLiteral("scriptaf.html"));
    EXPECT_EQ(help.browser()->source().fragment(), QStringLiteral("files"));
    EXPECT_EQ(help.window()->windowTitle(), QStringLiteral("Scriptal - Aide"));
    EXPECT_EQ(help.backAction()->text(), QString::fromUtf8("Précédent"));
    EXPECT_FALSE(help.backAction()->isEnabled()) << "Back stays in one language";

    // Closed by the user, it opens again at the top of the guide asked for.
    help.window()->close();
    EXPECT_FALSE(help.isOpen());
    ASSERT_TRUE(help.show(guidePath(kGuidesByLanguage[0]), false));
    EXPECT_EQ(help.browser()->source().fileName(), QStringLiteral("scriptae.html"));
    EXPECT_EQ(help.browser()->source().fragment(), QString());
}

TEST(HelpWindow, SendsLinksOutsideTheGuidesToTheDesktopAndRefusesAMissingGuide) {
    HelpWindow help;
    // Tried before any guide is shown, to check that a refusal creates no window at all.
    EXPECT_FALSE(help.show((kGuides + QStringLiteral("/missing.html")).toStdString(), false));
    EXPECT_EQ(help.window(), nullptr);

    ASSERT_TRUE(help.show(guidePath(kGuidesByLanguage[0]), false));
    UrlCatcher catcher;
    // Takes https links in place of the real browser, so the test opens nothing outside itself.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    help.follow(QUrl(QStringLiteral("https://example.org/graphology")));
    // The registration belongs to the whole application and the catcher to this test, so it is
    // removed before the catcher goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/graphology"))});
    // The guide stays in place when a link goes to the desktop.
    EXPECT_EQ(help.browser()->source().fileName(), QStringLiteral("scriptae.html"));

    // The other guide is a guide: it opens in the window.
    help.follow(QUrl(QStringLiteral("scriptaf.html#read")));
    EXPECT_EQ(help.browser()->source().fileName(), QStringLiteral("scriptaf.html"));
    EXPECT_EQ(help.browser()->source().fragment(), QStringLiteral("read"));
}

// help() is called anew each time, so this also checks that the desktop keeps one help window and
// does not make another for each call.
TEST(HelpWindow, TheQtDesktopShowsHelpInItsWindow) {
    QtDesktop desktop;
    EXPECT_FALSE(desktop.help().isOpen());
    ASSERT_TRUE(desktop.help().show(guidePath(kGuidesByLanguage[1]), true));
    EXPECT_TRUE(desktop.help().isOpen());
}

// Every link of both guides leads to a section that exists (in the guide itself or in the
// other one), and every picture they show is a picture beside them.
TEST(UserGuides, LinksResolveAndPicturesExist) {
    // Both guides are read in full before a link is checked, because a link in the first may lead
    // to a section of the second.
    QMap<QString, QSet<QString>> anchors;  // by guide file name
    QMap<QString, QList<QUrl>> links;
    for (const Guide& guide : kGuidesByLanguage) {
        const QString name = QString::fromLatin1(guide.file);
        QFile file(QString::fromStdString(guidePath(guide)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << guide.file;
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        int pictures = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // A fragment is a run of text with one format, so a link whose words change format is
            // listed more than once. That does no harm to the checks below.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                for (const QString& anchor : format.anchorNames()) anchors[name].insert(anchor);
                // A named anchor without an address marks a section and is no link.
                if (format.isAnchor() && !format.anchorHref().isEmpty())
                    links[name].push_back(QUrl(format.anchorHref()));
                if (format.isImageFormat()) {
                    ++pictures;
                    const QString picture = format.toImageFormat().name();
                    SCOPED_TRACE(picture.toStdString());
                    EXPECT_TRUE(QUrl(picture).isRelative()) << "a picture beside the guides";
                    // Loading the picture checks that it can be decoded, beyond the file being
                    // there.
                    EXPECT_FALSE(QImage(QDir(kGuides).filePath(picture)).isNull())
                        << guide.file << " shows a missing picture";
                }
            }
        }
        EXPECT_GE(pictures, 3) << guide.file << ": the main window, a report, a run's drawing";
    }
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        EXPECT_GE(it.value().size(), 10) << it.key().toStdString() << ": its contents";
        for (const QUrl& link : it.value()) {
            SCOPED_TRACE(it.key().toStdString() + " -> " + link.toString().toStdString());
            // Web links are checked by their scheme alone; nothing is fetched.
            if (!link.isRelative()) {
                EXPECT_TRUE(link.scheme() == QStringLiteral("https")) << "only web addresses";
                continue;
            }
            // "#limits" has an empty path and stays in its own guide, while "scriptaf.html#read"
            // names the guide to look in.
            const QString target = link.path().isEmpty() ? it.key() : link.path();
            // Checked before the lookup below, because operator[] on a QMap would add an empty
            // entry for an unknown guide.
            ASSERT_TRUE(anchors.contains(target)) << "a link to another guide";
            // A link without a fragment leads to the top of a guide and needs no section.
            if (!link.fragment().isEmpty()) {
                EXPECT_TRUE(anchors[target].contains(link.fragment())) << "no such section";
            }
        }
    }
    // The two guides have the same sections, so that a language switch keeps the section.
    const auto sorted = [](const QSet<QString>& names) {
        QStringList list(names.cbegin(), names.cend());
        list.sort();
        return list.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(sorted(anchors[QStringLiteral("scriptae.html")]),
              sorted(anchors[QStringLiteral("scriptaf.html")]));
}

}  // namespace
}  // namespace scriptal::testing

#include "help_window_test.moc"
