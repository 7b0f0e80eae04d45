// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool, tested by running it.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/encoded_image.h"
#include "tests/support/mounted_image.h"
#include "tests/support/page_maker.h"

extern char** environ;

namespace scriptal {
namespace {

namespace fs = std::filesystem;

const std::string kData = SCRIPTAL_TEST_DATA;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

struct ToolRun {
    int status = -1;
    int signal = 0;  // the signal that ended the tool, if one did
    std::string out, err;
};

// Standard error without the closing summary line of a run on several pictures.
std::string withoutSummary(const std::string& err) {
    const size_t at = err.rfind("scriptal-report: ");
    if (at == std::string::npos || (err.find(" pictures: ", at) == std::string::npos &&
                                    err.find(" images : ", at) == std::string::npos))
        return err;
    return err.substr(0, at);
}

class BatchTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("scriptal-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs scriptal-report with a private data directory, so no user file is read.
    ToolRun run(std::vector<std::string> args) {
        args.insert(args.begin(), SCRIPTAL_REPORT_TOOL);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "HOME=" + dir.string(), "LANG=C.UTF-8"};
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        int pipeEnds[2] = {-1, -1};
        if (closedPipe) {
            // A pipe whose reader is gone before the tool writes.
            if (::pipe(pipeEnds) != 0) ADD_FAILURE() << "no pipe";
            ::close(pipeEnds[0]);
            posix_spawn_file_actions_adddup2(&fa, pipeEnds[1], 1);
            posix_spawn_file_actions_addclose(&fa, pipeEnds[1]);
        } else {
            posix_spawn_file_actions_addopen(
                &fa, 1, stdoutPath.empty() ? outPath.c_str() : stdoutPath.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (!stdinPath.empty())
            posix_spawn_file_actions_addopen(&fa, 0, stdinPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid;
        ToolRun r;
        bool started;
        const bool dropRoot = asUnprivileged && ::geteuid() == 0;
        if (limits.empty() && !dropRoot) {
            started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0;
        } else {
            // Limits and another user need a child of its own: posix_spawn cannot set them.
            pid = ::fork();
            if (pid == 0) {
                for (const auto& [resource, bytes] : limits) {
                    const rlimit l{bytes, bytes};
                    ::setrlimit(resource, &l);
                }
                const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(out, 1);
                ::dup2(err, 2);
                if (!stdinPath.empty()) ::dup2(::open(stdinPath.c_str(), O_RDONLY), 0);
                if (dropRoot && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                                 ::setuid(kNobody) != 0))
                    ::_exit(kNoOtherUser);
                ::execve(argv[0], argv.data(), envp.data());
                ::_exit(127);
            }
            started = pid > 0;
        }
        if (closedPipe) ::close(pipeEnds[1]);
        if (started && whileRunning) whileRunning(pid);
        if (started) {
            int status = 0;
            waitpid(pid, &status, 0);
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        posix_spawn_file_actions_destroy(&fa);
        r.out = slurp(outPath);
        r.err = slurp(errPath);
        return r;
    }

    fs::path page(const std::string& name, unsigned seed, double slope = 0) {
        testing::PageLayout design;
        design.seed = seed;
        design.slope = slope;
        const fs::path p = dir / name;
        spit(p, testing::encodeBmp1(testing::makePage(design)));
        return p;
    }

    fs::path dir;
    std::vector<std::pair<int, rlim_t>> limits;  // resource limits of the runs, in bytes
    std::string stdinPath;                       // the runs' standard input, when given
    std::string stdoutPath;   // the runs' standard output, when not the file read back
    bool closedPipe = false;  // standard output a pipe nobody reads
    std::function<void(pid_t)> whileRunning;  // called once the tool has started
    // The runs as a user without privileges (nobody) when the tests run as root, for whom
    // no permission is ever missing.
    bool asUnprivileged = false;
    static constexpr uid_t kNobody = 65534;
    static constexpr int kNoOtherUser = 125;  // the exit status of a child that could not switch
};

// Whether process `pid` has ended, without reaping it.
bool ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Whether process `pid` waits for a file lock that another holds.
bool waitsForLock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        if (f.size() > 5 && f[1] == "->" && f[5] == std::to_string(pid)) return true;
    }
    return false;
}

TEST_F(BatchTool, PrintsTheSamplePagesReportAsUtf8) {
    const ToolRun r = run({SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("GRAPHOLOGICAL ANALYSIS OF SAMPLE  (marks / 100)\n \n", 0), 0u);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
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

TEST_F(BatchTool, BadFilesNeverStopTheOthers) {
    spit(dir / "BROKEN.BMP", "BM this is no picture");
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const ToolRun r = run({(dir / "BROKEN.BMP").string(), SCRIPTAL_SAMPLE,
                           (dir / "BLANK.BMP").string(), (dir / "MISSING.PCX").string()});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);
    EXPECT_NE(r.err.find("BROKEN.BMP: Unreadable file."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("BLANK.BMP: Graphological analysis of this picture not possible."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("MISSING.PCX: This file doesn't exist !"), std::string::npos);

    const ToolRun rejected = run({"--lang", "fr", (dir / "BLANK.BMP").string()});
    EXPECT_EQ(rejected.status, 1);
    EXPECT_EQ(rejected.out, "");
    EXPECT_NE(rejected.err.find("BLANK.BMP: Analyse graphologique de ce document impossible."),
              std::string::npos);
}

TEST_F(BatchTool, ParallelRunsGiveTheSameBytesInInputOrder) {
    std::vector<std::string> pictures;
    for (unsigned i = 0; i < 12; ++i)
        pictures.push_back(page("P" + std::to_string(i) + ".BMP", i + 1, (i % 3 - 1) * 0.02));
    std::vector<std::string> one = {"-j", "1"}, many = {"-j", "5"};
    one.insert(one.end(), pictures.begin(), pictures.end());
    many.insert(many.end(), pictures.begin(), pictures.end());
    const ToolRun a = run(one), b = run(many);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(withoutSummary(a.err), withoutSummary(b.err));
    size_t at = 0;
    for (unsigned i = 0; i < 12; ++i) {
        const size_t p = a.out.find("ANALYSIS OF P" + std::to_string(i) + " ", at);
        if (a.err.find("P" + std::to_string(i) + ".BMP:") != std::string::npos) continue;
        ASSERT_NE(p, std::string::npos) << i;
        at = p;
    }
}

// Each form's output begins with the run's first picture (the text's separators, the CSV's
// header), which here is refused: the workers that prepare the output must agree with one.
TEST_F(BatchTool, ParallelRunsGiveEachFormsBytesAsOneWorkerDoes) {
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    std::vector<std::string> pictures = {(dir / "BLANK.BMP").string(),
                                         (dir / "MISSING.PCX").string()};
    for (unsigned i = 0; i < 6; ++i)
        pictures.push_back(page("F" + std::to_string(i) + ".BMP", i + 1, (i % 3 - 1) * 0.02));
    pictures.push_back((dir / "BLANK.BMP").string());
    struct Case {
        const char* label;
        std::vector<std::string> options;
        const char* file;    // read back after the run, "" for none
        std::string begins;  // the output's start: of the file, if any, else standard output's
    };
    const std::vector<Case> cases = {
        // The first report is parted from what came before it, though nothing did.
        {"text", {}, "", "\nGRAPHOLOGICAL ANALYSIS OF F"},
        {"json", {"--json"}, "", "{\"density\":0,\"file\":\"" + pictures[0] + "\""},
        {"csv", {"--format", "csv"}, "", "file,outcome,reason,"},
        {"csv file",
         {"--format", "csv", "-o", (dir / "table.csv").string()},
         "table.csv",
         "file,outcome,reason,"},
        {"quiet text", {"-q"}, "", "\nGRAPHOLOGICAL ANALYSIS OF F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::array<ToolRun, 2> runs;
        std::array<std::string, 2> files;
        for (size_t k = 0; k < 2; ++k) {
            std::vector<std::string> args = {"-j", k == 0 ? "1" : "5"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.insert(args.end(), pictures.begin(), pictures.end());
            runs[k] = run(args);
            if (*c.file) files[k] = slurp(dir / c.file);
        }
        EXPECT_EQ(runs[0].status, 3);
        EXPECT_EQ(runs[1].status, runs[0].status);
        EXPECT_EQ(runs[1].out, runs[0].out);
        EXPECT_EQ(withoutSummary(runs[1].err), withoutSummary(runs[0].err));
        EXPECT_EQ(files[1], files[0]);
        const std::string& output = *c.file ? files[0] : runs[0].out;
        EXPECT_EQ(output.substr(0, c.begins.size()), c.begins);
        // The CSV's header comes once.
        EXPECT_EQ(output.find("file,outcome,reason,", 1), std::string::npos);
    }
}

TEST_F(BatchTool, OutDirWritesOneTextFilePerPicture) {
    const fs::path a = page("ALPHA.BMP", 3), b = page("beta.page.bmp", 4);
    fs::create_directories(dir / "out");
    const ToolRun r = run({"--out-dir", (dir / "out").string(), a.string(), b.string()});
    ASSERT_LE(r.status, 1) << r.err;
    for (const char* name : {"ALPHA.TXT", "beta.TXT"}) {
        if (r.err.find(std::string(name).substr(0, 4)) != std::string::npos) continue;
        const std::string bytes = slurp(dir / "out" / name);
        EXPECT_NE(bytes.find("\r\n"), std::string::npos) << name;
    }
    EXPECT_EQ(r.out, "");
}

TEST_F(BatchTool, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--lang", "de", SCRIPTAL_SAMPLE},
        {"--height", "tall", SCRIPTAL_SAMPLE},
        {"-o", "x.txt", SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE},
        {"-j", "0", SCRIPTAL_SAMPLE},
        {"--margins", "--no-margins", SCRIPTAL_SAMPLE},
        {"--frobnicate", SCRIPTAL_SAMPLE},
    };
    for (const auto& args : cases) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    EXPECT_EQ(run({"--help"}).status, 0);
    EXPECT_EQ(run({"--version"}).out.rfind("scriptal-report ", 0), 0u);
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

TEST_F(BatchTool, JsonDescribesTheRun) {
    const ToolRun r = run({"--json", SCRIPTAL_SAMPLE});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(o["file"].toString(), SCRIPTAL_SAMPLE);
    EXPECT_EQ(o["outcome"].toString(), "report");
    EXPECT_GT(o["passes"].toArray().size(), 5);
    EXPECT_EQ(o["variables"].toArray().size(), 20);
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
    const QJsonObject blank = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(blank["outcome"].toString(), "rejected");
    EXPECT_EQ(blank["density"].toDouble(), 0.0);
    EXPECT_FALSE(blank.contains("passes"));
}

TEST_F(BatchTool, ReadsTheHeightsFileButNeverWritesIt) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    const ToolRun plain = run({"--json", SCRIPTAL_SAMPLE});
    EXPECT_FALSE(fs::exists(heights));
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(plain.out))
                  .object()["realHeightCm"]
                  .toDouble(),
              5.0);
    fs::create_directories(heights.parent_path());
    const std::string record = "\"SAMPLE.BMP\",9\r\n\"SAMPLE.BMP\",11.5\r\n";
    spit(heights, record);
    const ToolRun r = run({"--json", SCRIPTAL_SAMPLE});
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
                  .object()["realHeightCm"]
                  .toDouble(),
              11.5);
    const ToolRun given = run({"--json", "--height", "7", SCRIPTAL_SAMPLE});
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(given.out))
                  .object()["realHeightCm"]
                  .toDouble(),
              7.0);
    EXPECT_EQ(slurp(heights), record);
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

constexpr rlim_t kMB = rlim_t{1} << 20;

TEST_F(BatchTool, PathsThatAreNotUtf8AreOpenedAndNamedAsGiven) {
    const std::string latin1 = "caf\xe9";
    fs::copy_file(SCRIPTAL_SAMPLE, dir / (latin1 + ".bmp"));
    fs::create_directories(dir / ("out" + latin1));
    const ToolRun r = run({"--out-dir", dir / ("out" + latin1), dir / (latin1 + ".bmp"),
                           dir / ("gon" + latin1 + ".bmp")});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(withoutSummary(r.err),
              (dir / ("gon" + latin1 + ".bmp")).string() + ": This file doesn't exist !\n");
    EXPECT_NE(slurp(dir / ("out" + latin1) / (latin1 + ".TXT")).find("ANALYSIS OF caf"),
              std::string::npos);
    const ToolRun file = run({"-o", dir / ("report" + latin1), dir / (latin1 + ".bmp")});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_TRUE(fs::exists(dir / ("report" + latin1)));
}

TEST_F(BatchTool, WorkersWritingOneTargetNeverFail) {
    // One picture given many times: every worker writes the same report file.
    std::vector<std::string> args = {"-j", "8", "-q", "--out-dir", dir / "out"};
    for (int i = 0; i < 32; ++i) args.push_back(SCRIPTAL_SAMPLE);
    fs::create_directories(dir / "out");
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(slurp(dir / "out" / "SAMPLE.TXT"), slurp(kData + "/golden/SAMPLE_en.TXT"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "out")) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"SAMPLE.TXT"});
}

