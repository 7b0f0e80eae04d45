#include "batch/batch_tool.h"

#include <malloc.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "analysis/heights_file.h"
#include "batch/batch_progress.h"
#include "batch/picture_analysis.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"
#include "report/report_text.h"

namespace scriptal {
namespace {

enum ExitStatus { kAllReported = 0, kNotAnalysed = 1, kUsage = 2, kUnreadable = 3 };

// The command line's paths are kept as QStrings through argumentText(), so that bytes that
// are not UTF-8 come back unchanged from argumentBytes().
struct BatchOptions {
    PictureOptions picture;
    QStringList pictures;
    QString outFile;
    QString outDir;
    int jobs = 1;
};

// A byte that is not part of valid UTF-8 stands for itself as a lone low surrogate, which
// no valid UTF-8 decodes to.
constexpr char16_t kStrayByte = 0xDC00;

// The length of the valid UTF-8 sequence at the start of `s`, 0 when there is none.
size_t utf8SequenceLength(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const size_t n = b(0) < 0x80   ? 1
                     : b(0) < 0xC2 ? 0
                     : b(0) < 0xE0 ? 2
                     : b(0) < 0xF0 ? 3
                     : b(0) < 0xF5 ? 4
                                   : 0;
    if (n == 0 || n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (n == 3 && b(0) == 0xE0 && b(1) < 0xA0) return 0;
    if (n == 3 && b(0) == 0xED && b(1) >= 0xA0) return 0;
    if (n == 4 && b(0) == 0xF0 && b(1) < 0x90) return 0;
    if (n == 4 && b(0) == 0xF4 && b(1) >= 0x90) return 0;
    return n;
}

QString argumentText(std::string_view bytes) {
    QString text;
    while (!bytes.empty()) {
        const size_t n = utf8SequenceLength(bytes);
        if (n == 0) {
            text += QChar(static_cast<char16_t>(kStrayByte + static_cast<uint8_t>(bytes[0])));
            bytes.remove_prefix(1);
        } else {
            text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(n));
            bytes.remove_prefix(n);
        }
    }
    return text;
}

std::string argumentBytes(const QString& text) {
    std::string bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= kStrayByte + 0x80 && c <= kStrayByte + 0xFF &&
            (i == 0 || !text[i - 1].isHighSurrogate())) {
            bytes += static_cast<char>(c - kStrayByte);
        } else {
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            bytes += text.mid(i, n).toStdString();
            i += n - 1;
        }
    }
    return bytes;
}

// The file name of a path, bytes as given.
std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

