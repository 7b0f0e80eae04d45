// SPDX-License-Identifier: GPL-3.0-or-later
// The designed reports as the batch tool writes them and a reader sees them: the PDF's pages,
// type and metadata, the HTML file, the title block's figures, the warning of a default height,
// French written as French, the same bytes for the same run, and a page refused.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "designed/designed_report.h"
#include "tests/designed/designed_fixture.h"
#include "tests/support/bmp_writer.h"
#include "variables/variable_names.h"

namespace scriptal {
namespace {

using testing::commandOutput;
using testing::runTool;
using testing::ToolRun;
using DesignedReport = testing::Designed;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A word of a PDF page as poppler lays it out, in points from the page's top left.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfWords {
    double pageWidth = 0;
    std::vector<PdfWord> words;
};

PdfWords pdfWords(const QString& path) {
    const QString html = commandOutput("pdftotext", {"-bbox", path, "-"});
    PdfWords out;
    static const QRegularExpression page("<page width=\"([0-9.]+)\"");
    static const QRegularExpression word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>|<page ");
    if (const auto m = page.match(html); m.hasMatch()) out.pageWidth = m.captured(1).toDouble();
    int pageNumber = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty()) {
            ++pageNumber;
            continue;
        }
        out.words.push_back({pageNumber, m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return out;
}

QString writePdf(const QTemporaryDir& dir, const QString& name, const QStringList& args,
                 const std::vector<std::pair<QString, QString>>& env = {}) {
    const QString path = dir.filePath(name);
    const ToolRun run = runTool(QStringList{"--format", "pdf", "-o", path} + args, env);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return path;
}

TEST_F(DesignedReport, ToolWritesThePdfReport) {
    QTemporaryDir dir;
    for (const auto& [lang, heading, closing] :
         {std::tuple{"fr", "PROFIL PULSIONNEL", "Lire l"},
          {"en", "PULSIONAL OUTLINE", "Reading the report"}}) {
        const QString path =
            writePdf(dir, QString("report_%1.pdf").arg(lang), {"--lang", lang, SCRIPTAL_SAMPLE});
        const QString info = commandOutput("pdfinfo", {path});
        // The title page, the chart, the measured values, the sections on two pages.
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+5\\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+(595|612)")))
            << info.toStdString();
        const QString text = commandOutput("pdftotext", {"-layout", path, "-"});
        EXPECT_TRUE(text.contains("SAMPLE.BMP"));
        // The page numbers, "1 / 5" (the text extraction drops the spaces).
        EXPECT_TRUE(text.contains(QRegularExpression("\\b1 ?/ ?5\\b")));
        EXPECT_TRUE(text.contains(QRegularExpression("\\b5 ?/ ?5\\b")));
        EXPECT_TRUE(text.contains(heading));
        EXPECT_TRUE(text.contains(closing));
        // A trait and its mark, as the text report prints them.
        EXPECT_TRUE(text.contains(QRegularExpression("Prudence, [^\\n]+? 85\\b"))) << lang;
    }
}

// The profiles' bars repeated the trait marks, which the sections list: the PDF and the HTML
// keep the chart of the classes and the one list.
TEST_F(DesignedReport, TheMarksAreListedOnce) {
    QTemporaryDir dir;
    const QString path = writePdf(dir, "r.pdf", {SCRIPTAL_SAMPLE});
    const QString text = commandOutput("pdftotext", {path, "-"});
    EXPECT_EQ(text.count("Prudence, shyness"), 1) << text.toStdString();
    EXPECT_FALSE(text.contains("The outlines: the traits' marks out of 100"));
    const QString html = QString::fromUtf8(runTool({"--format", "html", SCRIPTAL_SAMPLE}).out);
    EXPECT_EQ(html.count("Prudence, shyness"), 1);
    EXPECT_FALSE(html.contains("The outlines: the traits' marks out of 100"));
    // The chart's title once: as the heading above it, not again drawn inside it.
    EXPECT_EQ(html.count("<h2>Psychogram: the classes of each variable"), 1);
    EXPECT_FALSE(
        html.contains(">Psychogram: the classes of each variable (% of the "
                      "measurements)</text>"));
}

// Nothing printed is smaller than 8 pt: poppler boxes a word of DejaVu Sans 1.164 times its
// size high, which the page numbers (9 pt) measure here.
TEST_F(DesignedReport, NothingInThePdfIsSmallerThan8Points) {
    QTemporaryDir dir;
    for (const QString lang : {"en", "fr"}) {
        const PdfWords pdf =
            pdfWords(writePdf(dir, lang + ".pdf", {"--lang", lang, SCRIPTAL_SAMPLE}));
        ASSERT_FALSE(pdf.words.empty());
        const PdfWord& pageNumber = pdf.words.back();  // the last page's "5 / 5"
        ASSERT_EQ(pageNumber.text, QString::number(pageNumber.page));
        const double boxPerPoint = (pageNumber.yMax - pageNumber.yMin) / 9;
        ASSERT_NEAR(boxPerPoint, 1.164, 0.05);
        for (const PdfWord& w : pdf.words)
            EXPECT_GE((w.yMax - w.yMin) / boxPerPoint, 7.95)
                << lang.toStdString() << " page " << w.page << ": " << w.text.toStdString();
    }
}

// A long file name wraps inside the title and the title block, never past the page's margin.
TEST_F(DesignedReport, ALongFileNameWrapsInsideThePage) {
    QTemporaryDir dir;
    const QString& name = testing::kLongPictureName;
    const QString path = testing::longNamedSample(dir);
    const PdfWords pdf = pdfWords(writePdf(dir, "long.pdf", {path}));
    ASSERT_GT(pdf.pageWidth, 500);
    const double rightMargin = pdf.pageWidth - 20 / 25.4 * 72;
    QString first;
    for (const PdfWord& w : pdf.words) {
        if (w.page != 1) continue;
        EXPECT_LE(w.xMax, rightMargin + 1) << w.text.toStdString();
        first += w.text;
    }
    // The legend's words whole, none cut short.
    const QString firstPage =
        commandOutput("pdftotext", {"-f", "1", "-l", "1", dir.filePath("long.pdf"), "-"})
            .simplified();
    for (const PageLegendEntry& e : pageLegend())
        EXPECT_TRUE(firstPage.contains(QString::fromUtf8(e.words.en))) << e.words.en;
    // The whole name is there, twice (the title, the "File" row), in pieces.
    EXPECT_EQ(first.count(name), 2) << first.toStdString();
    const QString html = QString::fromUtf8(runTool({"--format", "html", path}).out);
    EXPECT_TRUE(html.contains("table.title td { overflow-wrap: anywhere; }"));
    EXPECT_TRUE(html.contains("<td>" + name + "</td>"));
}

// What the text report does not say: the lines, the direction, the margins in mm, the version,
// as the JSON gives them.
TEST_F(DesignedReport, TheTitleBlockTellsTheRunsFigures) {
    const ToolRun json = runTool({"--format", "json", "--height", "12", SCRIPTAL_SAMPLE});
    ASSERT_EQ(json.status, 0);
    const QJsonObject run = QJsonDocument::fromJson(json.out).object();
    const ToolRun html = runTool({"--format", "html", "--height", "12", SCRIPTAL_SAMPLE});
    ASSERT_EQ(html.status, 0) << html.err.toStdString();
    const QString page = QString::fromUtf8(html.out);
    EXPECT_TRUE(page.contains(
        QString("<tr><th>Text lines</th><td>%1</td></tr>").arg(run["lineCount"].toInt())));
    EXPECT_TRUE(page.contains(QString("<tr><th>Line direction</th><td>%1°")
                                  .arg(run["meanDirection"].toDouble(), 0, 'f', 2)))
        << page.toStdString();
    double left = 0;
    const QJsonArray leftMm = run["margins"].toObject()["leftMm"].toArray();
    for (const QJsonValue& v : leftMm) left += v.toDouble();
    left /= leftMm.size();
    EXPECT_TRUE(
        page.contains(QString("<tr><th>Margins</th><td>left %1 mm, right ").arg(left, 0, 'f', 1)))
        << page.toStdString();
    EXPECT_TRUE(page.contains("<tr><th>Version</th><td>scriptal-report " +
                              run["version"].toString() + "</td></tr>"));
    // In French, with a decimal comma.
    const QString fr = QString::fromUtf8(
        runTool({"--lang", "fr", "--format", "html", "--height", "12", SCRIPTAL_SAMPLE}).out);
    EXPECT_TRUE(fr.contains(QString("<tr><th>Marges</th><td>gauche %1 mm, droite ")
                                .arg(QString::number(left, 'f', 1).replace('.', ','))))
        << fr.toStdString();
}

// Each mark says what it comes from: a trait its variable (with its measurements) and its
// class, a general remark its margin or direction, the closing assessment its classes.
TEST_F(DesignedReport, EachMarkSaysWhatItComesFrom) {
    const ToolRun json = runTool({"--format", "json", SCRIPTAL_SAMPLE});
    ASSERT_EQ(json.status, 0);
    const QJsonObject run = QJsonDocument::fromJson(json.out).object();
    const QJsonArray variables = run["variables"].toArray();
    const QString html = QString::fromUtf8(runTool({"--format", "html", SCRIPTAL_SAMPLE}).out);
    int groups = 0;
    for (const auto& profile : kProfileVariables)
        for (const int var : profile) {
            if (var == 0) continue;
            ++groups;
            const QJsonObject v = variables[var - 1].toObject();
            EXPECT_TRUE(
                html.contains(QString("<tr class=\"variable\"><th colspan=\"3\">%1 ").arg(var) +
                              QString("%1 (%2 measurement")
                                  .arg(QString::fromUtf8(variableName(var).words.en))
                                  .arg(v["measurements"].toInt())))
                << var;
        }
    EXPECT_EQ(html.count("<tr class=\"variable\">"), groups);
    // Every trait with its class, 1 to 7 in turn.
    static const QRegularExpression trait("<td class=\"class c([1-7])\">([1-7])</td>");
    int traits = 0;
    for (auto it = trait.globalMatch(html); it.hasNext(); ++traits) {
        const auto m = it.next();
        EXPECT_EQ(m.captured(1), m.captured(2));
        EXPECT_EQ(m.captured(1).toInt(), traits % kClasses + 1);
    }
    EXPECT_EQ(traits, groups * kClasses);
    EXPECT_TRUE(html.contains(QString("from the mean direction of the lines: %1°")
                                  .arg(run["meanDirection"].toDouble(), 0, 'f', 2)));
    EXPECT_TRUE(html.contains("<td colspan=\"3\">from the left margin: "));
    EXPECT_TRUE(html.contains("from the classes of the 20 variables: centre against ends "));

    QTemporaryDir dir;
    const QString pdf = commandOutput(
        "pdftotext", {writePdf(dir, "from.pdf", {"--lang", "fr", SCRIPTAL_SAMPLE}), "-"});
    EXPECT_TRUE(pdf.contains(QString::fromUtf8("d'après la direction moyenne des lignes : ")));
    EXPECT_TRUE(pdf.contains(QString("8 Largeur des segments (%1 mesures)")
                                 .arg(variables[7].toObject()["measurements"].toInt())));
}

// The values the variables measured, as the JSON gives them, on a page of their own in the
// PDF and in a table of the HTML; a run's chart page and list still follow.
TEST_F(DesignedReport, TheMeasuredValuesAreTheJsons) {
    const ToolRun json = runTool({"--format", "json", "--height", "12", SCRIPTAL_SAMPLE});
    ASSERT_EQ(json.status, 0);
    const QJsonArray variables = QJsonDocument::fromJson(json.out).object()["variables"].toArray();
    const QString html =
        QString::fromUtf8(runTool({"--format", "html", "--height", "12", SCRIPTAL_SAMPLE}).out);
    EXPECT_TRUE(html.contains("<h2>Measured values</h2>"));
    // A figure as the table writes it: to the hundredth in mm, the tenth otherwise.
    const auto figure = [](double x, int decimals) {
        QString s = QString::number(x, 'f', decimals);
        while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
        return s;
    };
    int rows = 0;
    for (const QJsonValue& v : variables) {
        const QJsonObject variable = v.toObject();
        const QJsonObject measured = variable["measured"].toObject();
        if (!measured.contains("mean")) continue;
        const int decimals = measured["unit"].toString() == "mm" ? 2 : 1;
        const QString row = QString("<td>%1</td><td>%2</td><td>%3</td><td>%4</td>")
                                .arg(variable["measurements"].toInt())
                                .arg(figure(measured["mean"].toDouble(), decimals),
                                     figure(measured["median"].toDouble(), decimals),
                                     figure(measured["sd"].toDouble(), decimals));
        EXPECT_TRUE(html.contains(row))
            << variable["name"].toString().toStdString() << " " << row.toStdString();
        ++rows;
    }
    EXPECT_GE(rows, 12);

    QTemporaryDir dir;
    const QString path =
        writePdf(dir, "m.pdf", {"--lang", "fr", "--height", "12", SCRIPTAL_SAMPLE});
    EXPECT_TRUE(commandOutput("pdfinfo", {path}).contains(QRegularExpression("Pages:\\s+5\\n")));
    const QString text = commandOutput("pdftotext", {"-layout", path, "-"});
    EXPECT_TRUE(text.contains(QString::fromUtf8("Valeurs mesurées")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("% de la hauteur de la zone médiane")));
}

// The title block tells where the real height came from: a scan's stated resolution is not
// the default; the default alone is warned of, visibly.
TEST_F(DesignedReport, TheTitleBlockNamesTheHeightsSource) {
    const std::string scan = std::string(SCRIPTAL_TEST_DATA) + "/photos/scan_tdp_AN_0001.jpg";
    const struct {
        QStringList args;
        const char* said;
        bool warned;
    } cases[] = {
        {{"--format", "html", QString::fromStdString(scan)},
         "cm (the picture's resolution)",
         false},
        {{"--format", "html", SCRIPTAL_SAMPLE}, "cm (default)", true},
        {{"--format", "html", "--height", "12", SCRIPTAL_SAMPLE}, "12 cm (given)", false},
        {{"--lang", "fr", "--format", "html", QString::fromStdString(scan)},
         "cm (résolution de l'image)",
         false},
        {{"--lang", "fr", "--format", "html", SCRIPTAL_SAMPLE}, "cm (valeur par défaut)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const ToolRun run = runTool(c.args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QString html = QString::fromUtf8(run.out);
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.said)));
        EXPECT_EQ(html.contains("<p class=\"warning\" role=\"alert\">"), c.warned);
        EXPECT_EQ(
            html.contains("Real height not given") || html.contains("Hauteur réelle non donnée"),
            c.warned);
    }
    QTemporaryDir dir;
    const QString text =
        commandOutput("pdftotext", {writePdf(dir, "d.pdf", {SCRIPTAL_SAMPLE}), "-"});
    EXPECT_TRUE(text.contains("Real height not given: the page is read as 5 cm high."));
    const QString given = commandOutput(
        "pdftotext", {writePdf(dir, "g.pdf", {"--height", "12", SCRIPTAL_SAMPLE}), "-"});
    EXPECT_FALSE(given.contains("Real height not given"));
}

