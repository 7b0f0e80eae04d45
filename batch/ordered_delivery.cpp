// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/ordered_delivery.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "batch/batch_progress.h"
#include "batch/tool_messages.h"

namespace scriptal {
namespace {

// The most the results waiting for their turn may hold, bytes: some hundred text reports or a
// few dozen designed ones, so that a slow picture or a slow reader of the output holds up the
// workers before the memory grows with the run.
constexpr size_t kMostWaitingBytes = size_t{8} << 20;
// Results the writer takes at one wake-up, at most: a few ms of 1-bit pages.
constexpr size_t kResultsPerWakeUp = 16;

}  // namespace

int analyseInOrder(const std::vector<Picture>& pictures, const RunSources& sources,
                   RunOutputs& outputs, RunTally& tally) {
    const BatchOptions& o = sources.options;
    const bool french = o.picture.french;
    const int total = static_cast<int>(pictures.size());
    const int workers = std::min(o.jobs, total);
    // Results wait here until every earlier picture has been delivered, so the output keeps
    // the input order. A worker takes the next picture while the waiting results hold less
    // than kMostWaitingBytes, and always the one the writer awaits: a worker held up on one
    // picture does not stop the others.
    // The files are written in the input order by the writer, and by the workers when there
    // is no picture they may take: a new file may wait for the file system's locks and reads,
    // which then hold up no worker, and few threads contend for the folder.
    std::mutex mutex;
    std::condition_variable frontReady;           // the writer's: the result it awaits is there
    std::condition_variable workReady;            // the workers': a picture or a file to take
    std::deque<std::optional<Delivery>> pending;  // results from `written` on
    size_t waitingBytes = 0;                      // of the results in `pending`
    int next = 0;                                 // the next picture to analyse
    int nextFile = 0;                             // the next result whose file is to be written
    int written = 0;                              // the results delivered
    // The result whose file is the next to write, when it is there (mutex held).
    const auto fileToWrite = [&]() -> Delivery* {
        const size_t slot = static_cast<size_t>(nextFile - written);
        if (nextFile >= total || slot >= pending.size() || !pending[slot]) return nullptr;
        return &*pending[slot];
    };
    // Takes that result and writes its file if it has one (mutex held on entry and exit).
    const auto writeNextFile = [&](std::unique_lock<std::mutex>& lock, Delivery& d) {
        const int index = nextFile++;
        if (fileToWrite()) workReady.notify_one();
        if (!d.toWrite) return;
        const size_t before = deliveryBytes(d);
        lock.unlock();
        writeDeliveryFile(d, outputs.files, outputs.runFiles, o);
        lock.lock();
        d.toWrite = false;
        waitingBytes = waitingBytes - before + deliveryBytes(d);
        workReady.notify_one();  // room was made
        if (index == written) frontReady.notify_one();
    };

    // The writer is woken for kResultsPerWakeUp results in a row, for the run's last pictures,
    // and when a worker is about to wait or end: one wake-up a batch, not one a picture.
    const auto wakeWriter = [&] {
        if (!pending.empty() && pending.front()) frontReady.notify_one();
    };
    const auto readyInARow = [&] {
        size_t n = 0;
        while (n < pending.size() && n < kResultsPerWakeUp && pending[n]) ++n;
        return n;
    };
    auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            bool analyses = false;
            Delivery* file = nullptr;
            const auto canGoOn = [&] {
                analyses = next < total && (next == written || waitingBytes < kMostWaitingBytes);
                return analyses || (file = fileToWrite()) != nullptr || next >= total;
            };
            if (!canGoOn()) {
                wakeWriter();
                workReady.wait(lock, canGoOn);
            }
            if (file) {
                writeNextFile(lock, *file);
                continue;
            }
            if (!analyses) {  // every picture is taken, and no file is there to write
                wakeWriter();
                return;
            }
            const int index = next++;
            lock.unlock();
            Delivery r = prepareDelivery(pictures[index], index == 0, sources);
            lock.lock();
            const size_t slot = static_cast<size_t>(index - written);
            if (pending.size() <= slot) pending.resize(slot + 1);
            waitingBytes += deliveryBytes(r);
            pending[slot] = std::move(r);
            // Only the result awaited lets the writer, or a worker with no picture, go on.
            if (next >= total || readyInARow() >= kResultsPerWakeUp) wakeWriter();
            if (index == nextFile) workReady.notify_one();
        }
    };
    std::vector<std::thread> pool;
    // A single picture is analysed on this thread: a worker would only add its start, its
    // stack and its heap's first pages to the run's.
    for (int i = 0; i < workers && total > 1; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: fewer workers
        }
    }
    // Without any worker this thread analyses each picture before delivering it.
    const bool alone = pool.empty();

    // The picture awaited, on a terminal only; erased before anything else is written.
    BatchProgress progress(o.quiet ? nullptr : stderr);
    int status = kAllReported;
    while (written < total) {
        progress.show(written + 1, total, shownPath(pictures[written].path));
        Delivery r;
        if (alone) {
            r = prepareDelivery(pictures[written], written == 0, sources);
            if (r.toWrite) writeDeliveryFile(r, outputs.files, outputs.runFiles, o);
            ++written;
        } else {
            std::unique_lock lock(mutex);
            // The writer writes the file it awaits itself when no worker has taken it.
            frontReady.wait(lock, [&] {
                return !pending.empty() && pending.front() &&
                       (!pending.front()->toWrite || nextFile == written);
            });
            if (nextFile == written) writeNextFile(lock, *pending.front());
            waitingBytes -= deliveryBytes(*pending.front());
            r = std::move(*pending.front());
            pending.pop_front();
            ++written;
        }
        workReady.notify_all();
        progress.clear();
        if (r.written && !r.target.empty() && !o.outDir.isEmpty()) {
            if (const auto displaced = outputs.runFiles.displacement(r.target, french)) {
                r.written = false;
                if (!o.quiet) r.messages += "scriptal-report: " + *displaced + "\n";
            }
        }
        const bool ok = deliver(r, outputs.out, french, outputs.table);
        if (!r.target.empty() && r.written) {
            ++tally.filesWritten;
            outputs.outSync->fileWritten();
        }
        countPicture(tally, r.outcome, r.heightSource);
        if (r.outcome == PictureOutcome::Unreadable || !ok)
            status = kUnreadable;
        else if (r.outcome != PictureOutcome::Report && status == kAllReported)
            status = kNotAnalysed;
        if (outputs.out.failed()) {
            // Nothing more can go out: the workers take no other picture, nor another file.
            std::lock_guard lock(mutex);
            next = nextFile = total;
            workReady.notify_all();
            break;
        }
    }
    for (auto& t : pool) t.join();
    return status;
}

}  // namespace scriptal
