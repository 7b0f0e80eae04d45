// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis from the desktop on Qt: the sample page analysed on screen with its feedback
// drawing and a stop question answered No, then printed to a PDF file and copied to the
// clipboard, every box answered as a user would, with the mouse or the keyboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "desktop/box_dialog.h"
#include "desktop/qt_desktop.h"
#include "desktop/qt_windows.h"
#include "platform/cp1252.h"
#include "shell/analysis_command.h"
#include "shell/report_outputs.h"
#include "shell/shell_state.h"
#include "shell/startup_and_events.h"
#include "tests/desktop/box_answers.h"

namespace scriptal::testing {
namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class QtAnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("scriptal-qt-analysis-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        state.settingsFile = (dir / "SCRIPTAL.INF").string();
        command.heightsPath = (dir / "SCRIPTAL.HAU").string();
        startShell(state, desktop);
        installAnalysisCommand(state, command);
        desktop.setEventHandler([this](const Event& e) { handleEvent(state, desktop, e); });
        settle();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void menuCommand(int c) {
        ASSERT_NE(desktop.menuItem(c), nullptr);
        desktop.menuItem(c)->trigger();
        settle();
    }

    // Steps of the user.
    // The output menu's entry (1 screen ... 4 clipboard, 5 PDF, 6 HTML), with the arrows and
    // Return.
    static BoxAnswers::Answer chooseOutput(int entry) {
        return [entry](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->actions().size(), 7);
            EXPECT_FALSE(menu->actions()[0]->isEnabled());  // the heading
            for (int i = 0; i < entry; ++i) QTest::keyClick(menu, Qt::Key_Down);
            ASSERT_EQ(menu->activeAction(), menu->actions()[entry]);
            QTest::keyClick(menu, Qt::Key_Return);
        };
    }
    // Confirms the options dialog with Return, then `after` (a stop click, say).
    static BoxAnswers::Answer confirmOptionsByKeyboard(std::function<void()> after = {}) {
        return [after](QWidget* w) {
            auto* box = dynamic_cast<BoxDialog*>(w);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->control(105), nullptr);
            QTest::keyClick(box, Qt::Key_Return);
            if (after) after();
        };
    }
    static BoxAnswers::Answer confirmOptionsByMouse() {
        return [](QWidget* w) {
            auto* box = dynamic_cast<BoxDialog*>(w);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->control(105), Qt::LeftButton);
        };
    }
    BoxAnswers::Answer answer(QMessageBox::StandardButton button, std::string* text) {
        return [button, text](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            *text = toCp1252(box->text().toStdString());
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        };
    }
    // A click on the image window, or Escape, while the program works.
    std::function<void()> clickOnPicture() {
        return [this] {
            QWidget* view = desktop.pictureView(2);
            const QPointF at(5, 5);
            QCoreApplication::postEvent(
                view, new QMouseEvent(QEvent::MouseButtonPress, at, view->mapToGlobal(at),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        };
    }
    std::function<void()> pressEscape() {
        return [this] {
            QCoreApplication::postEvent(desktop.pictureView(2),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        };
    }

    static std::vector<std::string> goldenLines() {
        const std::string bytes =
            readBytes(std::string(SCRIPTAL_TEST_DATA) + "/golden/SAMPLE_en.TXT");
        std::vector<std::string> lines;
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find("\r\n", at);
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    BoxAnswers boxes;  // first, so that it outlives the windows
    std::filesystem::path dir;
    QtDesktop desktop;
    ShellState state;
    AnalysisCommand command;
};

int countColour(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

TEST_F(QtAnalysisTest, TheSamplePageOnScreenOnPaperAndOnTheClipboard) {
    const std::vector<std::string> golden = goldenLines();
    ASSERT_GT(golden.size(), 100u);
    boxes.then(chooseFile(SCRIPTAL_SAMPLE));
    menuCommand(kLoadCommand);
    ASSERT_TRUE(desktop.pictureView(2));

    // On screen, stopped by a click and resumed.
    std::string question;
    boxes.then(chooseOutput(1));
    boxes.then(confirmOptionsByKeyboard(clickOnPicture()));
    boxes.then(answer(QMessageBox::No, &question));
    menuCommand(kAnalyseCommand);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(question, "Do you want to stop scanning ?");
    QListWidget* list = desktop.listBox(3);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), static_cast<int>(golden.size()));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(toCp1252(list->item(i)->text().toStdString()), golden[i]) << i;
    // Beside the lines, the run's chart, drawn with its words and colours.
    ASSERT_NE(desktop.reportChart(3), nullptr);
    EXPECT_TRUE(desktop.reportChart(3)->hasChart());
    desktop.reportTabs(3)->setCurrentIndex(1);
    const QImage chart = desktop.reportChart(3)->grab().toImage();
    EXPECT_GT(chart.width() * chart.height() - countColour(chart, Qt::white),
              chart.width() * chart.height() / 10);

    // The feedback of the run stays over the picture, through Qt's own repaints: the green
    // frame of the ink, the red base lines and fronts, the blue word ends, the grey segments.
    PictureView* view = desktop.pictureView(2);
    view->repaint();
    const QImage shown = view->grab().toImage();
    for (QColor c :
         {QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 0, 255), QColor(192, 192, 192)}) {
        EXPECT_GT(countColour(view->overlay(), c), 0) << c.name().toStdString();
        EXPECT_GT(countColour(shown, c), 0) << c.name().toStdString();
    }

    // On paper: no printer here, so a PDF file; Escape stops, No resumes.
    ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty())
        << "this test prints to a PDF file, which a machine without printers offers";
    const std::string pdf = (dir / "report.pdf").string();
    boxes.then(chooseOutput(2));
    boxes.then(confirmOptionsByKeyboard(pressEscape()));
    question.clear();
    boxes.then(answer(QMessageBox::No, &question));
    boxes.then(chooseFile(pdf));
    menuCommand(kAnalyseCommand);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(question, "Do you want to stop scanning ?");
    const std::string bytes = readBytes(pdf);
    const qsizetype pages =
        QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b")));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "probe.pdf").string()));
    const std::vector<PrintedPageLayout> layout =
        printPages(static_cast<int>(golden.size()), 1, printFontHeight(printer.logicalDpiY()),
                   printer.height());
    EXPECT_GE(layout.size(), 2u);
    EXPECT_EQ(pages, static_cast<qsizetype>(layout.size()));
    // The document's title, as the PDF writes it: UTF-16, big-endian.
    const QString title = QStringLiteral("SCRIPTAL : analysis");
    std::string utf16 = "\xFE\xFF";
    for (QChar c : title) utf16 += {'\0', static_cast<char>(c.unicode())};
    EXPECT_NE(bytes.find(utf16), std::string::npos);

    // On the clipboard, with the mouse.
    std::string info;
    boxes.then(chooseOutput(4));
    boxes.then(confirmOptionsByMouse());
    boxes.then(answer(QMessageBox::Ok, &info));
    menuCommand(kAnalyseCommand);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(info, "Analysis was successfully sent to the Clipboard.");
    std::string expected;
    for (const std::string& line : golden) expected += fromCp1252(line) + "\r\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

// With no printer, the PDF file of printing never replaces a picture, by its extension or its
// first bytes: said so, and the dialog comes again; another file only after Yes.
TEST_F(QtAnalysisTest, PrintingToAPdfFileNeverReplacesAPicture) {
    ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty());
    boxes.then(chooseFile(SCRIPTAL_SAMPLE));
    menuCommand(kLoadCommand);
    const std::string picture = readBytes(SCRIPTAL_SAMPLE);
    const std::string photo = (dir / "photo.jpg").string();
    const std::string page = (dir / "page.dat").string();  // a BMP by its bytes
    const std::string old = (dir / "old.pdf").string();
    for (const std::string& path : {photo, page}) std::ofstream(path, std::ios::binary) << picture;
    std::ofstream(old, std::ios::binary) << "old";
    std::string refusal, question;
    boxes.then(chooseOutput(2));
    boxes.then(confirmOptionsByMouse());
    boxes.then(chooseFile(photo));
    boxes.then(answer(QMessageBox::Ok, &refusal));
    boxes.then(chooseFile(page));
    boxes.then(answer(QMessageBox::Ok, &refusal));
    boxes.then(chooseFile(old));
    boxes.then(answer(QMessageBox::Yes, &question));
    menuCommand(kAnalyseCommand);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(refusal,
              "This file is a picture: a report never replaces one. Choose another name.\n" + page);
    EXPECT_EQ(question, "This file exists. Overwrite ?\n" + old);
    EXPECT_EQ(readBytes(photo), picture);
    EXPECT_EQ(readBytes(page), picture);
    EXPECT_EQ(readBytes(old).substr(0, 4), "%PDF");
}

