// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool as a whole, run as a user runs it: its reports and descriptions of real and
// damaged pictures, and what its start costs.
#include <map>
#include <optional>

#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

TEST_F(BatchTool, PrintsTheSamplePagesReportAsUtf8) {
    const ToolRun r = run({SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("GRAPHOLOGICAL ANALYSIS OF SAMPLE  (marks / 100)\n \n", 0), 0u);
    // Standard output ends its lines with LF alone, while the report files carry CR LF.
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    // In the expected text the e after \xA9 is spelled \x65, because a hex escape takes in all the
    // hex digits that follow it: \xA9e would be read as one value too large for a char.
    const ToolRun fr = run({"--lang", "fr", SCRIPTAL_SAMPLE});
    EXPECT_EQ(fr.out.rfind("ANALYSE GRAPHOLOGIQUE DE SAMPLE  (les notes sont donn\xC3\xA9\x65s", 0),
              0u);
}

// The golden reports of the committed pictures, written by the tool itself once and checked
// by hand; tests/data/golden/regenerate.sh writes them again after a deliberate change.
TEST_F(BatchTool, ReportFilesMatchTheGoldenBytes) {
    struct Case {
        std::string picture, golden;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {"SAMPLE.BMP", "SAMPLE_en.TXT", {}},
        {"SAMPLE.BMP", "SAMPLE_fr.TXT", {"--lang", "fr"}},
        {"SAMPLE.BMP", "SAMPLE_en_plain.TXT", {"--no-margins", "--no-direction", "--clean"}},
        {"SAMPLE.BMP",
         "SAMPLE_fr_plain.TXT",
         {"--lang", "fr", "--no-margins", "--no-direction", "--height", "12.5"}},
        {"tdp_AD78_0045.bmp", "tdp_AD78_0045_fr.TXT", {"--lang", "fr", "--height", "24"}},
        {"tdp_AN_0001.bmp", "tdp_AN_0001_en.TXT", {"--height", "24"}},
    };
    for (const auto& c : cases) {
        const fs::path out = dir / "report.txt";
        std::vector<std::string> args = c.options;
        // The sample's path comes from the build as a constant; the other pictures are found in
        // the pages folder of the test data.
        const std::string picture =
            c.picture == "SAMPLE.BMP" ? SCRIPTAL_SAMPLE : kData + "/pages/" + c.picture;
        args.insert(args.end(), {"-o", out.string(), picture});
        const ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << c.golden << ": " << r.err;
        EXPECT_EQ(slurp(out), slurp(kData + "/golden/" + c.golden)) << c.golden;
    }
}

TEST_F(BatchTool, PhotosAndGreyScansGiveThePagesLines) {
    const struct {
        const char* file;
        int fewestLines, mostLines;  // around the page's own count
    } cases[] = {
        // A 15-line will in perspective on a grey table, lit from the middle; a string down
        // the page, a stamp and a margin note run into three of its lines, which the analysis
        // then takes as one or two.
        {"photo_tdp_AN_0056.jpg", 12, 17},
        // A 21-line will with a fiscal stamp, on a dark table, lit from one side.
        {"photo_tdp_AD78_0045.jpg", 15, 23},
        // A 13-line will scanned in colour on stained paper: one global threshold blackens it.
        {"scan_tdp_AN_0001.jpg", 11, 16},
    };
    for (const auto& c : cases) {
        const ToolRun r = run({"--json", kData + "/photos/" + c.file});
        EXPECT_EQ(r.status, 0) << c.file << r.err;
        EXPECT_NE(r.out.find("\"outcome\":\"report\""), std::string::npos) << r.out;
        const size_t at = r.out.find("\"lineCount\":");
        ASSERT_NE(at, std::string::npos) << r.out;
        const int lines = std::stoi(r.out.substr(at + 12));
        EXPECT_GE(lines, c.fewestLines) << c.file;
        EXPECT_LE(lines, c.mostLines) << c.file;
    }
}

// A real page is prepared, and says so; --save-prepared keeps the page as analysed, a 1-bit
// PNG the size the JSON gives, and never replaces a file it did not write. A 1-bit picture
// that fits is analysed as it is.
TEST_F(BatchTool, RealPagesArePreparedAndTheirPagesSaved) {
    const std::string scan = kData + "/photos/scan_tdp_AN_0001.jpg";
    const fs::path pages = dir / "prepared";
    const ToolRun r = run({"--json", "--save-prepared", pages, scan, SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string scanLine, sampleLine;
    std::getline(lines, scanLine);
    std::getline(lines, sampleLine);
    const QJsonObject prepared =
        QJsonDocument::fromJson(QByteArray::fromStdString(scanLine)).object();
    ASSERT_TRUE(prepared.contains("preparation")) << scanLine;
    const QJsonObject how = prepared["preparation"].toObject();
    EXPECT_FALSE(how["inverted"].toBool());
    EXPECT_GT(how["scale"].toDouble(), 0);
    ASSERT_FALSE(how["windows"].toArray().isEmpty());
    for (const QJsonValue w : how["windows"].toArray()) {
        EXPECT_LE(w["width"].toInt(), 640);
        EXPECT_LE(w["height"].toInt(), 480);
    }
    EXPECT_EQ(sampleLine.find("\"preparation\""), std::string::npos) << sampleLine;
    const std::vector<fs::path> saved(fs::directory_iterator(pages), {});
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename(), "scan_tdp_AN_0001.prepared.png");
    const std::string png = slurp(saved[0]);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto u32 = [&](size_t at) {
        return static_cast<int>(
            static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
            static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
    };
    EXPECT_EQ(u32(16), prepared["width"].toInt());
    EXPECT_EQ(u32(20), prepared["height"].toInt());
    EXPECT_EQ(png[24], 1) << "1 bit a pixel";

    // Written again over its own page; never over another file.
    EXPECT_EQ(run({"-q", "--save-prepared", pages, scan}).status, 0);
    spit(saved[0], "not a prepared page");
    const ToolRun refused = run({"--save-prepared", pages, scan});
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("scan_tdp_AN_0001.prepared.png: this file is no prepared page"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.out.find("GRAPHOLOGICAL ANALYSIS"), std::string::npos);
    EXPECT_EQ(slurp(saved[0]), "not a prepared page");
}

// White writing on black, as scanners and microfilm export it, is turned, not refused.
TEST_F(BatchTool, LightWritingOnADarkGroundIsReported) {
    testing::PageLayout layout;  // a page scanned large: 9 lines of small letters 24 px high
    layout.width = 1200;
    layout.height = 900;
    layout.xHeight = 24;
    layout.stroke = 4;
    layout.letterPitch = 32;
    layout.wordGap = 26;
    layout.top = 100;
    layout.spacing = 80;
    layout.lines = std::vector<testing::PageLine>(9, testing::PageLine{80, 1120});
    const Raster page = testing::makePage(layout);
    Raster turned = Raster::blank(page.width(), page.height());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) turned.setInk(x, y, !page.ink(x, y));
    spit(dir / "NEGATIVE.BMP", testing::encodeBmp1(turned));
    const ToolRun r = run({"--json", dir / "NEGATIVE.BMP"});
    EXPECT_EQ(r.status, 0) << r.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(json["outcome"].toString(), "report") << r.out;
    EXPECT_TRUE(json["preparation"]["inverted"].toBool()) << r.out;
}

TEST_F(BatchTool, ACorruptJpegGivesNoMessageButTheTools) {
    // Cut after 60 % of its bytes, the decoder warns of a premature end and fills the rest:
    // what it said is only in the picture's own line.
    const std::string whole = slurp(kData + "/photos/scan_tdp_AN_0001.jpg");
    const std::string cut = (dir / "CUT.JPG").string();
    spit(cut, whole.substr(0, whole.size() * 6 / 10));
    const ToolRun r = run({cut});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err.rfind(cut + ": Unreadable file. The picture is damaged or truncated.", 0), 0u)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.find("qt."), std::string::npos) << r.err;
}

