// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/overwrite_refusals.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <numeric>
#include <system_error>
#include <unordered_set>

#include "batch/command_line_bytes.h"
#include "batch/output_names.h"
#include "batch/tool_messages.h"

namespace scriptal {
namespace {

namespace fs = std::filesystem;

// Copies: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kTargetIsAPicture = kMessages.targetIsAPicture;
constexpr Bilingual kTargetIsAnotherReport = kMessages.targetIsAnotherReport;

PictureFiles pictureFilesOf(const std::vector<Picture>& pictures) {
    PictureFiles files;
    for (const Picture& p : pictures) {
        if (p.identity) files.emplace(*p.identity, &p.path);
        for (size_t i = 0; i < p.pageIdentities.size(); ++i)
            if (p.pageIdentities[i]) files.emplace(*p.pageIdentities[i], &p.pages[i]);
    }
    return files;
}

// The path of the picture whose file `identity` is, or nullptr.
const std::string* pictureWith(const std::optional<FileIdentity>& identity,
                               const PictureFiles& pictureFiles) {
    if (!identity) return nullptr;
    const auto found = pictureFiles.find(*identity);
    return found == pictureFiles.end() ? nullptr : found->second;
}

// The lists and tables the run reads (--from, --group-by, --heights), bytes: no output may
// replace them either.
std::vector<std::string> inputListsOf(const BatchOptions& o) {
    std::vector<std::string> lists;
    for (const QString& list : {o.from, o.groupBy, o.heights})
        if (!list.isEmpty() && list != QLatin1String("-")) lists.push_back(argumentBytes(list));
    return lists;
}

// Adds the files of `lists` to `files`, whose paths then point into `lists`.
void addInputLists(const std::vector<std::string>& lists, PictureFiles& files) {
    for (const std::string& list : lists)
        if (const std::optional<FileIdentity> identity = identityOf(list))
            files.emplace(*identity, &list);
}

// Whether `path` is one of `lists`' own strings.
bool isInputList(const std::string* path, const std::vector<std::string>& lists) {
    return std::any_of(lists.begin(), lists.end(),
                       [&](const std::string& list) { return &list == path; });
}

std::string refusalText(const std::string& path, const std::string& other, RefusedFile kind,
                        bool french) {
    const Bilingual& text = kind == RefusedFile::Picture  ? kTargetIsAPicture
                            : kind == RefusedFile::Report ? kTargetIsAnotherReport
                                                          : kBatchToolTexts.targetIsAnInput;
    return messageArgs(text, french)
        .arg(QString::fromStdString(path), QString::fromStdString(other))
        .toStdString();
}

}  // namespace

int refuseOverwrites(const std::vector<Picture>& pictures, const BatchOptions& o) {
    const bool french = o.picture.french;
    const std::vector<std::string> lists = inputListsOf(o);
    PictureFiles pictureFiles;  // needed only for outputs that exist
    const auto findPictureFiles = [&] {
        pictureFiles = pictureFilesOf(pictures);
        addInputLists(lists, pictureFiles);
    };
    if (!o.outFile.isEmpty()) {
        findPictureFiles();
        if (const std::string* input =
                pictureWith(identityOf(argumentBytes(o.outFile)), pictureFiles))
            return usageError(
                messageArgs(isInputList(input, lists) ? kBatchToolTexts.outputIsAnInput
                                                      : kBatchToolTexts.outputIsAPicture,
                            french)
                    .arg(o.outFile),
                french);
        return 0;
    }
    // Each picture's output file, and what is there now: only a name the folder holds can be
    // one of the pictures, so that a new folder needs no look at each target.
    const fs::path folder = argumentBytes(o.outDir);
    std::error_code ec;
    std::unordered_set<std::string> held;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        held.insert(it->path().filename().string());
    const bool listed = !ec;
    std::vector<std::string> targets(pictures.size());
    std::vector<std::optional<FileIdentity>> there(pictures.size());
    inParallel(pictures.size(), o.jobs, [&](size_t i) {
        // A path that could not be looked at is unreadable: only JSON writes a file of it.
        if (pictures[i].error != 0 && o.picture.format != OutputFormat::Json) return;
        const std::string name = outputName(pictures[i], o.picture.format);
        targets[i] = (folder / name).string();
        if (!listed || held.contains(name)) there[i] = identityOf(targets[i]);
    });
    if (std::any_of(there.begin(), there.end(), [](const auto& t) { return t.has_value(); }))
        findPictureFiles();
    // The pictures by target, in the input order within one, so that each target is told once
    // and in the order of the targets' names.
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return targets[a] < targets[b]; });
    int status = 0;
    for (size_t first = 0, end; first < order.size(); first = end) {
        const std::string& target = targets[order[first]];
        end = first + 1;
        while (end < order.size() && targets[order[end]] == target) ++end;
        if (target.empty()) continue;  // none
        if (const std::string* picture = pictureWith(there[order[first]], pictureFiles)) {
            writeStderr("scriptal-report: " +
                        messageArgs(isInputList(picture, lists)
                                        ? kBatchToolTexts.targetWouldReplaceInput
                                        : kBatchToolTexts.targetWouldReplacePicture,
                                    french)
                            .arg(QString::fromStdString(shownPath(target)),
                                 QString::fromStdString(shownPath(*picture)))
                            .toStdString() +
                        "\n");
            status = kUsage;
        }
        if (end - first < 2) continue;
        std::vector<const Picture*> same;  // of distinct paths
        for (size_t k = first; k < end; ++k) {
            const Picture& p = pictures[order[k]];
            if (std::none_of(same.begin(), same.end(),
                             [&](const Picture* q) { return q->path == p.path; }))
                same.push_back(&p);
        }
        if (same.size() < 2) continue;
        std::string names;
        for (const Picture* p : same) names += (names.empty() ? "" : ", ") + shownPath(p->path);
        writeStderr(
            "scriptal-report: " +
            messageArgs(kBatchToolTexts.picturesWouldShareTarget, french)
                .arg(QString::fromStdString(names), QString::fromStdString(shownPath(target)))
                .toStdString() +
            "\n");
        status = kUsage;
    }
    return status;
}