// Two copies of the sample page loaded; the choice list answered by `choose`.
class QtWriterTest : public QtAnalysisTest {
  protected:
    void loadTwoPages() {
        for (const char* name : {"A.BMP", "B.BMP"}) {
            const std::string path = (dir / name).string();
            std::filesystem::copy_file(SCRIPTAL_SAMPLE, path);
            boxes.then(chooseFile(path));
            menuCommand(kLoadCommand);
        }
        ASSERT_TRUE(desktop.pictureView(4));
    }
    static QListWidget* choiceList(QWidget* w) {
        auto* box = dynamic_cast<BoxDialog*>(w);
        return box ? box->findChild<QListWidget*>() : nullptr;
    }
};

// A double click in the choice list, then Return in the options box: the scan runs to its
// report without a stop question.
TEST_F(QtWriterTest, ADoubleClickInTheListThenReturnAsksNoStopQuestion) {
    loadTwoPages();
    boxes.then(chooseOutput(1));
    boxes.then([](QWidget* w) {
        QListWidget* list = choiceList(w);
        ASSERT_NE(list, nullptr);
        const QPoint line = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line);
    });
    boxes.then(confirmOptionsByKeyboard());
    menuCommand(kAnalyseCommand);
    EXPECT_TRUE(boxes.done());
    ASSERT_NE(desktop.listBox(3), nullptr) << "the report of A.BMP";
    EXPECT_EQ(desktop.listBox(3)->count(), static_cast<int>(goldenLines().size()));
}

