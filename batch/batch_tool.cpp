#include "batch/batch_tool.h"

#include <malloc.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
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

struct BatchOptions {
    PictureOptions picture;
    QStringList pictures;
    QString outFile;
    QString outDir;
    int jobs = 1;
};

void writeStderr(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

int usageError(const QString& text) {
    writeStderr("scriptal-report: " + text.toStdString() + "\n" +
                "Try 'scriptal-report --help'.\n");
    return kUsage;
}

// The report's base name: the file name up to its first ".".
QString baseName(const std::string& nameCp1252) {
    const std::string name = fromCp1252(nameCp1252);
    return QString::fromStdString(name.substr(0, name.find('.')));
}

// One picture's result on its way out: the file it goes to ("" for standard output) and
// whether that file was written.
struct Delivery {
    PictureResult result;
    std::string target;
    bool written = true;
};

// Analyses one picture and writes its file, if it has one: pictures' files are independent,
// so the workers write them.
Delivery analyseAndWrite(const std::string& path, const BatchOptions& o, const HeightsFile& heights,
                         LocalFiles& files) {
    Delivery d{analysePictureFile(path, o.picture, &heights), {}, true};
    const PictureResult& r = d.result;
    const bool json = o.picture.json;
    if (r.outcome != PictureOutcome::Report && !json) return d;
    if (!o.outFile.isEmpty()) {
        d.target = o.outFile.toStdString();
    } else if (!o.outDir.isEmpty()) {
        const QString base = baseName(r.name);
        if (base.isEmpty()) return d;
        d.target = QDir(o.outDir).filePath(base + (json ? ".json" : ".TXT")).toStdString();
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
        writeStderr(fromCp1252(r.name) + ": " + fromCp1252(r.message) + "\n");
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
    if (!o.outDir.isEmpty() && !QFileInfo(o.outDir).isDir())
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

    BatchOptions o;
    if (const int status = parse(app.arguments(), o); status != 0)
        return status < 0 ? kAllReported : status;

    LocalFiles files;
    const HeightsFile heights(files, heightsFilePath());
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
            Delivery r = analyseAndWrite(o.pictures[index].toStdString(), o, heights, files);
            std::lock_guard lock(mutex);
            const size_t slot = static_cast<size_t>(index - written);
            if (pending.size() <= slot) pending.resize(slot + 1);
            pending[slot] = std::move(r);
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < workers; ++i) pool.emplace_back(work);

    // The picture awaited, on a terminal only; erased before anything else is written.
    BatchProgress progress(stderr);
    int status = kAllReported;
    while (written < total) {
        progress.show(written + 1, total, o.pictures[written].toStdString());
        Delivery r;
        {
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