TEST_F(DesignedReport, ToolWritesOneSelfContainedHtmlFile) {
    const ToolRun run = runTool({"--lang", "en", "--format", "html", SCRIPTAL_SAMPLE});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString html = QString::fromUtf8(run.out);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n<html lang=\"en\">"));
    EXPECT_TRUE(html.trimmed().endsWith("</html>"));
    EXPECT_EQ(html.count("<svg"), 1);
    EXPECT_EQ(html.count("</svg>"), 1);
    EXPECT_EQ(html.count("<img "), 1);
    EXPECT_TRUE(html.contains("src=\"data:image/png;base64,"));
    // Nothing fetched from elsewhere.
    EXPECT_FALSE(html.contains(QRegularExpression("(src|href)=\"(https?:|//|file:)")));
    // Generalities, four outlines, potentiality.
    EXPECT_EQ(html.count("<section>"), 6);
    EXPECT_EQ(html.count("<section>"), html.count("</section>"));
    EXPECT_TRUE(html.contains("<td>Prudence, shyness</td><td class=\"mark\">85</td>"));
    EXPECT_TRUE(html.contains("<p class=\"closing\">"));
    // The page's legend is text, with the three lines of a pass.
    EXPECT_TRUE(html.contains("base line: the line the writing stands on</li>"));
    EXPECT_TRUE(html.contains("upper front: the top of the text line</li>"));
    EXPECT_TRUE(html.contains("underside trace: along the underside of the strokes</li>"));
}

