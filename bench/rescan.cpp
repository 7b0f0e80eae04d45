// SPDX-License-Identifier: GPL-3.0-or-later
// The same page as other scans would give it, for the stability figures (bench/stability.py).
//   scriptal_rescan IN OUTDIR   writes into OUTDIR (made when missing):
//     STEM.half.png    at 50 %, area-averaged, its stated resolution halved: the same cm
//     STEM.turned.png  turned by 1 degree, smoothly, the uncovered corners white
//     STEM.jpeg60.jpg  saved again as JPEG at quality 60
// Each file keeps the input's stated resolution (JFIF, pHYs, TIFF or a JPEG's Exif block, as the
// batch tool reads it), or states none when the input states none.
// Exit status: 0 the three written; 1 the input unreadable or a file not written; 2 usage.
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>

#include "picture/exif_resolution.h"

namespace {

// A new QImage's resolution, which the picture reader takes as no statement.
int unstatedPixelsPerMetre() {
    return QImage(1, 1, QImage::Format_Mono).dotsPerMeterY();
}

// The resolution at which `to` px span what `from` px spanned, px/m; none stays none.
int scaledResolution(int pixelsPerMetre, int from, int to) {
    if (pixelsPerMetre == unstatedPixelsPerMetre()) return pixelsPerMetre;
    return static_cast<int>(std::lround(static_cast<double>(pixelsPerMetre) * to / from));
}

// Grey pages stay grey: a scanner set to grey gives grey whatever the paper.
// The colour profile is dropped: the analysis reads the values as they are, and libpng warns
// of some scanners' profiles.
QImage inSourceColours(const QImage& made, const QImage& source) {
    QImage kept = source.allGray() ? made.convertToFormat(QImage::Format_Grayscale8) : made;
    kept.setColorSpace(QColorSpace());
    return kept;
}

QImage half(const QImage& source) {
    const int width = (source.width() + 1) / 2;
    const int height = (source.height() + 1) / 2;
    // Qt's smooth reduction averages the area each new pixel covers.
    QImage made = source.convertToFormat(QImage::Format_RGB32)
                      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    made.setDotsPerMeterX(scaledResolution(source.dotsPerMeterX(), source.width(), width));
    made.setDotsPerMeterY(scaledResolution(source.dotsPerMeterY(), source.height(), height));
    return inSourceColours(made, source);
}

// Turned by 1 degree clockwise (the lines' right ends lower: descending), in the turned page's
// whole bounds, so that no ink leaves the picture.
QImage turned(const QImage& source) {
    const QTransform turn = QTransform().rotate(1.0);
    const QRect bounds = turn.mapRect(QRectF(source.rect())).toAlignedRect();
    QImage made(bounds.size(), QImage::Format_RGB32);
    made.fill(Qt::white);
    {
        QPainter painter(&made);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(-bounds.topLeft());
        painter.setTransform(turn, true);
        painter.drawImage(0, 0, source.convertToFormat(QImage::Format_RGB32));
    }
    made.setDotsPerMeterX(source.dotsPerMeterX());
    made.setDotsPerMeterY(source.dotsPerMeterY());
    return inSourceColours(made, source);
}

// Writes `image` whole under `path` or leaves what was there; false with a message on failure.
bool save(const QImage& image, const QString& path, const char* format, int quality) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "scriptal_rescan: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "scriptal_rescan: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        std::fprintf(stderr, "scriptal_rescan: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: scriptal_rescan IN OUTDIR\n");
        return 2;
    }
    const QString in = QFile::decodeName(argv[1]);
    const QString outDir = QFile::decodeName(argv[2]);

    QImageReader reader(in);
    reader.setAutoTransform(true);  // as the batch tool reads it: a photo taken upright, upright
    QImage source = reader.read();
    if (source.isNull()) {
        std::fprintf(stderr, "scriptal_rescan: cannot read %s: %s\n", qPrintable(in),
                     qPrintable(reader.errorString()));
        return 1;
    }
    // Qt reads no Exif resolution, which many scanners write alone; a variant that dropped it
    // would be measured in other millimetres than its page.
    if (source.dotsPerMeterY() == unstatedPixelsPerMetre()) {
        QFile file(in);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const int stated = scriptal::exifPixelsPerMetreY(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size())));
            if (stated > 0) {
                source.setDotsPerMeterX(stated);
                source.setDotsPerMeterY(stated);
            }
        }
    }
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "scriptal_rescan: cannot make the folder %s\n", qPrintable(outDir));
        return 1;
    }

    // The variants' names add to the input's whole name but its last suffix, so none is IN.
    const QString stem = QDir(outDir).filePath(QFileInfo(in).completeBaseName());
    // PNG quality 50: a middle compression level, the same pixels.
    const bool written = save(half(source), stem + ".half.png", "png", 50) &&
                         save(turned(source), stem + ".turned.png", "png", 50) &&
                         save(source, stem + ".jpeg60.jpg", "jpeg", 60);
    return written ? 0 : 1;
}
