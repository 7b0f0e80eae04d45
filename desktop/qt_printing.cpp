// SPDX-License-Identifier: GPL-3.0-or-later
// Printing: the print dialog, or a PDF file where no printer is installed, and the print job.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>
#include <span>

#include "desktop/qt_desktop.h"
#include "picture/picture_loader.h"
#include "platform/cp1252.h"
#include "platform/message_catalogue.h"

namespace scriptal {
namespace {

QString qtext(const std::string& cp1252) {
    return QString::fromStdString(fromCp1252(cp1252));
}

// A job on a QPrinter. Pages begin when their first line is drawn, so ending a page that
// holds nothing yet produces no empty page.
class QtPrintJob : public PrintJob {
  public:
    explicit QtPrintJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
        painter_.begin(printer_.get());
    }
    ~QtPrintJob() override {
        if (painter_.isActive()) painter_.end();
    }
    QtPrintJob(const QtPrintJob&) = delete;
    QtPrintJob& operator=(const QtPrintJob&) = delete;

    bool active() const { return painter_.isActive(); }

    int dotsPerInchY() const override { return printer_->logicalDpiY(); }
    int printableHeight() const override { return printer_->height(); }

    // A fixed-pitch face whose lines are at most `height` dots high, as near to it as the face
    // allows; lines then advance by exactly `height`.
    void setFont(int height) override {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        if (!QFontInfo(font).fixedPitch())
            font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        int px = std::max(height, 1);
        for (; px > 1; --px) {
            font.setPixelSize(px);
            if (QFontMetrics(font, printer_.get()).height() <= height) break;
        }
        font.setPixelSize(px);
        painter_.setFont(font);
        height_ = height;
    }

    int text(int x, int y, const std::string& line) override {
        if (pageEnded_) {
            printer_->newPage();
            pageEnded_ = false;
        }
        painter_.drawText(QRect(x, y, printer_->width() - x, height_),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs |
                              Qt::TextDontClip,
                          qtext(line));
        drawn_ = true;
        return height_;
    }

    void endPage() override {
        if (drawn_) pageEnded_ = true;
        drawn_ = false;
    }

    void endDocument() override {
        if (painter_.isActive()) painter_.end();
    }

  private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    int height_ = 0;
    bool drawn_ = false;      // the current page holds a line
    bool pageEnded_ = false;  // the next line starts a new page
};

// Whether `path` holds a picture this program reads, by its first bytes or its extension.
bool isPictureFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) return false;
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const char* picture : kPictureExtensions)
        if (extension == QLatin1String(picture)) return true;
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray start = file.read(kPictureHeaderBytes);
    return startsAsPicture(std::span(reinterpret_cast<const uint8_t*>(start.constData()),
                                     static_cast<size_t>(start.size())));
}

}  // namespace

std::unique_ptr<PrintJob> QtDesktop::start(const std::string& documentName, int& copies) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(qtext(documentName));
    copies = 1;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QFileDialog dialog(frame_.get(), qtext(documentName));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters({QStringLiteral("PDF (*.pdf)")});
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.setDirectory(QDir::current());
        dialog.selectFile(QStringLiteral("SCRIPTAL.pdf"));
        // A picture, told by its first bytes or its extension, is never replaced: said so, and
        // the dialog comes again; any other file only after Yes.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        for (;;) {
            {
                ModalWait wait(*this);
                if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                    return nullptr;
            }
            const QString chosen = dialog.selectedFiles().front();
            const std::string named = "\n" + toCp1252(chosen.toStdString());
            if (isPictureFile(chosen)) {
                messageBox(inLanguage(kMessages.pictureNotReplaced, french_) + named,
                           MessageKind::Notice);
                continue;
            }
            if (!QFileInfo::exists(chosen)) break;
            if (messageBox(inLanguage(kMessages.overwriteQuestion, french_) + named,
                           MessageKind::Confirmation) != MessageAnswer::Yes)
                return nullptr;
            break;
        }
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dialog.selectedFiles().front());
    } else {
        QPrintDialog dialog(printer.get(), frame_.get());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        ModalWait wait(*this);
        if (dialog.exec() != QDialog::Accepted) return nullptr;
        copies = printer->copyCount();
        // Each copy is printed by the program, each starting on a new page.
        printer->setCopyCount(1);
    }
    auto job = std::make_unique<QtPrintJob>(std::move(printer));
    if (!job->active()) return nullptr;
    return job;
}

}  // namespace scriptal