// The designed reports write French as French; the text report keeps its bytes.
TEST_F(DesignedReport, FrenchIsWrittenAsFrench) {
    QTemporaryDir dir;
    const QString pdf = commandOutput(
        "pdftotext", {writePdf(dir, "fr.pdf", {"--lang", "fr", SCRIPTAL_SAMPLE}), "-"});
    const QString html =
        QString::fromUtf8(runTool({"--lang", "fr", "--format", "html", SCRIPTAL_SAMPLE}).out);
    for (const QString& document : {pdf, html}) {
        for (const char* spelled : {"GÉNÉRALITÉS", "CAPACITÉ OPÉRATIONNELLE", "Énergie normale",
                                    "Égocentrisme", "Au-dessus de la moyenne"})
            EXPECT_TRUE(document.contains(QString::fromUtf8(spelled))) << spelled;
        for (const char* lost : {"GENERALITES", "CAPACITE OPERATIONNELLE", "Energie normale"})
            EXPECT_FALSE(document.contains(QString::fromUtf8(lost))) << lost;
    }
    const ToolRun text = runTool({"--lang", "fr", SCRIPTAL_SAMPLE});
    EXPECT_TRUE(text.out.contains("\nGENERALITES\n"));
}

// Each language's typography in the title: no space before an English colon, a no-break one
// before a French colon.
TEST_F(DesignedReport, TitlesFollowEachLanguagesTypography) {
    QTemporaryDir dir;
    const QString en = commandOutput("pdfinfo", {writePdf(dir, "en.pdf", {SCRIPTAL_SAMPLE})});
    EXPECT_TRUE(en.contains("Title:           Graphological analysis: SAMPLE.BMP\n"))
        << en.toStdString();
    const QString fr =
        commandOutput("pdfinfo", {writePdf(dir, "fr.pdf", {"--lang", "fr", SCRIPTAL_SAMPLE})});
    EXPECT_TRUE(
        fr.contains(QString::fromUtf8("Title:           Analyse graphologique\u00a0: "
                                      "SAMPLE.BMP\n")))
        << fr.toStdString();
    const QString html = QString::fromUtf8(runTool({"--format", "html", SCRIPTAL_SAMPLE}).out);
    EXPECT_TRUE(html.contains("<h1>Graphological analysis: SAMPLE.BMP</h1>"));
}