RunFiles::RunFiles(const std::vector<Picture>& pictures, const BatchOptions& o)
    : inputLists_(inputListsOf(o)), pictures_(pictureFilesOf(pictures)) {
    addInputLists(inputLists_, pictures_);
    if (o.outDir.isEmpty()) return;
    for (size_t i = 0; i < pictures.size(); ++i) order_.emplace(outputTarget(pictures[i], o), i);
}

void RunFiles::naming(const std::string& path, FileIdentity written) {
    std::lock_guard lock(mutex_);
    named_[written] = path;
}

bool RunFiles::mayReplace(const std::string& path, FileIdentity existing) {
    std::lock_guard lock(mutex_);
    if (const auto p = pictures_.find(existing); p != pictures_.end()) {
        refusals_[path] = {*p->second, isInputList(p->second, inputLists_) ? RefusedFile::Input
                                                                           : RefusedFile::Picture};
        return false;
    }
    const auto named = named_.find(existing);
    if (named == named_.end()) return true;
    if (named->second != path && rank(path) > rank(named->second)) {
        refusals_[path] = {named->second, RefusedFile::Report};
        return false;
    }
    // A later picture's report, not yet delivered, is told when it is.
    if (named->second != path) displaced_[named->second] = path;
    named_.erase(named);  // replaced: its inode may come back as another file
    return true;
}

std::string RunFiles::refusal(const std::string& path, bool french) {
    std::lock_guard lock(mutex_);
    const auto& [other, kind] = refusals_[path];
    return refusalText(path, other, kind, french);
}

std::optional<std::string> RunFiles::displacement(const std::string& path, bool french) {
    std::lock_guard lock(mutex_);
    const auto by = displaced_.find(path);
    if (by == displaced_.end()) return std::nullopt;
    return refusalText(path, by->second, RefusedFile::Report, french);
}

size_t RunFiles::rank(const std::string& target) const {
    const auto found = order_.find(target);
    return found == order_.end() ? SIZE_MAX : found->second;
}

}  // namespace scriptal