TEST_F(BatchTool, AnOutputThatIsNoRegularFileIsWrittenInPlace) {
    // A link to the null device: renaming over it would replace the link (and, followed,
    // the device node itself).
    fs::create_symlink("/dev/null", dir / "null");
    const ToolRun r = run({"-o", dir / "null", SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "null"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// In --out-dir only a regular file or nothing may stand under a report's name: a link, a FIFO
// or a device fails that picture alone, untouched and without waiting for a reader.
TEST_F(BatchTool, AnOutputDirectoryEntryThatIsNoRegularFileFailsItsPictureAlone) {
    const fs::path out = dir / "out";
    fs::create_directories(out);
    spit(dir / "victim", "precious");
    fs::create_symlink(dir / "victim", out / "LINK.TXT");
    fs::create_symlink("/dev/null", out / "DEVICE.TXT");
    ASSERT_EQ(::mkfifo((out / "FIFO.TXT").c_str(), 0600), 0);
    std::vector<std::string> args = {"-j", "2", "--out-dir", out.string()};
    for (const char* name : {"LINK", "FIFO", "DEVICE", "PLAIN"}) {
        fs::copy_file(SCRIPTAL_SAMPLE, dir / (std::string(name) + ".BMP"));
        args.push_back(dir / (std::string(name) + ".BMP"));
    }
    for (const char* lang : {"en", "fr"}) {
        std::vector<std::string> withLang = args;
        withLang.insert(withLang.begin(), {"--lang", lang});
        const ToolRun r = run(withLang);
        EXPECT_EQ(r.status, 3) << r.err;
        const std::string because = lang == std::string("en")
                                        ? ": This is not a regular file: the report is not "
                                          "written there.\n"
                                        : ": Ce n'est pas un fichier ordinaire : le rapport n'y "
                                          "est pas \xC3\xA9"
                                          "crit.\n";
        std::string expected;
        for (const char* name : {"LINK", "FIFO", "DEVICE"})
            expected +=
                "scriptal-report: " + (out / (std::string(name) + ".TXT")).string() + because;
        EXPECT_EQ(withoutSummary(r.err), expected);
        EXPECT_EQ(slurp(dir / "victim"), "precious");
        EXPECT_TRUE(fs::is_symlink(out / "LINK.TXT"));
        EXPECT_TRUE(fs::is_symlink(out / "DEVICE.TXT"));
        EXPECT_TRUE(fs::is_fifo(out / "FIFO.TXT"));
        EXPECT_NE(slurp(out / "PLAIN.TXT").find("PLAIN"), std::string::npos);
    }
}

TEST_F(BatchTool, ARecordBeingAppendedIsReadWhole) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    // The desktop appends under an exclusive lock; this record is half-written when the run
    // starts.
    spit(heights, "\"SAMPLE.BMP\",1");
    const int appender = ::open(heights.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appender, 0);
    ASSERT_EQ(::flock(appender, LOCK_EX), 0);
    bool waited = false;
    whileRunning = [&](pid_t pid) {
        while (!(waited = waitsForLock(pid)) && !ended(pid)) sched_yield();
        EXPECT_EQ(::write(appender, "2.5\r\n", 5), 5);
        ::close(appender);
    };
    const ToolRun r = run({"--json", SCRIPTAL_SAMPLE});
    EXPECT_TRUE(waited) << "the tool read the file without waiting for the lock";
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(o["realHeightCm"].toDouble(), 12.5);
    EXPECT_EQ(o["heightSource"].toString(), "heightsFile");
}

TEST_F(BatchTool, AnUnreadableHeightsFileIsToldOnce) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights);  // a folder where the file should be
    const ToolRun r = run({SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(withoutSummary(r.err),
              "scriptal-report: " + heights.string() + ": The heights file could not be read.\n");
    const ToolRun fr = run({"--lang", "fr", SCRIPTAL_SAMPLE});
    EXPECT_EQ(fr.err, "scriptal-report: " + heights.string() +
                          ": Le fichier des hauteurs n'a pas pu \xC3\xAAtre lu.\n");
    // Every result changes: told even with -q.
    EXPECT_EQ(run({"-q", SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE}).err,
              "scriptal-report: " + heights.string() + ": The heights file could not be read.\n");
    // Not needed with --height, so not read.
    EXPECT_EQ(run({"--height", "5", SCRIPTAL_SAMPLE}).err, "");
}

// A 1-bit picture of `side` x `side` pixels, all paper; sparse on disk.
void writeBlankBmp(const fs::path& p, int side, int64_t fileBytes = 0) {
    const int64_t row = (side + 31) / 32 * 4, data = row * side, offset = 14 + 40 + 8;
    std::string h = "BM";
    auto put = [&h](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(offset + data, 4), put(0, 4), put(offset, 4);
    put(40, 4), put(side, 4), put(side, 4), put(1, 2), put(1, 2), put(0, 4), put(data, 4);
    put(2835, 4), put(2835, 4), put(2, 4), put(0, 4);
    put(0xFFFFFF, 4), put(0, 4);
    spit(p, h);
    fs::resize_file(p, static_cast<uintmax_t>(fileBytes ? fileBytes : offset + data));
}

// AddressSanitizer reserves terabytes of address space at start: a tool built with it cannot
// run under an address-space limit at all, so those cases are left to the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimitsWork = false;
#else
constexpr bool kAddressSpaceLimitsWork = true;
#endif

TEST_F(BatchTool, APictureThatRunsOutOfMemoryFailsAlone) {
    if (!kAddressSpaceLimitsWork) GTEST_SKIP() << "built with AddressSanitizer";
    writeBlankBmp(dir / "HUGE.BMP", 10000);  // 100 million pixels
    limits = {{RLIMIT_AS, 150 * kMB}};
    // A budget above what the run may use: the picture is decoded, and runs out of memory.
    const ToolRun r = run({"-j", "1", "--memory", "100000", dir / "HUGE.BMP", SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(withoutSummary(r.err), (dir / "HUGE.BMP").string() + ": No more memory available.\n");
    EXPECT_NE(r.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);
}

// The workers share a memory budget, by default half of what the run may use: a picture that
// could never fit in it fails, with the figures, and is never decoded; pictures that fit one at
// a time wait for each other.
TEST_F(BatchTool, PicturesWaitForTheMemoryTheyNeedAndFailOnlyIfItCouldNeverBeHad) {
    writeBlankBmp(dir / "HUGE.BMP", 10000);  // 100 million pixels: 12 MB and 200 MB decoding
    const std::string tooLarge = (dir / "HUGE.BMP").string() +
                                 ": Picture too large for the memory available: 203 MB " +
                                 "needed, ";
    if (kAddressSpaceLimitsWork) {
        limits = {{RLIMIT_AS, 300 * kMB}};
        const ToolRun r = run({"-j", "2", dir / "HUGE.BMP", SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(withoutSummary(r.err), tooLarge + "150 MB available.\n");
        EXPECT_NE(r.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);
        limits.clear();
    }
    const ToolRun fr = run({"--lang", "fr", "--memory", "100", dir / "HUGE.BMP"});
    EXPECT_EQ(fr.status, 3);
    EXPECT_EQ(fr.err, (dir / "HUGE.BMP").string() +
                          ": Image trop grande pour la m\xC3\xA9moire disponible : 203 Mo "
                          "n\xC3\xA9"
                          "cessaires, 100 Mo disponibles.\n");
    // Room for one at a time: each waits for the other, and both are analysed.
    fs::copy_file(dir / "HUGE.BMP", dir / "HUGE2.BMP");
    const ToolRun both = run({"-j", "4", "--memory", "300", "--json", dir / "HUGE.BMP",
                              dir / "HUGE2.BMP", SCRIPTAL_SAMPLE});
    EXPECT_EQ(both.status, 1) << both.err;  // the blank pages are rejected, not unreadable
    EXPECT_EQ(QByteArray::fromStdString(both.out).count("\"outcome\":\"rejected\""), 2) << both.out;
    for (const std::string& bad : {std::string("--memory=0"), std::string("--memory=x")})
        EXPECT_EQ(run({bad, SCRIPTAL_SAMPLE}).status, 2) << bad;
}

TEST_F(BatchTool, AFileLargerThanAnyPictureIsRefusedUnread) {
    if (!kAddressSpaceLimitsWork) GTEST_SKIP() << "built with AddressSanitizer";
    writeBlankBmp(dir / "SPARSE.BMP", 100, int64_t{2} << 30);
    limits = {{RLIMIT_AS, 400 * kMB}};
    const ToolRun r = run({"-j", "1", dir / "SPARSE.BMP", SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(withoutSummary(r.err), (dir / "SPARSE.BMP").string() + ": Unreadable file.\n");
    EXPECT_NE(r.out.find("GRAPHOLOGICAL ANALYSIS OF SAMPLE"), std::string::npos);
}

// The threads of a run bound to one CPU, counted once standard output, a pipe nobody reads, is
// full and every worker waits: with `jobs` given to -j, or the default with none.
int threadsOfARunOnOneCpu(const std::string& list, const char* jobs) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    cpu_set_t all, one;
    CPU_ZERO(&one);
    if (sched_getaffinity(0, sizeof all, &all) != 0) return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<std::string> args = {SCRIPTAL_REPORT_TOOL, "--json", "--from", list};
        if (*jobs) args.insert(args.end(), {"-j", jobs});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::sched_setaffinity(0, sizeof one, &one);
        ::dup2(pipeEnds[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(pipeEnds[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // Full: the writer waits for the reader, the workers for room among the waiting results.
    int queued = 0, status = 0;
    while (queued < 60000 && ::waitpid(pid, &status, WNOHANG) == 0)
        ::ioctl(pipeEnds[0], FIONREAD, &queued);
    int threads = -1;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Threads:", 0) == 0) threads = std::stoi(line.substr(8));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(pipeEnds[0]);
    return threads;
}

// The workers follow the CPUs the run may use: one by default on one CPU, and at most 4 a CPU
// whatever -j asks.
TEST_F(BatchTool, TheWorkersFollowTheCpusTheRunMayUse) {
    // More results than the waiting ones may hold, so that the workers wait rather than end.
    std::string list;
    for (int i = 0; i < 40000; ++i)
        list += (dir / ("missing" + std::to_string(i) + ".bmp")).string() + "\n";
    spit(dir / "list", list);
    // The tool's own thread and its workers.
    EXPECT_EQ(threadsOfARunOnOneCpu(dir / "list", ""), 1 + 1);
    EXPECT_EQ(threadsOfARunOnOneCpu(dir / "list", "1000"), 1 + 4);
    EXPECT_EQ(threadsOfARunOnOneCpu(dir / "list", "3"), 1 + 3);
}

// A file of `bytes`, sparse on disk, that ends with `end`.
void writeSparse(const fs::path& p, int64_t bytes, const std::string& end = "") {
    spit(p, "");
    fs::resize_file(p, static_cast<uintmax_t>(bytes) - end.size());
    std::ofstream(p, std::ios::binary | std::ios::app) << end;
}

TEST_F(BatchTool, HeightsFilesAndListsAreReadAsStreamsUpToABound) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    // Reading a file whole would run out of this space.
    if (kAddressSpaceLimitsWork) limits = {{RLIMIT_AS, 400 * kMB}};
    // At the bound, read in pieces: the last record counts.
    writeSparse(heights, 64 * int64_t{kMB}, "\n\"SAMPLE.BMP\",9\r\n");
    const ToolRun at = run({"-j", "1", "--json", SCRIPTAL_SAMPLE});
    ASSERT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(at.out))
                  .object()["realHeightCm"]
                  .toDouble(),
              9.0);
    // Past it, nothing is read and nothing is analysed, even with -q.
    writeSparse(heights, int64_t{4} << 30);
    for (const char* lang : {"en", "fr"}) {
        const ToolRun past = run({"-j", "1", "-q", "--lang", lang, SCRIPTAL_SAMPLE});
        EXPECT_EQ(past.status, 3);
        EXPECT_EQ(past.out, "");
        EXPECT_EQ(past.err, "scriptal-report: " + heights.string() +
                                (lang == std::string("en")
                                     ? ": The heights file is larger than 64 MiB: it is not read.\n"
                                     : ": Le fichier des hauteurs d\xC3\xA9passe 64 Mio : il n'est "
                                       "pas lu.\n"));
    }
    EXPECT_EQ(run({"-j", "1", "--height", "5", SCRIPTAL_SAMPLE}).status, 0);  // not needed
    fs::remove(heights);

    const fs::path list = dir / "list";
    writeSparse(list, int64_t{4} << 30);
    for (const bool piped : {false, true}) {
        stdinPath = piped ? list.string() : "";
        const ToolRun r = run({"-j", "1", "--from", piped ? "-" : list.string()});
        EXPECT_EQ(r.status, 3) << piped;
        EXPECT_EQ(r.err, "scriptal-report: --from " + std::string(piped ? "-" : list.string()) +
                             ": the list is larger than 256 MiB: it is not read.\n");
    }
}

TEST_F(BatchTool, ThreadsThatCannotStartMeanFewerWorkers) {
    if (!kAddressSpaceLimitsWork) GTEST_SKIP() << "built with AddressSanitizer";
    // Every thread reserves a stack of the stack limit; the address space holds few.
    struct Case {
        rlim_t stack, space;
    } cases[] = {{256 * kMB, 1024 * kMB}, {2048 * kMB, 1024 * kMB}};
    for (const Case& c : cases) {
        limits = {{RLIMIT_STACK, c.stack}, {RLIMIT_AS, c.space}};
        const ToolRun r = run({"-j", "16", SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 0) << c.stack;
        EXPECT_EQ(withoutSummary(r.err), "");
        size_t count = 0;
        for (size_t at = 0; (at = r.out.find("GRAPHOLOGICAL ANALYSIS", at)) != std::string::npos;
             ++at)
            ++count;
        EXPECT_EQ(count, 3u);
    }
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(BatchTool, OutputsThatWouldCollideRefuseTheRunBeforeAnyWork) {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    const std::string sample = slurp(SCRIPTAL_SAMPLE);
    for (const char* name :
         {"writer.2024.03.01.bmp", "writer.2024.03.02.bmp", "a/page1.bmp", "b/page1.bmp"})
        spit(dir / name, sample);
    struct Case {
        std::vector<std::string> pictures;
        std::string format, output;
    } cases[] = {
        {{"writer.2024.03.01.bmp", "writer.2024.03.02.bmp"}, "text", "writer.TXT"},
        {{"a/page1.bmp", "b/page1.bmp"}, "text", "page1.TXT"},
        {{"a/page1.bmp", "b/page1.bmp"}, "json", "page1.json"},
    };
    for (const Case& c : cases) {
        for (const char* jobs : {"1", "4"}) {
            std::vector<std::string> args = {"-j",     jobs,        "--format",
                                             c.format, "--out-dir", dir / "out"};
            for (const std::string& p : c.pictures) args.push_back(dir / p);
            const ToolRun r = run(args);
            EXPECT_EQ(r.status, 2) << c.output;
            for (const std::string& p : c.pictures)
                EXPECT_NE(r.err.find((dir / p).string()), std::string::npos) << r.err;
            EXPECT_NE(r.err.find((dir / "out" / c.output).string()), std::string::npos) << r.err;
            EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{}) << c.output;
            EXPECT_EQ(r.out, "");
        }
    }
    // A folder read with -r keeps the relative paths in the names: no collision.
    for (const char* name : {"tree/a/page1.bmp", "tree/b/page1.bmp"}) {
        fs::create_directories((dir / name).parent_path());
        spit(dir / name, sample);
    }
    const ToolRun r = run({"-r", "-q", "--out-dir", dir / "out", dir / "tree"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesIn(dir / "out"), (std::vector<std::string>{"a_page1.TXT", "b_page1.TXT"}));
    // Given twice, both folders' page1.bmp would go to page1.TXT.
    EXPECT_EQ(run({"--out-dir", dir / "out2", dir / "a", dir / "b"}).status, 2);
    EXPECT_FALSE(fs::exists(dir / "out2"));
}

TEST_F(BatchTool, RunsOfManyPicturesAreCheckedAsRunsOfFew) {
    // Enough pictures for their files to be looked at on several threads; refused before any
    // work, so they need not be pictures.
    fs::create_directories(dir / "pics");
    fs::create_directories(dir / "other");
    fs::create_directories(dir / "out");
    std::string list;
    for (int i = 0; i < 600; ++i) {
        const fs::path p = dir / "pics" / ("p" + std::to_string(i) + ".bmp");
        spit(p, std::to_string(i));
        list += p.string() + "\n";
    }
    spit(dir / "other" / "p598.bmp", "598");
    list += (dir / "other" / "p598.bmp").string() + "\n";
    spit(dir / "list", list);
    // The first picture's output is a link to the last but one; the last two go to one file.
    fs::create_symlink(dir / "pics" / "p599.bmp", dir / "out" / "p0.TXT");
    const std::string replaced = (dir / "out" / "p0.TXT").string() + " would replace the picture " +
                                 (dir / "pics" / "p599.bmp").string();
    const std::string shared = (dir / "pics" / "p598.bmp").string() + ", " +
                               (dir / "other" / "p598.bmp").string() + " would all be written to " +
                               (dir / "out" / "p598.TXT").string();
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{dir / "pics", dir / "other" / "p598.bmp"},
          std::vector<std::string>{"--from", dir / "list"}}) {
        std::vector<std::string> args = {"-j", "4", "--out-dir", dir / "out"};
        args.insert(args.end(), given.begin(), given.end());
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2);
        const size_t first = r.err.find(replaced), second = r.err.find(shared);
        EXPECT_NE(first, std::string::npos) << r.err;
        EXPECT_NE(second, std::string::npos) << r.err;
        EXPECT_LT(first, second) << r.err;
        EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{"p0.TXT"});
    }
}

TEST_F(BatchTool, OutputsNeverReplaceAPicture) {
    const fs::path picture = page("page.bmp", 5);
    const std::string before = slurp(picture);
    const ToolRun r = run({"-o", picture, picture});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(picture.string()), std::string::npos) << r.err;
    EXPECT_EQ(slurp(picture), before);
    // The same through another name.
    fs::create_symlink(picture, dir / "link.TXT");
    EXPECT_EQ(run({"-o", dir / "link.TXT", picture}).status, 2);
    EXPECT_EQ(slurp(picture), before);
}

// On a folder that folds letter case, names of other bytes lead to one file: which file a report
// may replace is decided by its identity once found, so that no picture and no other report of
// the run is lost (exit 3, the file named).
TEST_F(BatchTool, OnAFolderThatFoldsCaseNoReportReplacesAPictureOrAnotherReport) {
    testing::MountedImage folder(dir, testing::MountedImage::Kind::NtfsIgnoringCase);
    if (!folder.unavailable().empty()) GTEST_SKIP() << folder.unavailable();
    const fs::path out = folder.path();
    // A picture whose report would take its own name, in another case.
    fs::copy_file(SCRIPTAL_SAMPLE, out / "memo.txt");
    const std::string picture = slurp(out / "memo.txt");
    const ToolRun own = run({"--out-dir", out, out / "memo.txt"});
    EXPECT_EQ(own.status, 3);
    EXPECT_EQ(own.err, "scriptal-report: " + (out / "memo.TXT").string() +
                           ": this file is the picture " + (out / "memo.txt").string() +
                           ", which a report never replaces.\n");
    EXPECT_EQ(slurp(out / "memo.txt"), picture);
    // Two pictures whose reports' names differ only in case.
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "Page.BMP");
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "page.bmp");
    for (const char* jobs : {"1", "2"}) {
        fs::remove(out / "Page.TXT");
        const ToolRun two = run({"-j", jobs, "--out-dir", out, dir / "Page.BMP", dir / "page.bmp"});
        EXPECT_EQ(two.status, 3) << jobs;
        EXPECT_EQ(withoutSummary(two.err), "scriptal-report: " + (out / "page.TXT").string() +
                                               ": this file is " + (out / "Page.TXT").string() +
                                               ", which this run has written already (the folder "
                                               "does not tell capitals from small letters).\n");
        EXPECT_NE(slurp(out / "Page.TXT").find("ANALYSIS OF Page "), std::string::npos);
        EXPECT_NE(two.err.find(" 2 reported, 1 written, "), std::string::npos) << two.err;
    }
}

// The temporaries in `folder`, where a file system without unnamed files has reports written
// first.
int temporariesIn(const fs::path& folder) {
    int count = 0;
    for (const auto& e : fs::directory_iterator(folder))
        count += e.path().filename().string().starts_with(".scriptal-");
    return count;
}

// A run interrupted while it writes its reports on such a file system leaves none of them.
TEST_F(BatchTool, AnInterruptedRunLeavesNoTemporary) {
    testing::MountedImage fat(dir, testing::MountedImage::Kind::Fat);
    if (!fat.unavailable().empty()) GTEST_SKIP() << fat.unavailable();
    std::vector<std::string> args = {SCRIPTAL_REPORT_TOOL, "-q",      "-j", "4",
                                     "--out-dir",          fat.path()};
    for (int i = 0; i < 200; ++i) args.push_back(SCRIPTAL_SAMPLE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Stopped while a temporary is there, the run is interrupted; else it goes on.
    int status = 0;
    bool caught = false;
    while (!caught && ::waitpid(pid, &status, WNOHANG) == 0) {
        if (temporariesIn(fat.path()) == 0) continue;
        ::kill(pid, SIGSTOP);
        ::waitpid(pid, &status, WUNTRACED);
        caught = temporariesIn(fat.path()) > 0;
        if (caught) ::kill(pid, SIGINT);
        ::kill(pid, SIGCONT);
    }
    if (caught) ::waitpid(pid, &status, 0);
    ASSERT_TRUE(caught) << "the run ended before a temporary was caught";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(temporariesIn(fat.path()), 0);
}

TEST_F(BatchTool, AFailedWriteToStandardOutputExits3) {
    stdoutPath = "/dev/full";
    for (const char* format : {"text", "json", "csv"}) {
        const ToolRun r = run({"--format", format, SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 3) << format;
        EXPECT_EQ(r.err, "scriptal-report: standard output: The file could not be written.\n")
            << format;
    }
    const ToolRun fr = run({"--lang", "fr", SCRIPTAL_SAMPLE});
    EXPECT_EQ(fr.err,
              "scriptal-report: sortie standard: Impossible d'\xC3\xA9"
              "crire le fichier.\n");
}

// Files are written by other threads than the one that tells the run's messages: a file that
// cannot be written is still told in its turn, and every other file is written.
TEST_F(BatchTool, AFileThatCannotBeWrittenIsToldInItsTurn) {
    spit(dir / "BROKEN.BMP", "BM this is no picture");
    const std::string broken = (dir / "BROKEN.BMP").string() + ": Unreadable file.\n";
    const fs::path out = dir / "out";
    std::vector<std::string> pictures;
    std::string expected;
    for (int i = 0; i < 12; ++i) {
        const fs::path p = dir / ("S" + std::to_string(i) + ".BMP");
        fs::copy_file(SCRIPTAL_SAMPLE, p);
        pictures.push_back(p.string());
        // A folder where S5's report and S10's would go.
        if (i == 5 || i == 10) {
            fs::create_directories(out / p.filename().replace_extension(".TXT"));
            expected += "scriptal-report: " + (out / ("S" + std::to_string(i) + ".TXT")).string() +
                        ": The file could not be written.\n";
        }
        if (i % 4 == 1) {
            pictures.push_back((dir / "BROKEN.BMP").string());
            expected += broken;
        }
    }
    // Each report as the sample's, under its own name.
    const std::string golden = slurp(kData + "/golden/SAMPLE_en.TXT");
    const auto reportOf = [&](int i) {
        std::string bytes = golden;
        return bytes.replace(bytes.find("SAMPLE"), 6, "S" + std::to_string(i));
    };
    for (const char* jobs : {"1", "2", "6"}) {
        SCOPED_TRACE(jobs);
        std::vector<std::string> args = {"-j", jobs, "--out-dir", out.string()};
        args.insert(args.end(), pictures.begin(), pictures.end());
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(withoutSummary(r.err), expected);
        for (int i = 0; i < 12; ++i) {
            const fs::path file = out / ("S" + std::to_string(i) + ".TXT");
            if (i == 5 || i == 10)
                EXPECT_TRUE(fs::is_directory(file));
            else
                EXPECT_TRUE(slurp(file) == reportOf(i)) << file;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 12);
    }
}

TEST_F(BatchTool, AReaderThatStopsEndsTheToolQuietly) {
    // Ignored by the parent, the signal is ignored by the tool too unless it asks otherwise.
    closedPipe = true;
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const ToolRun r = run({SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.signal, SIGPIPE);
}

TEST_F(BatchTool, TheHeightIsAFinitePositiveNumber) {
    for (const char* bad : {"-3", "0", "nan", "inf", "-inf", "1e999", "5cm", "", "1e308",
                            "4.9e-324", "0.09", "0,099", "1000.001", "1e4"}) {
        const ToolRun r = run({"--height", bad, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find(std::string("from 0.1 to 1,000 cm, not ") + bad + "\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
    const ToolRun fr = run({"--lang", "fr", "--height", "1e308", SCRIPTAL_SAMPLE});
    EXPECT_EQ(fr.status, 2);
    EXPECT_EQ(fr.err.rfind("scriptal-report: --height prend une hauteur de 0,1 \xC3\xA0 1 000 cm, "
                           "pas 1e308\n",
                           0),
              0u)
        << fr.err;
    struct Case {
        const char* typed;
        double cm;
    } cases[] = {{"5,5", 5.5}, {"12.5", 12.5}, {"7", 7.0}, {"0.1", 0.1}, {"1000", 1000.0}};
    for (const Case& c : cases) {
        const ToolRun r = run({"--json", "--height", c.typed, SCRIPTAL_SAMPLE});
        ASSERT_EQ(r.status, 0) << c.typed << r.err;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
        EXPECT_EQ(o["realHeightCm"].toDouble(), c.cm) << c.typed;
        EXPECT_EQ(o["heightSource"].toString(), "option");
    }
}

TEST_F(BatchTool, RecordsOutOfRangeOrOfNamesWindows1252CannotSpellAreNone) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    // A name Windows-1252 cannot spell would have been written "??.bmp", as every other one.
    spit(heights,
         "\"LOW.BMP\",7\r\n\"LOW.BMP\",0.05\r\n\"HIGH.BMP\",100000\r\n"
         "\"EDGE.BMP\",0.1\r\n\"??.bmp\",12\r\n");
    const std::vector<std::string> names = {"LOW.BMP",
                                            "HIGH.BMP",
                                            "EDGE.BMP",
                                            "\xE6\x97\xA5\xE6\x9C\xAC.bmp",
                                            "\xE4\xB8\xAD\xE6\x96\x87.bmp",
                                            "LOW.BMP"};
    std::vector<std::string> args = {"--json", "-j", "2"};
    for (const std::string& name : names) {
        if (!fs::exists(dir / name)) fs::copy_file(SCRIPTAL_SAMPLE, dir / name);
        args.push_back(dir / name);
    }
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const QList<QByteArray> lines = QByteArray::fromStdString(r.out).split('\n');
    ASSERT_EQ(lines.size(), 7);
    const double want[] = {5, 5, 0.1, 5, 5, 5};
    for (size_t i = 0; i < names.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)]).object();
        EXPECT_EQ(o["realHeightCm"].toDouble(), want[i]) << names[i];
        EXPECT_EQ(o["heightSource"].toString(), want[i] == 5 ? "default" : "heightsFile")
            << names[i];
    }
    // Each record out of range is named once.
    const std::string told = "scriptal-report: " + heights.string() + ": the height of ";
    EXPECT_EQ(r.err.substr(0, r.err.find("scriptal-report: 6 pictures")),
              told + "LOW.BMP, 0.05 cm, is not from 0.1 to 1,000 cm: it is not used.\n" + told +
                  "HIGH.BMP, 100000 cm, is not from 0.1 to 1,000 cm: it is not used.\n");
}

TEST_F(BatchTool, HelpAllPrintsTheFullHelp) {
    const ToolRun r = run({"--help-all"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {"--format", "--from", "--quiet", "Exit status", "csv"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    const ToolRun help = run({"--help"});
    EXPECT_NE(help.out.find("--help-all"), std::string::npos);
}

TEST_F(BatchTool, FoldersGiveTheirPicturesAndOtherFilesAreNotRead) {
    const std::string sample = slurp(SCRIPTAL_SAMPLE);
    fs::create_directories(dir / "scans" / "sub");
    spit(dir / "scans" / "b.bmp", sample);
    spit(dir / "scans" / "a.BMP", sample);
    spit(dir / "scans" / "notes.txt", "no picture");
    spit(dir / "scans" / "sub" / "c.bmp", sample);
    const ToolRun flat = run({"--json", dir / "scans"});
    EXPECT_EQ(flat.status, 0) << flat.err;
    const QList<QByteArray> lines = QByteArray::fromStdString(flat.out).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object()["file"].toString().toStdString(),
              (dir / "scans" / "a.BMP").string());
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object()["file"].toString().toStdString(),
              (dir / "scans" / "b.bmp").string());

    const ToolRun deep = run({"-r", "-q", "--out-dir", dir / "out", dir / "scans"});
    EXPECT_EQ(deep.status, 0) << deep.err;
    EXPECT_EQ(filesIn(dir / "out"), (std::vector<std::string>{"a.TXT", "b.TXT", "sub_c.TXT"}));

    // Something that is no file is refused without being read: a FIFO would block.
    ::mkfifo((dir / "fifo.bmp").c_str(), 0600);
    for (const std::string& odd : {(dir / "fifo.bmp").string(), std::string("/dev/zero")}) {
        const ToolRun r = run({odd, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 3) << odd;
        EXPECT_EQ(withoutSummary(r.err), odd + ": This is not a regular file.\n");
        EXPECT_NE(r.out.find("ANALYSIS OF SAMPLE"), std::string::npos);
    }
}

TEST_F(BatchTool, MessagesNameThePathAsGiven) {
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const ToolRun r = run({(dir / "BLANK.BMP").string(), (dir / "MISSING.PCX").string()});
    EXPECT_EQ(withoutSummary(r.err),
              (dir / "BLANK.BMP").string() +
                  ": Graphological analysis of this picture not possible. Ink covers 0.0 % of the "
                  "writing's area; 5 to 20 % is expected. A darker scan, or a picture cropped to "
                  "the writing, may help.\n" +
                  (dir / "MISSING.PCX").string() + ": This file doesn't exist !\n");

    // The JSON's file is the path as text: UTF-8 as given, or a name of an older system read as
    // Windows-1252.
    struct Case {
        std::string name, text;
    } cases[] = {{"\xE5\x86\x99\xE5\xAD\x97.bmp", "\xE5\x86\x99\xE5\xAD\x97.bmp"},
                 {"caf\xE9.bmp", "caf\xC3\xA9.bmp"}};
    for (const Case& c : cases) {
        fs::copy_file(SCRIPTAL_SAMPLE, dir / c.name);
        const ToolRun r = run({"--json", dir / c.name});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
                      .object()["file"]
                      .toString()
                      .toStdString(),
                  dir.string() + "/" + c.text);
    }
}

TEST_F(BatchTool, OutputNamesAndPlaces) {
    fs::copy_file(SCRIPTAL_SAMPLE, dir / ".hidden.bmp");
    const ToolRun hidden = run({"--out-dir", dir / "new" / "out", dir / ".hidden.bmp"});
    EXPECT_EQ(hidden.status, 0) << hidden.err;
    EXPECT_EQ(hidden.out, "");
    EXPECT_EQ(filesIn(dir / "new" / "out"), std::vector<std::string>{".hidden.TXT"});
    EXPECT_EQ(slurp(dir / "new" / "out" / ".hidden.TXT").rfind("GRAPHOLOGICAL ANALYSIS OF ", 0),
              0u);

    const ToolRun dash = run({"-o", "-", SCRIPTAL_SAMPLE});
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(dash.out, run({SCRIPTAL_SAMPLE}).out);
    EXPECT_FALSE(fs::exists("-"));
}

TEST_F(BatchTool, PicturePathsFromAFileOrStandardInput) {
    const fs::path a = page("A.BMP", 3), b = page("B.BMP", 4);
    spit(dir / "list", a.string() + "\n\n" + b.string() + "\r\n");
    const ToolRun listed = run({"--json", "--from", dir / "list"});
    stdinPath = dir / "list";
    const ToolRun piped = run({"--json", "--from", "-"});
    stdinPath.clear();
    const ToolRun given = run({"--json", a, b});
    EXPECT_EQ(listed.status, given.status);
    EXPECT_EQ(listed.out, given.out);
    EXPECT_EQ(piped.out, given.out);
    EXPECT_EQ(QByteArray::fromStdString(given.out).count('\n'), 2);
}

TEST_F(BatchTool, AListedPathWithANulByteRefusesTheRun) {
    const fs::path plain = page("plain.bmp", 3);
    spit(dir / "list", plain.string() + "\n" + plain.string() + std::string("\0junk\n", 6));
    for (const char* lang : {"en", "fr"}) {
        const ToolRun r = run({"--lang", lang, "--from", dir / "list"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                  "scriptal-report: --from " + (dir / "list").string() +
                      (lang == std::string("en")
                           ? ": line 2 holds a NUL byte, which no path can hold."
                           : ": la ligne 2 contient un octet NUL, qu'aucun chemin ne peut "
                             "contenir."));
    }
}

TEST_F(BatchTool, ControlCharactersInPathsAreShownQuotedAsLsQuotesThem) {
    spit(dir / "x\ty.bmp", testing::encodeBmp1(Raster::blank(64, 48)));
    const std::string folder = dir.string() + "/";
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"a\nb.bmp", "'" + folder + "a'$'\\n''b.bmp'"},
        {"\x1b[2J\r.bmp", "'" + folder + "'$'\\033''[2J'$'\\r''.bmp'"},
        {"it's\x7f\xc2\x9b.bmp", "'" + folder + "it'\\''s'$'\\177\\302\\233''.bmp'"},
        {"caf\xc3\xa9 'x'.bmp", folder + "caf\xc3\xa9 'x'.bmp"},  // no control: as given
    };
    for (const Case& c : cases) {
        const ToolRun r = run({"-q", dir / c.name});
        EXPECT_EQ(r.status, 3) << c.shown;
        EXPECT_EQ(run({dir / c.name}).err, c.shown + ": This file doesn't exist !\n");
    }
    const ToolRun rejected = run({dir / "x\ty.bmp"});
    EXPECT_EQ(rejected.status, 1);
    EXPECT_EQ(rejected.err.substr(0, rejected.err.find(':')), "'" + folder + "x'$'\\t''y.bmp'");
    // A value of an option too.
    const ToolRun height = run({"--height", "\x1b]0;x\a", SCRIPTAL_SAMPLE});
    EXPECT_EQ(height.status, 2);
    EXPECT_EQ(height.err.find('\x1b'), std::string::npos) << height.err;
}

TEST_F(BatchTool, FoldersThatCannotBeReadAndNamesTooLongAreTold) {
    const fs::path scans = dir / "scans";
    for (const char* name : {"a.bmp", "locked/b.bmp", "open/c.bmp"}) {
        fs::create_directories((scans / name).parent_path());
        fs::copy_file(SCRIPTAL_SAMPLE, scans / name);
    }
    fs::permissions(scans / "locked", fs::perms::none);
    asUnprivileged = true;
    const ToolRun deep = run({"-r", "--json", scans});
    if (deep.status == kNoOtherUser) GTEST_SKIP() << "the tests run as root and cannot be nobody";
    const std::string locked = (scans / "locked").string();
    EXPECT_EQ(deep.status, 3);
    EXPECT_EQ(withoutSummary(deep.err), locked + ": This folder cannot be read.\n");
    const QList<QByteArray> lines = QByteArray::fromStdString(deep.out).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object()["file"].toString().toStdString(), locked);
    EXPECT_EQ(QJsonDocument::fromJson(lines[2]).object()["outcome"].toString(), "report");
    const ToolRun given = run({"--lang", "fr", locked});
    EXPECT_EQ(given.status, 3);
    EXPECT_EQ(given.err, locked + ": Ce dossier ne peut pas \xC3\xAAtre lu.\n");
    // It writes no report, so it takes no report's name: a picture of its name keeps its own.
    fs::copy_file(SCRIPTAL_SAMPLE, scans / "locked.bmp");
    fs::create_directories(dir / "out");
    fs::permissions(dir / "out", fs::perms::all);  // for whoever runs the tool
    const ToolRun named = run({"-r", "-q", "--out-dir", dir / "out", scans});
    EXPECT_EQ(named.status, 3) << named.err;
    EXPECT_EQ(filesIn(dir / "out"),
              (std::vector<std::string>{"a.TXT", "locked.TXT", "open_c.TXT"}));
    fs::permissions(scans / "locked", fs::perms::owner_all);

    // Root-proof: a name longer than any the file system holds, and a path longer than any.
    const std::string longName = (dir / (std::string(300, 'n') + ".bmp")).string();
    const std::string longPath =
        dir.string() + std::string(2100, '/') + "x/" + std::string(2100, '/') + "y.bmp";
    for (const std::string& path : {longName, longPath}) {
        const ToolRun r = run({path, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(withoutSummary(r.err), path + ": This name is too long for the system.\n");
    }
}

TEST_F(BatchTool, AListThatCannotBeReadOrAnOutDirThatCannotBeMadeExits3) {
    // Root-proof: a path through a file, a folder, nothing.
    const std::string throughFile = std::string(SCRIPTAL_SAMPLE) + "/list";
    for (const std::string& list : {(dir / "nothing").string(), throughFile, dir.string()}) {
        const ToolRun r = run({"-q", "--from", list});
        EXPECT_EQ(r.status, 3) << list;
        EXPECT_EQ(r.err, "scriptal-report: --from " + list + ": the list could not be read.\n");
        EXPECT_EQ(r.out, "");
    }
    const ToolRun fr = run({"--lang", "fr", "--from", throughFile});
    EXPECT_EQ(fr.err, "scriptal-report: --from " + throughFile +
                          ": la liste n'a pas pu \xC3\xAAtre lue.\n");
    const std::string outDir = std::string(SCRIPTAL_SAMPLE) + "/dir";
    const ToolRun r = run({"-q", "--out-dir", outDir, SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "scriptal-report: --out-dir " + outDir + ": not a folder, nor could it be made.\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(BatchTool, QuietRunsSayNothingAndOthersEndWithASummary) {
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const std::vector<std::string> pictures = {SCRIPTAL_SAMPLE, dir / "BLANK.BMP",
                                               dir / "MISSING.BMP"};
    std::vector<std::string> quiet = {"-q"};
    quiet.insert(quiet.end(), pictures.begin(), pictures.end());
    const ToolRun q = run(quiet);
    EXPECT_EQ(q.status, 3);
    EXPECT_EQ(q.err, "");
    const ToolRun told = run(pictures);
    const size_t at = told.err.rfind("scriptal-report: ");
    ASSERT_NE(at, std::string::npos) << told.err;
    const std::string counts =
        "scriptal-report: 3 pictures: 1 reported, 1 rejected, 0 impossible, 1 unreadable, in ";
    EXPECT_EQ(told.err.substr(at, counts.size()), counts);
    // The sample and the blank page carry no resolution: 5 cm, said once at the end.
    const std::string assumed =
        " s. 2 pictures had no known real height: 5 cm assumed; give --height.\n";
    EXPECT_EQ(told.err.substr(told.err.size() - assumed.size()), assumed);
    std::vector<std::string> fr = {"--lang", "fr"};
    fr.insert(fr.end(), pictures.begin(), pictures.end());
    EXPECT_NE(run(fr).err.find("scriptal-report: 3 images : 1 analys\xC3\xA9"
                               "es, 1 refus\xC3\xA9"
                               "es, 0 impossibles, 1 illisibles, en "),
              std::string::npos);
    // One picture: no summary.
    EXPECT_EQ(run({SCRIPTAL_SAMPLE}).err, "");
}

// A run that writes files says how many it wrote: a report that could not be written is
// reported all the same, and not written.
TEST_F(BatchTool, TheSummaryTellsTheFilesWritten) {
    const fs::path out = dir / "out";
    fs::create_directories(out / "A.TXT");  // a folder where A's report would go
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "A.BMP");
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "B.BMP");
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const std::vector<std::string> pictures = {dir / "A.BMP", dir / "B.BMP", dir / "BLANK.BMP"};
    const struct {
        std::vector<std::string> options;
        std::string counts;
    } cases[] = {
        {{"--out-dir", out}, "3 pictures: 2 reported, 1 written, 1 rejected, 0 impossible, "},
        // JSON writes a file of the rejected picture too.
        {{"--json", "--out-dir", out}, "3 pictures: 2 reported, 3 written, 1 rejected, "},
        {{"--format", "csv", "-o", dir / "table.csv"}, "3 pictures: 2 reported, 1 written, "},
        {{"--lang", "fr", "--out-dir", out},
         "3 images : 2 analys\xC3\xA9"
         "es, 1 fichiers \xC3\xA9"
         "crits, 1 refus\xC3\xA9"
         "es, "},
        // Standard output: no file, no count of files.
        {{}, "3 pictures: 2 reported, 1 rejected, 0 impossible, "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), pictures.begin(), pictures.end());
        const ToolRun r = run(args);
        EXPECT_NE(r.err.find("scriptal-report: " + c.counts), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

// Runs a program found on the PATH and gives its exit status (-1 when it did not end normally).
int runProgram(std::vector<std::string> args, const fs::path& output) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid;
    const bool started = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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
         dir / "runs.json", dir / "runs.csv", source + "/README.md", "102"},
        dir / "check.txt");
    EXPECT_EQ(checked, 0) << slurp(dir / "check.txt");
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

QJsonObject jsonOf(const std::string& line) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

TEST_F(BatchTool, TheHeightIsTheOptionsTheRecordsTheResolutionsOrFiveCm) {
    const std::string page = testing::encodeBmp1(testing::makePage(testing::PageLayout{}));
    ASSERT_EQ(testing::makePage(testing::PageLayout{}).height(), 480);
    spit(dir / "AT300.BMP", testing::withBmpResolution(page, 11811));
    spit(dir / "AT72.BMP", testing::withBmpResolution(page, 2835));
    spit(dir / "AT96.BMP", testing::withBmpResolution(page, 3780));
    spit(dir / "NONE.BMP", testing::withBmpResolution(page, 0));
    spit(dir / "RECORDED.BMP", testing::withBmpResolution(page, 11811));
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    spit(heights, "\"RECORDED.BMP\",20\r\n");
    const struct {
        std::string picture;
        std::vector<std::string> options;
        double cm;
        const char* source;
    } cases[] = {
        {(dir / "AT300.BMP").string(), {}, 4.1, "resolution"},  // 480 rows at 300 dpi
        {(dir / "AT72.BMP").string(), {}, 5, "default"},        // a camera's
        {(dir / "AT96.BMP").string(), {}, 5, "default"},        // a screen's
        {(dir / "NONE.BMP").string(), {}, 5, "default"},
        {(dir / "AT300.BMP").string(), {"--height", "12"}, 12, "option"},
        {(dir / "RECORDED.BMP").string(), {}, 20, "heightsFile"},
        {(dir / "RECORDED.BMP").string(), {"--height", "12"}, 12, "option"},
        // 633 rows at 300 dpi, reduced to 480 for the analysis.
        {kData + "/photos/scan_tdp_AN_0001.jpg", {}, 5.4, "resolution"},
        {kData + "/pictures/png8.png", {}, 5, "default"},      // 72 dpi
        {kData + "/pages/tdp_AN_0056.pcx", {}, 5, "default"},  // its 480 dpi is its size
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.picture);
        const ToolRun r = run(args);
        const QJsonObject o = jsonOf(r.out);
        EXPECT_EQ(o["realHeightCm"].toDouble(), c.cm) << c.picture << r.out;
        EXPECT_EQ(o["heightSource"].toString(), c.source) << c.picture;
        EXPECT_FALSE(o.contains("realHeightSource"));
    }

    // The CSV says the same; the closing line counts the pictures at 5 cm, once.
    const ToolRun table = run({"--format", "csv", (dir / "AT300.BMP").string(),
                               (dir / "AT72.BMP").string(), (dir / "NONE.BMP").string()});
    EXPECT_NE(table.out.find("AT300.BMP,report,,4.1,resolution,"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("AT72.BMP,report,,5,default,"), std::string::npos);
    const size_t note = table.err.find(
        "2 pictures had no known real height: 5 cm assumed; give "
        "--height.\n");
    EXPECT_NE(note, std::string::npos) << table.err;
    EXPECT_EQ(table.err.find("real height", note + 40), std::string::npos) << table.err;
    const ToolRun fr =
        run({"--lang", "fr", (dir / "AT300.BMP").string(), (dir / "NONE.BMP").string()});
    EXPECT_NE(fr.err.find(" 1 image n'avait pas de hauteur r\xC3\xA9"
                          "elle connue : 5 cm admis ; donnez --height.\n"),
              std::string::npos)
        << fr.err;
    // Nothing to say when every picture has its height.
    EXPECT_EQ(run({(dir / "AT300.BMP").string(), (dir / "RECORDED.BMP").string()})
                  .err.find("real height"),
              std::string::npos);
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

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

using WritersTest = BatchTool;

// --writer counts every page into one report, which says how many pages and lines went in.
TEST_F(WritersTest, OneWritersPagesGiveOneReportInEveryForm) {
    const std::string a = kData + "/pages/tdp_AD78_0045.bmp", b = kData + "/pages/tdp_AN_0001.bmp";
    int lines = 0;
    for (const std::string& page : {a, b}) {
        const ToolRun alone = run({"--json", page});
        lines += QJsonDocument::fromJson(QByteArray::fromStdString(alone.out))
                     .object()["lineCount"]
                     .toInt();
    }
    const ToolRun text = run({"--writer", "Cortier", a, b});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
              "Writer Cortier: 2 pages, 2 of them analysed, " + std::to_string(lines) + " lines.");
    EXPECT_NE(text.out.find("GRAPHOLOGICAL ANALYSIS OF Cortier"), std::string::npos);

    const ToolRun json = run({"--writer", "Cortier", "--json", a, b});
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(o["file"].toString(), "Cortier");
    EXPECT_EQ(o["outcome"].toString(), "report");
    EXPECT_EQ(o["lineCount"].toInt(), lines);
    EXPECT_EQ(o["writer"]["pagesReported"].toInt(), 2);
    ASSERT_EQ(o["writer"]["pages"].toArray().size(), 2);
    EXPECT_EQ(o["writer"]["pages"][1]["file"].toString().toStdString(), b);

    const ToolRun csv = run({"--writer", "Cortier", "--format", "csv", a, b});
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 2);
    EXPECT_EQ(csv.out.substr(csv.out.find('\n') + 1, 15), "Cortier,report,");

    const fs::path out = dir / "out";
    EXPECT_EQ(run({"--writer", "Cortier", "--out-dir", out, a, b}).status, 0);
    EXPECT_TRUE(fs::exists(out / "Cortier.TXT"));
}

// --group-by gives one report per writer, in the order writers first appear; a page missing
// fails the run but not its writer, and a writer without a page reported says so.
TEST_F(WritersTest, AGroupTableGivesOneReportPerWriter) {
    const std::string a = kData + "/pages/tdp_AD78_0045.bmp", b = kData + "/pages/tdp_AN_0001.bmp";
    spit(dir / "groups.csv", "writer,picture\r\nB," + b + "\r\nA," + a + "\r\nB," +
                                 (dir / "MISSING.BMP").string() + "\r\n\"C, the last\"," +
                                 (dir / "GONE.BMP").string() + "\r\n");
    const ToolRun r = run({"--json", "--group-by", dir / "groups.csv"});
    EXPECT_EQ(r.status, 3);
    std::istringstream lines(r.out);
    std::vector<QJsonObject> writers;
    for (std::string line; std::getline(lines, line);)
        writers.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    ASSERT_EQ(writers.size(), 3u);
    const QJsonObject first = writers[0];
    EXPECT_EQ(first["writer"]["pagesReported"].toInt(), 1);
    EXPECT_EQ(first["writer"]["pages"][1]["outcome"].toString(), "unreadable");
    EXPECT_EQ(writers[0]["file"].toString(), "B");
    EXPECT_EQ(writers[0]["outcome"].toString(), "report");
    EXPECT_EQ(writers[1]["file"].toString(), "A");
    EXPECT_EQ(writers[2]["file"].toString(), "C, the last");
    EXPECT_EQ(writers[2]["outcome"].toString(), "unreadable");
    EXPECT_EQ(writers[2]["message"].toString(), "No page of this writer gave a report.");
    EXPECT_NE(r.err.find((dir / "MISSING.BMP").string() + ": This file doesn't exist !"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("C, the last: No page of this writer gave a report.\n"), std::string::npos)
        << r.err;
}

// A writer's report never replaces one of its pages, whatever the page's name.
TEST_F(WritersTest, AWritersReportNeverReplacesItsPages) {
    const fs::path out = dir / "out";
    fs::create_directories(out);
    fs::copy_file(SCRIPTAL_SAMPLE, out / "Cortier.TXT");  // a BMP, told by its content
    const std::string page = slurp(out / "Cortier.TXT");
    spit(dir / "groups.csv", "picture,writer\n" + (out / "Cortier.TXT").string() + ",Cortier\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--writer", "Cortier", "--out-dir", out.string(),
                                   (out / "Cortier.TXT").string()},
          std::vector<std::string>{"--group-by", (dir / "groups.csv").string(), "--out-dir",
                                   out.string()}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("would replace the picture " + (out / "Cortier.TXT").string()),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(slurp(out / "Cortier.TXT"), page);
    }
}

TEST_F(WritersTest, BadGroupTablesAndOptionsAreRefused) {
    spit(dir / "nocolumns.csv", "file,who\r\na.bmp,A\r\n");
    spit(dir / "norow.csv", "picture,writer\r\na.bmp,\r\n");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string said;
    } cases[] = {
        {{"--group-by", (dir / "nocolumns.csv").string()},
         2,
         "its first row must name the columns picture and writer."},
        {{"--group-by", (dir / "norow.csv").string()}, 2, "row 2 has no picture or no writer."},
        {{"--group-by", (dir / "absent.csv").string()}, 3, "the list could not be read."},
        {{"--group-by", (dir / "norow.csv").string(), SCRIPTAL_SAMPLE}, 2, "give no picture"},
        {{"--writer", "A", "--group-by", (dir / "norow.csv").string()}, 2, "exclude each other"},
        {{"--writer", "", SCRIPTAL_SAMPLE}, 2, "--writer takes a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace scriptal

namespace scriptal {
namespace {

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