// With SOURCE_DATE_EPOCH, as reproducible builds set it, the same picture and options give the
// same PDF, dated by it; a value that is no date is refused before any picture is read.
TEST_F(DesignedReport, SourceDateEpochGivesTheSameBytes) {
    QTemporaryDir dir;
    const std::vector<std::pair<QString, QString>> epoch = {{"SOURCE_DATE_EPOCH", "1700000000"}};
    for (const QString lang : {"en", "fr"}) {
        // Three runs: each process seeds its hashes afresh, and the fonts are written in hash
        // order unless the seed is fixed.
        const QByteArray first =
            readAll(writePdf(dir, lang + "1.pdf", {"--lang", lang, SCRIPTAL_SAMPLE}, epoch));
        ASSERT_FALSE(first.isEmpty());
        for (int again = 2; again <= 3; ++again)
            EXPECT_TRUE(first == readAll(writePdf(dir, lang + QString::number(again) + ".pdf",
                                                  {"--lang", lang, SCRIPTAL_SAMPLE}, epoch)))
                << lang.toStdString() << " " << again;
    }
    const QString info = commandOutput("pdfinfo", {"-isodates", dir.filePath("en1.pdf")});
    EXPECT_TRUE(info.contains("CreationDate:    2023-11-14T22:13:20Z")) << info.toStdString();
    const QString text = commandOutput("pdftotext", {dir.filePath("en1.pdf"), "-"});
    EXPECT_TRUE(text.contains("14 November 2023, 22:13 UTC")) << text.toStdString();
    // The HTML too.
    const ToolRun html1 = runTool({"--format", "html", SCRIPTAL_SAMPLE}, epoch);
    const ToolRun html2 = runTool({"--format", "html", SCRIPTAL_SAMPLE}, epoch);
    EXPECT_TRUE(html1.out == html2.out);

    for (const char* bad : {"yesterday", "-5", "1.5", "99999999999999"}) {
        const ToolRun run = runTool(
            {"--lang", "fr", "--format", "pdf", "-o", dir.filePath("bad.pdf"), SCRIPTAL_SAMPLE},
            {{"SOURCE_DATE_EPOCH", bad}});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(
            QString::fromUtf8("SOURCE_DATE_EPOCH doit être un nombre entier de secondes")))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("bad.pdf")));
    }
}