TEST_F(BatchTool, DamagedFilesAndBombsAreUnreadableWithTheirReason) {
    const std::string jpeg = slurp(kData + "/photos/scan_tdp_AN_0001.jpg");
    const std::vector<uint8_t> screen = testing::gifScreen(9000, 9000);
    const std::vector<uint8_t> scans =
        testing::withScans(testing::progressiveJpeg(QImage(64, 48, QImage::Format_RGB32)), 400);
    const struct {
        const char* name;
        std::string bytes;
        const char* en;
        const char* fr;
    } cases[] = {
        // It was analysed: "rejected: ink covers 25.4 %".
        {"CUT.JPG", jpeg.substr(0, 5000), "The picture is damaged or truncated.",
         "L'image est endommag\xC3\xA9"
         "e ou tronqu\xC3\xA9"
         "e."},
        // It took 324 MB.
        {"SCREEN.GIF",
         {screen.begin(), screen.end()},
         "Its header claims far more pixels than the file holds.",
         "Son en-t\xC3\xAAte annonce bien plus de pixels que le fichier n'en contient."},
        {"SCANS.JPG",
         {scans.begin(), scans.end()},
         "It is a JPEG of more than 300 scans, too long to decode.",
         "C'est un JPEG de plus de 300 passes, trop long \xC3\xA0 d\xC3\xA9\x63oder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        spit(path, c.bytes);
        const ToolRun r = run({path});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(path + ": Unreadable file. " + c.en, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        const ToolRun fr = run({"--lang", "fr", path});
        EXPECT_EQ(fr.err.rfind(path + ": Lecture impossible. " + c.fr, 0), 0u) << fr.err;
        const ToolRun json = run({"--json", path});
        EXPECT_EQ(json.status, 3);
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
        EXPECT_EQ(object["outcome"].toString(), "unreadable");
        EXPECT_TRUE(object["reason"].toString().startsWith(c.en)) << json.out;
        EXPECT_EQ(run({"-q", path}).err, "");
    }
}

// libpng and libtiff print their errors on standard error themselves: they reach only the
// picture's own line, and nothing with -q.
TEST_F(BatchTool, TheImageLibrariesMessagesStayInThePicturesReason) {
    std::string png = slurp(kData + "/pictures/png24.png");
    const size_t idat = png.find("IDAT");
    const size_t length =
        static_cast<uint8_t>(png[idat - 2]) << 8 | static_cast<uint8_t>(png[idat - 1]);
    png[idat + 4 + length] ^= 0x01;  // the chunk's CRC, after its data
    const std::string tiff = slurp(kData + "/pictures/tiff24.tif");
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"CRC.PNG", png, "IDAT: CRC error"},
        {"HEADER.TIF", std::string("II*\0\x08\0", 6), "Cannot read TIFF header"},
        {"CUT.TIF", tiff.substr(0, 8), ""},  // libtiff: "Seek error accessing TIFF directory."
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        spit(path, c.bytes);
        const ToolRun quiet = run({"-q", path});
        EXPECT_EQ(quiet.status, 3);
        EXPECT_EQ(quiet.err, "");
        const ToolRun r = run({path});
        EXPECT_EQ(r.err.rfind(path + ": Unreadable file.", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(BatchTool, JsonDescribesTheRun) {
    const ToolRun r = run({"--json", SCRIPTAL_SAMPLE});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(o["file"].toString(), SCRIPTAL_SAMPLE);
    EXPECT_EQ(o["outcome"].toString(), "report");
    EXPECT_GT(o["passes"].toArray().size(), 5);
    EXPECT_EQ(o["variables"].toArray().size(), 20);
    // 0.05 is the lower end of the ink density the tool accepts, so a page with a report lies
    // above it.
    EXPECT_GT(o["density"].toDouble(), 0.05);
    EXPECT_TRUE(o["margins"].toObject().contains("leftCode"));
    EXPECT_TRUE(o.contains("meanDirection"));

    // One line per picture, in the input order, rejected pictures included.
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const ToolRun two = run({"--json", SCRIPTAL_SAMPLE, (dir / "BLANK.BMP").string()});
    EXPECT_EQ(two.status, 1);
    const QList<QByteArray> lines = QByteArray::fromStdString(two.out).split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last LF
    EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object()["outcome"].toString(), "report");
    // A refused picture still gets its line with outcome and density, 0 for blank paper, but no
    // passes.
    const QJsonObject blank = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(blank["outcome"].toString(), "rejected");
    EXPECT_EQ(blank["density"].toDouble(), 0.0);
    EXPECT_FALSE(blank.contains("passes"));
}

TEST_F(BatchTool, TablesAndJsonOfAHundredPagesFollowTheirDocumentation) {
    std::string list;
    for (unsigned i = 0; i < 96; ++i)
        list +=
            page("page" + std::to_string(i) + ".bmp", 100 + i, (static_cast<int>(i % 5) - 2) * 0.01)
                .string() +
            "\n";
    // A rule across the page below the writing leaves no text line to find.
    Raster ruled = testing::makePage(testing::PageLayout{});
    for (int y = 420; y < 423; ++y)
        for (int x = 40; x < 600; ++x) ruled.setInk(x, y, true);
    spit(dir / "RULED.BMP", testing::encodeBmp1(ruled));
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    spit(dir / "BROKEN, \"quoted\".BMP", "BM this is no picture");
    for (const char* name : {"RULED.BMP", "BLANK.BMP", "BROKEN, \"quoted\".BMP"})
        list += (dir / name).string() + "\n";
    list += std::string(SCRIPTAL_SAMPLE) + "\n";
    // Real pages, prepared: their JSON says how.
    for (const char* photo : {"photo_tdp_AN_0056.jpg", "scan_tdp_AN_0001.jpg"})
        list += kData + "/photos/" + photo + "\n";
    spit(dir / "list", list);

    const ToolRun json = run({"-q", "--json", "--from", dir / "list"});
    EXPECT_EQ(json.status, 3) << json.err;
    spit(dir / "runs.json", json.out);
    const ToolRun table =
        run({"-q", "--format", "csv", "-o", dir / "runs.csv", "--from", dir / "list"});
    EXPECT_EQ(table.status, 3) << table.err;
    const ToolRun piped = run({"-q", "--format", "csv", "--from", dir / "list"});
    EXPECT_EQ(piped.out, slurp(dir / "runs.csv"));

    const std::string source = SCRIPTAL_SOURCE;
    const int checked = runProgram(
        {"python3", source + "/tests/batch/check_outputs.py", source + "/batch/report.schema.json",
         dir / "runs.json", dir / "runs.csv", source + "/cli/scriptal-report.1", "102"},
        dir / "check.txt");
    EXPECT_EQ(checked, 0) << slurp(dir / "check.txt");
}

TEST_F(BatchTool, ARefusalSaysWhichTestRefusedItByHowMuchAndWhatHelps) {
    Raster black = Raster::blank(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) black.setInk(x, y, true);
    // 1 px strokes every 6 px: 17 strokes per 100 columns; 3 px strokes every 25 px: 4.
    Raster dense = Raster::blank(200, 100), sparse = Raster::blank(200, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 2; x < 198; x += 6) dense.setInk(x, y, true);
        for (int x = 5; x < 190; x += 25)
            for (int i = 0; i < 3; ++i) sparse.setInk(x + i, y, true);
    }
    Raster ruled = testing::makePage(testing::PageLayout{});
    for (int y = 420; y < 423; ++y)
        for (int x = 40; x < 600; ++x) ruled.setInk(x, y, true);
    const struct {
        const char* name;
        Raster picture;
        const char* outcome;
        const char* test;
        double lowest, highest;
        std::string reason;
    } cases[] = {
        {"BLANK.BMP", Raster::blank(200, 100), "rejected", "inkDensity", 0.05, 0.2,
         "Ink covers 0.0 % of the writing's area; 5 to 20 % is expected. A darker scan, or a "
         "picture cropped to the writing, may help."},
        {"BLACK.BMP", black, "rejected", "inkDensity", 0.05, 0.2,
         "Ink covers 100.0 % of the writing's area; 5 to 20 % is expected. A lighter scan or "
         "the option \"Clean isolated pixels\" may help."},
        {"DENSE.BMP", dense, "rejected", "strokesPer100Columns", 5, 15,
         "strokes cross a row per 100 columns; 5 to 15 is expected. Crop the picture to fewer "
         "lines of writing."},
        {"SPARSE.BMP", sparse, "rejected", "strokesPer100Columns", 5, 15,
         "strokes cross a row per 100 columns; 5 to 15 is expected. A picture of whole lines of "
         "writing, not of a few words, may help."},
        {"RULED.BMP", ruled, "impossible", "textLine", 0, 0, "No text line was found."},
    };
    for (const auto& c : cases) {
        const fs::path path = dir / c.name;
        spit(path, testing::encodeBmp1(c.picture));
        const ToolRun r = run({"--json", path.string()});
        EXPECT_EQ(r.status, 1) << c.name;
        // Standard error: the message, then on the same line why and what helps.
        const std::string line =
            path.string() + ": Graphological analysis of this picture not possible. ";
        ASSERT_EQ(r.err.rfind(line, 0), 0u) << c.name << ": " << r.err;
        const std::string reason = r.err.substr(line.size(), r.err.size() - line.size() - 1);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        EXPECT_EQ(r.err.back(), '\n');

        const QJsonObject o = jsonOf(r.out);
        EXPECT_EQ(o["outcome"].toString(), c.outcome) << c.name;
        const QJsonObject by = o["rejectedBy"].toObject();
        EXPECT_EQ(by["test"].toString(), c.test) << c.name;
        EXPECT_EQ(by["reason"].toString().toStdString(), reason) << c.name;
        if (std::string(c.test) == "textLine") {
            EXPECT_FALSE(by.contains("value")) << c.name;
            continue;
        }
        EXPECT_EQ(by["lowest"].toDouble(), c.lowest) << c.name;
        EXPECT_EQ(by["highest"].toDouble(), c.highest) << c.name;
        const double value = by["value"].toDouble();
        EXPECT_TRUE(value <= c.lowest || value > c.highest) << c.name << ": " << value;
        if (std::string(c.test) == "inkDensity") {
            EXPECT_EQ(value, o["density"].toDouble());
        }
    }
    // In French, with a decimal comma.
    const ToolRun fr = run({"--lang", "fr", (dir / "DENSE.BMP").string()});
    EXPECT_NE(fr.err.find("DENSE.BMP: Analyse graphologique de ce document impossible. Jusqu'\xC3"
                          "\xA0 17,"),
              std::string::npos)
        << fr.err;
    EXPECT_NE(fr.err.find(" traits coupent une rang\xC3\xA9"
                          "e de pixels par 100 colonnes ; de 5 "
                          "\xC3\xA0 15 sont attendus. Recadrez l'image sur moins de lignes "
                          "d'\xC3\xA9\x63riture.\n"),
              std::string::npos)
        << fr.err;
    // A report carries no rejection.
    EXPECT_FALSE(jsonOf(run({"--json", SCRIPTAL_SAMPLE}).out).contains("rejectedBy"));
}

// Documents back to back on standard output are no document: a viewer shows the last, and the
// SVG would be invalid XML.
TEST_F(BatchTool, SeveralDesignedReportsOnStandardOutputAreRefused) {
    for (const char* format : {"pdf", "html", "svg"}) {
        for (const std::vector<std::string>& given :
             {std::vector<std::string>{SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE},
              std::vector<std::string>{"-o", "-", SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE}}) {
            std::vector<std::string> args = {"--format", format};
            args.insert(args.end(), given.begin(), given.end());
            const ToolRun r = run(args);
            EXPECT_EQ(r.status, 2) << format;
            EXPECT_EQ(r.out, "") << format;
            EXPECT_EQ(r.err, "scriptal-report: --format " + std::string(format) +
                                 " writes only one picture to standard output: give --out-dir, "
                                 "or -o with one picture\nTry 'scriptal-report --help'.\n");
        }
    }
    const ToolRun fr = run({"--lang", "fr", "--format", "svg", SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
    EXPECT_EQ(fr.status, 2);
    EXPECT_EQ(fr.err.rfind("scriptal-report: --format svg n'\xC3\xA9"
                           "crit qu'une image",
                           0),
              0u)
        << fr.err;
    // One picture is one document.
    const ToolRun one = run({"--format", "svg", SCRIPTAL_SAMPLE});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out.rfind("<?xml", 0), 0u);
}

// The start costs no memory of its own: static tables that no run has used yet stay untouched
// (a table of 4,096 file names, 16 MB, once faulted in a page each at every start).
TEST(BatchToolStart, TouchesFewPagesOfMemory) {
    if (!kAddressSpaceLimitsWork) GTEST_SKIP() << "the sanitizers' shadow memory is faulted in";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(SCRIPTAL_REPORT_TOOL, SCRIPTAL_REPORT_TOOL, "--version", nullptr);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // About 800 here: the libraries' pages and the heap's first ones.
    EXPECT_LT(usage.ru_minflt, 2500);
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

// Every JSON line is what Qt's writer gives for the same content: read back and written again
// by Qt, it keeps every byte. Over every committed picture and fuzz seed, alone and as the pages
// of one writer, in both languages.
TEST_F(BatchTool, JsonLinesAreQtsBytesForEveryCommittedPicture) {
    const fs::path source = SCRIPTAL_SOURCE;
    std::vector<std::string> pictures;
    for (const char* folder : {"tests/data", "fuzz/seeds", "app/sample"})
        for (const auto& entry : fs::recursive_directory_iterator(source / folder))
            if (entry.is_regular_file()) pictures.push_back(entry.path().string());
    std::sort(pictures.begin(), pictures.end());
    ASSERT_FALSE(pictures.empty());
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--lang", "en"},
                                                    {"--lang", "fr", "--height", "12.5"},
                                                    {"--writer", "Jeanne", "--no-margins"}}) {
        std::vector<std::string> args = {"-q", "--json"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), pictures.begin(), pictures.end());
        const ToolRun json = run(args);
        ASSERT_NE(json.status, 2) << json.err;
        std::istringstream lines(json.out);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            const QJsonDocument read = QJsonDocument::fromJson(QByteArray::fromStdString(line));
            ASSERT_TRUE(read.isObject()) << line.substr(0, 200);
            EXPECT_EQ(read.toJson(QJsonDocument::Compact).toStdString(), line)
                << line.substr(0, 200);
        }
        EXPECT_GT(count, 0);
    }
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

// The fields of one CSV row (RFC 4180 quotes), without its CR LF.
std::vector<std::string> csvFields(const std::string& row) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else if (quoted || (c != '\r' && c != '\n')) {
            fields.back() += c;
        }
    }
    return fields;
}