void writeStderr(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

int usageError(const QString& text) {
    writeStderr("scriptal-report: " + argumentBytes(text) + "\n" +
                "Try 'scriptal-report --help'.\n");
    return kUsage;
}

// The report's base name: the picture's file name up to its first ".".
QString baseName(const std::string& path) {
    const std::string name = fileName(path);
    return argumentText(name.substr(0, name.find('.')));
}

// One picture's result on its way out: the file it goes to ("" for standard output) and
// whether that file was written.
struct Delivery {
    PictureResult result;
    std::string name;  // the picture's file name, bytes as given
    std::string target;
    bool written = true;
};

// The picture's failure when the memory ran out during its analysis.
PictureResult outOfMemory(const std::string& path, const BatchOptions& o) {
    PictureResult r;
    r.outcome = PictureOutcome::Unreadable;
    r.name = toCp1252(fileName(path));
    r.message =
        toCp1252(o.picture.french ? "Désolé, mémoire pleine." : "No more memory available.");
    if (o.picture.json) {
        const QJsonObject d{{"file", QString::fromStdString(fromCp1252(r.name))},
                            {"outcome", "unreadable"},
                            {"message", QString::fromStdString(fromCp1252(r.message))}};
        r.json = QJsonDocument(d).toJson(QJsonDocument::Compact).toStdString() + "\n";
    }
    return r;
}

// Analyses one picture and writes its file, if it has one: pictures' files are independent,
// so the workers write them.
Delivery analyseAndWrite(const std::string& path, const BatchOptions& o, const HeightsFile& heights,
                         LocalFiles& files) {
    Delivery d{{}, fileName(path), {}, true};
    try {
        d.result = analysePictureFile(path, o.picture, &heights);
    } catch (const std::bad_alloc&) {
        d.result = outOfMemory(path, o);
    }
    const PictureResult& r = d.result;
    const bool json = o.picture.json;
    if (r.outcome != PictureOutcome::Report && !json) return d;
    if (!o.outFile.isEmpty()) {
        d.target = argumentBytes(o.outFile);
    } else if (!o.outDir.isEmpty()) {
        const QString base = baseName(path);
        if (base.isEmpty()) return d;
        d.target = argumentBytes(QDir(o.outDir).filePath(base + (json ? ".json" : ".TXT")));
    }
    if (!d.target.empty())
        d.written = files.replace(d.target, json ? r.json : reportFileBytes(r.lines));
    return d;
}

// Prints one picture's messages and, without a file, its report, in the input order; false
// when its output could not be written.
bool deliver(const Delivery& d, const BatchOptions& o, bool first) {
    const PictureResult& r = d.result;
    const bool json = o.picture.json;
    if (r.outcome != PictureOutcome::Report)
        writeStderr(d.name + ": " + fromCp1252(r.message) + "\n");
    if (!d.written) {
        writeStderr("scriptal-report: " + d.target + ": " +
                    fromCp1252(toCp1252(o.picture.french ? "Impossible d'écrire le fichier."
                                                         : "The file could not be written.")) +
                    "\n");
        return false;
    }
    if (!d.target.empty() || (r.outcome != PictureOutcome::Report && !json)) return true;
    std::string text = json ? r.json : reportTerminalText(r.lines);
    if (!first && !json) text.insert(0, "\n");
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
}

int parse(const QStringList& args, BatchOptions& o) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Writes the graphological report of each handwritten picture (BMP, PCX, PNG, JPEG, TIFF,\n"
        "GIF or WebP; of an animation or a multi-page file, the first picture).");
    p.addHelpOption();
    p.addVersionOption();
    const QCommandLineOption lang("lang", "Report language: fr or en (default en).", "fr|en", "en");
    const QCommandLineOption height(
        "height", "Real height of the pictures in cm (default: the heights file, else 5).", "CM");
    const QCommandLineOption margins("margins", "Interpret the margins (default).");
    const QCommandLineOption noMargins("no-margins", "Do not interpret the margins.");
    const QCommandLineOption direction("direction", "Interpret the line direction (default).");
    const QCommandLineOption noDirection("no-direction", "Do not interpret the line direction.");
    const QCommandLineOption clean("clean", "Remove isolated pixels before the analysis.");
    const QCommandLineOption out(QStringList{"o", "output"},
                                 "Write the report of the one picture to FILE.", "FILE");
    const QCommandLineOption outDir("out-dir", "Write one NAME.TXT per picture into DIR.", "DIR");
    const QCommandLineOption json("json", "Describe each run as JSON instead of the report.");
    const QCommandLineOption jobs(QStringList{"j", "jobs"},
                                  "Pictures analysed in parallel (default: the cores).", "N");
    p.addOptions(
        {lang, height, margins, noMargins, direction, noDirection, clean, out, outDir, json, jobs});
    p.addPositionalArgument(
        "PICTURE", "BMP, PCX, PNG, JPEG, TIFF, GIF or WebP pictures of handwriting.", "PICTURE...");
    if (!p.parse(args)) return usageError(p.errorText());
    if (p.isSet("help")) {
        const std::string help = p.helpText().toStdString();
        std::fwrite(help.data(), 1, help.size(), stdout);
        return -1;
    }
    if (p.isSet("version")) {
        std::printf("scriptal-report %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return -1;
    }
    const QString l = p.value(lang);
    if (l != "fr" && l != "en") return usageError("--lang takes fr or en");
    o.picture.french = l == "fr";
    if (p.isSet(height)) {
        bool ok = false;
        const double h = p.value(height).toDouble(&ok);
        if (!ok) return usageError("--height takes a number of centimetres");
        o.picture.height = h;
    }
    if (p.isSet(margins) && p.isSet(noMargins))
        return usageError("--margins and --no-margins exclude each other");
    if (p.isSet(direction) && p.isSet(noDirection))
        return usageError("--direction and --no-direction exclude each other");
    o.picture.options.interpretMargins = p.isSet(noMargins) ? 0 : 1;
    o.picture.options.interpretDirection = p.isSet(noDirection) ? 0 : 1;
    o.picture.options.removeIsolatedPixels = p.isSet(clean) ? 1 : 0;
    o.picture.json = p.isSet(json);
    o.pictures = p.positionalArguments();
    if (o.pictures.isEmpty()) return usageError("no picture given");
    o.outFile = p.value(out);
    o.outDir = p.value(outDir);
    if (!o.outFile.isEmpty() && !o.outDir.isEmpty())
        return usageError("-o and --out-dir exclude each other");
    if (!o.outFile.isEmpty() && o.pictures.size() != 1)
        return usageError("-o takes exactly one picture");
    std::error_code ec;
    if (!o.outDir.isEmpty() && !std::filesystem::is_directory(argumentBytes(o.outDir), ec))
        return usageError("--out-dir: not a directory: " + o.outDir);
    o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (p.isSet(jobs)) {
        bool ok = false;
        o.jobs = p.value(jobs).toInt(&ok);
        if (!ok || o.jobs < 1) return usageError("-j takes a positive number");
    }
    return 0;
}

}  // namespace