// Ctrl+click chooses a second manuscript: both are one writer's report, which says so.
TEST_F(QtWriterTest, SeveralManuscriptsChosenWithCtrlAreOneWritersReport) {
    loadTwoPages();
    boxes.then(chooseOutput(1));
    boxes.then([](QWidget* w) {
        QListWidget* list = choiceList(w);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentRow(), 1) << "the active window's B.BMP";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(0)).center());
        QTest::keyClick(list, Qt::Key_Return);
    });
    boxes.then(confirmOptionsByKeyboard());
    boxes.then(confirmOptionsByKeyboard());
    menuCommand(kAnalyseCommand);
    EXPECT_TRUE(boxes.done());
    QListWidget* report = desktop.listBox(3);
    ASSERT_NE(report, nullptr) << "the report window of the first page chosen";
    const std::vector<std::string> golden = goldenLines();
    ASSERT_EQ(report->count(), static_cast<int>(golden.size()) + 2);
    const QRegularExpression first(
        QStringLiteral("^Writer A, B: 2 pages, 2 of them analysed, (\\d+) lines\\.$"));
    const QRegularExpressionMatch match = first.match(report->item(0)->text());
    ASSERT_TRUE(match.hasMatch()) << report->item(0)->text().toStdString();
    EXPECT_EQ(report->item(1)->text(), " ");
    EXPECT_EQ(match.captured(1).toInt() % 2, 0) << "twice the sample's lines";
}

}  // namespace
}  // namespace scriptal::testing