TEST_F(DesignedReport, PdfPageSizeFollowsTheChoice) {
    const DesignedRun run = designedRun(false);
    QTemporaryDir dir;
    for (const auto& [size, width] :
         {std::pair{QPageSize::A4, "595"}, {QPageSize::Letter, "612"}}) {
        LocalFiles files;
        const std::string path = dir.filePath("r.pdf").toStdString();
        ASSERT_TRUE(files.replace(path, pdfReport(run, size)));
        const QString info = commandOutput("pdfinfo", {QString::fromStdString(path)});
        EXPECT_TRUE(info.contains(QString("Page size:       ") + width)) << info.toStdString();
        const QString text = commandOutput("pdftotext", {QString::fromStdString(path), "-"});
        EXPECT_TRUE(text.contains("Jeanne"));  // the writer's name in the title block
        EXPECT_TRUE(text.contains("scriptal-report 9.9.9"));
    }
}

// A page refused gets its designed report: the page as analysed, why, and what helps; the
// exit status stays a refusal's, and the chart alone has nothing to show.
TEST_F(DesignedReport, ARefusedPageGetsADesignedReport) {
    QTemporaryDir dir;
    const QString blank = dir.filePath("BLANK.BMP");
    QFile file(blank);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = testing::encodeBmp1(Raster::blank(64, 48));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    for (const auto& [lang, why, helps] :
         {std::tuple{"en", "Why the page gave no report", "A darker scan"},
          {"fr", "Pourquoi la page n'a pas donné d'étude", "Une numérisation plus foncée"}}) {
        const QString pdf = dir.filePath(QString("blank_%1.pdf").arg(lang));
        const ToolRun run = runTool({"--lang", lang, "--format", "pdf", "-o", pdf, blank});
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        const QString text = commandOutput("pdftotext", {pdf, "-"}).simplified();
        EXPECT_TRUE(text.contains(QString::fromUtf8(why))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(helps))) << text.toStdString();
        EXPECT_TRUE(text.contains("BLANK.BMP"));
        EXPECT_TRUE(commandOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));

        const ToolRun html = runTool({"--lang", lang, "--format", "html", blank});
        EXPECT_EQ(html.status, 1);
        const QString page = QString::fromUtf8(html.out);
        EXPECT_TRUE(page.contains(QString::fromUtf8(why)));
        EXPECT_TRUE(page.contains(QString::fromUtf8(helps)));
        EXPECT_EQ(page.count("<img "), 1);
        EXPECT_EQ(page.count("<section>"), 0);
    }
    const ToolRun svg = runTool({"--format", "svg", "--out-dir", dir.path(), blank});
    EXPECT_EQ(svg.status, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("BLANK.svg")));
}

TEST(Refusal, NoTextLineSaysWhatHelps) {
    AnalysisResult run;
    run.outcome = AnalysisOutcome::NoTextLine;
    const Refusal en = refusalOf(run, false);
    EXPECT_EQ(en.message, "Graphological analysis of this picture not possible.");
    EXPECT_EQ(en.reason,
              "No text line was found. A picture of whole lines of writing, straight, sharp and "
              "cropped to the text, may help.");
    const Refusal fr = refusalOf(run, true);
    EXPECT_EQ(fr.reason.rfind("Aucune ligne d'écriture n'a été trouvée. Une image", 0), 0u);
}

}  // namespace
}  // namespace scriptal