// The first row of a table by its header's names; empty when their counts differ.
std::map<std::string, std::string> firstCsvRecord(const std::string& table) {
    const size_t end = table.find('\n');
    const std::vector<std::string> header = csvFields(table.substr(0, end));
    const std::vector<std::string> row = csvFields(table.substr(end + 1));
    std::map<std::string, std::string> byName;
    if (header.size() != row.size()) return byName;
    for (size_t i = 0; i < header.size(); ++i) byName[header[i]] = row[i];
    return byName;
}

// With --marks, the table gives each mark under its key and the remarks' keys, as the JSON
// gives them; both languages have the same columns and marks.
TEST_F(BatchTool, CsvMarksAreTheJsonsByKey) {
    for (const char* lang : {"en", "fr"}) {
        const ToolRun json = run({"-q", "--lang", lang, "--json", SCRIPTAL_SAMPLE});
        const ToolRun table =
            run({"-q", "--lang", lang, "--format", "csv", "--marks", SCRIPTAL_SAMPLE});
        ASSERT_EQ(table.status, 0) << table.err;
        std::map<std::string, std::string> byName = firstCsvRecord(table.out);

        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
        const QJsonArray marks = object["marks"].toArray();
        ASSERT_FALSE(marks.isEmpty());
        for (const QJsonValue& mark : marks) {
            const std::string key = mark["key"].toString().toStdString();
            ASSERT_TRUE(byName.count(key)) << key;
            EXPECT_EQ(byName[key], std::to_string(mark["mark"].toInt())) << key;
        }
        std::string remarks;
        for (const QJsonValue& remark : object["remarks"].toArray())
            remarks += (remarks.empty() ? "" : " ") + remark["key"].toString().toStdString();
        EXPECT_EQ(byName["remarks"], remarks);
        EXPECT_EQ(byName["general.top_margin.wide"], "");  // not in this report
    }
    const ToolRun text = run({"--marks", SCRIPTAL_SAMPLE});
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(text.err.find("--marks goes with --format csv"), std::string::npos) << text.err;
}