int runBatchTool(int argc, char** argv) {
    // Every picture allocates and frees a few blocks of a few hundred kB: kept in the heap
    // instead of being mapped and unmapped each time, they cost no page faults, which the
    // threads would otherwise queue for.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("scriptal");
    QCoreApplication::setApplicationVersion(SCRIPTAL_VERSION);

    // The arguments as given: QCoreApplication's would turn bytes that are not UTF-8 into
    // replacement characters, and those paths could not be opened.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << argumentText(argv[i]);
    BatchOptions o;
    if (const int status = parse(arguments, o); status != 0)
        return status < 0 ? kAllReported : status;

    LocalFiles files;
    HeightsFile heights(files, heightsFilePath());
    // Read once for the whole run, and only when a picture may need it.
    std::vector<std::string> names;
    for (const QString& picture : o.pictures)
        names.push_back(toCp1252(fileName(argumentBytes(picture))));
    if (!o.picture.height && heights.keepRecords(names) == HeightsReading::Unreadable) {
        writeStderr(
            "scriptal-report: " + heights.path() + ": " +
            fromCp1252(toCp1252(o.picture.french ? "Le fichier des hauteurs n'a pas pu être lu."
                                                 : "The heights file could not be read.")) +
            "\n");
    }
    const int total = static_cast<int>(o.pictures.size());
    const int workers = std::min(o.jobs, total);
    // Results wait here until every earlier picture has been written, so the output keeps
    // the input order; workers stay at most `window` pictures ahead of the writer.
    const int window = 4 * workers;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::optional<Delivery>> pending;  // results from `written` on
    int next = 0;
    int written = 0;

    auto work = [&] {
        for (;;) {
            int index;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return next >= total || next < written + window; });
                if (next >= total) return;
                index = next++;
            }
            Delivery r = analyseAndWrite(argumentBytes(o.pictures[index]), o, heights, files);
            std::lock_guard lock(mutex);
            const size_t slot = static_cast<size_t>(index - written);
            if (pending.size() <= slot) pending.resize(slot + 1);
            pending[slot] = std::move(r);
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < workers; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: fewer workers
        }
    }
    // Without any worker this thread analyses each picture before delivering it.
    const bool alone = pool.empty();

    // The picture awaited, on a terminal only; erased before anything else is written.
    BatchProgress progress(stderr);
    int status = kAllReported;
    while (written < total) {
        progress.show(written + 1, total, argumentBytes(o.pictures[written]));
        Delivery r;
        if (alone) {
            r = analyseAndWrite(argumentBytes(o.pictures[written]), o, heights, files);
            ++written;
        } else {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !pending.empty() && pending.front().has_value(); });
            r = std::move(*pending.front());
            pending.pop_front();
            ++written;
        }
        changed.notify_all();
        progress.clear();
        const bool ok = deliver(r, o, written == 1);
        const PictureOutcome outcome = r.result.outcome;
        if (outcome == PictureOutcome::Unreadable || !ok)
            status = kUnreadable;
        else if (outcome != PictureOutcome::Report && status == kAllReported)
            status = kNotAnalysed;
    }
    for (auto& t : pool) t.join();
    return status;
}

}  // namespace scriptal