// Every CSV row tells the run's version and options, and a picture without a report the test it
// failed with its value and range, as the JSON's rejectedBy.
TEST_F(BatchTool, CsvRowsGiveTheRunAndTheRejectionsTest) {
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const ToolRun json = run({"-q", "--json", "--height", "12.5", "--clean", dir / "BLANK.BMP"});
    const ToolRun table =
        run({"-q", "--format", "csv", "--height", "12.5", "--clean", dir / "BLANK.BMP"});
    std::map<std::string, std::string> byName = firstCsvRecord(table.out);
    const QJsonObject object =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    const QJsonObject rejected = object["rejectedBy"].toObject();
    EXPECT_EQ(byName["outcome"], "rejected");
    EXPECT_EQ(byName["version"], object["version"].toString().toStdString());
    EXPECT_EQ(byName["lang"], "en");
    EXPECT_EQ(byName["height_option_cm"], "12.5");
    EXPECT_EQ(byName["clean"], "true");
    EXPECT_EQ(byName["margins"], "true");
    EXPECT_EQ(byName["rejection_test"], rejected["test"].toString().toStdString());
    EXPECT_EQ(std::stod(byName["rejection_value"]), rejected["value"].toDouble());
    EXPECT_EQ(std::stod(byName["rejection_lowest"]), rejected["lowest"].toDouble());
    EXPECT_EQ(std::stod(byName["rejection_highest"]), rejected["highest"].toDouble());
    EXPECT_EQ(byName["rejection_reason"], rejected["reason"].toString().toStdString());
    // Variables 7 and 13 are never measured: no column speaks of them.
    for (const auto& [name, value] : byName) EXPECT_EQ(name.find("unmeasured"), std::string::npos);
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

// A top margin of 33 % of the page's height gives its remark the mark -1 (1.5 x 33 - 50, rounded
// down), which the text prints: the JSON gives that mark too, under its key, with its source.
TEST_F(BatchTool, JsonKeepsTheMarkOfAWideTopMargin) {
    testing::PageLayout layout;
    layout.lines.resize(6);
    // The lines moved down until the first ink row is a third of the height (rows 1-based).
    std::optional<Raster> third;
    for (layout.top = 150; layout.top < 200 && !third; ++layout.top) {
        Raster page = testing::makePage(layout);
        int first = 0;
        for (int y = 0; y < page.height() && first == 0; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.ink(x, y)) first = y + 1;
        if (std::nearbyint(100.0 * first / page.height()) == 33) third = std::move(page);
    }
    ASSERT_TRUE(third);
    spit(dir / "THIRD.BMP", testing::encodeBmp1(*third));
    const ToolRun text = run({"-q", (dir / "THIRD.BMP").string()});
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_NE(text.out.find("Moderation, discretion, distinction ...................... -1"),
              std::string::npos)
        << text.out;
    const ToolRun json = run({"-q", "--json", (dir / "THIRD.BMP").string()});
    const QJsonArray marks = jsonOf(json.out)["marks"].toArray();
    const auto top = std::find_if(marks.begin(), marks.end(), [](const QJsonValue& m) {
        return m["key"].toString() == "general.top_margin.wide";
    });
    ASSERT_NE(top, marks.end());
    const QJsonObject mark = top->toObject();
    EXPECT_EQ(mark["mark"].toInt(), -1);
    EXPECT_EQ(mark["text"].toString(), "Moderation, discretion, distinction");
    EXPECT_EQ(mark["source"]["kind"].toString(), "topMargin");
    EXPECT_EQ(mark["source"]["percent"].toInt(), 33);
}

}  // namespace
}  // namespace scriptal
