// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/run_pictures.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

namespace scriptal {
namespace fs = std::filesystem;
namespace {

// The name of a picture's output file without its extension: the file name up to its first
// ".", or up to its last one when the name begins with a dot (".hidden.bmp" gives ".hidden").
std::string outputStem(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    if (stem.empty()) stem = name.substr(0, name.rfind('.'));
    return stem.empty() ? name : stem;
}

// A picture's file name, by its extension in any case.
bool isPictureName(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known :
         {".bmp", ".pcx", ".png", ".jpg", ".jpeg", ".tif", ".tiff", ".gif", ".webp"})
        if (ext == known) return true;
    return false;
}

// The picture files a folder holds, sorted by name; with `recursive` those of its subfolders
// too (not through links), whose output names keep the relative path with "/" turned into "_".
// A folder that cannot be listed, the one given or a subfolder, stays a picture of its own
// that carries the error, to be told in its turn.
void addFolder(const std::string& folder, bool recursive, std::vector<Picture>& pictures) {
    std::vector<std::pair<std::string, int>> relative;  // paths below `folder`, and errors
    std::vector<fs::path> folders = {fs::path(folder)};
    for (size_t next = 0; next < folders.size(); ++next) {
        const fs::path at = folders[next];
        std::error_code ec;
        for (auto it = fs::directory_iterator(at, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            const fs::directory_entry& e = *it;
            std::error_code fileError;
            if (recursive && e.is_directory(fileError) && !e.is_symlink(fileError))
                folders.push_back(e.path());
            else if (e.is_regular_file(fileError) && isPictureName(e.path().filename().string()))
                relative.emplace_back(e.path().lexically_relative(folder).generic_string(), 0);
        }
        if (!ec) continue;
        if (next == 0)  // the folder given
            return pictures.push_back({folder, outputStem(fileName(folder)), true, {}, ec.value()});
        relative.emplace_back(at.lexically_relative(folder).generic_string(), ec.value());
    }
    std::sort(relative.begin(), relative.end());
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (const auto& [rel, error] : relative) {
        const size_t slash = rel.rfind('/');
        std::string stem = outputStem(rel.substr(slash == std::string::npos ? 0 : slash + 1));
        if (slash != std::string::npos) {
            std::string dirs = rel.substr(0, slash);
            std::replace(dirs.begin(), dirs.end(), '/', '_');
            stem = dirs + "_" + stem;
        }
        pictures.push_back({prefix + rel, stem, true, {}, error});
    }
}

}  // namespace

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) return std::nullopt;
    return FileIdentity{s.st_dev, s.st_ino};
}

std::string fileName(const std::string& path) {
    return fs::path(path).filename().string();
}

namespace {

// The bytes of the control character at the start of `s`: 1 for C0 and DEL, 2 for C1 in UTF-8,
// 0 for anything else.
size_t controlBytes(std::string_view s) {
    const auto c = static_cast<uint8_t>(s[0]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c == 0xC2 && s.size() > 1 && static_cast<uint8_t>(s[1]) >= 0x80 &&
        static_cast<uint8_t>(s[1]) <= 0x9F)
        return 2;
    return 0;
}

// A control byte inside $'...': its C escape, or three octal digits.
std::string escapedByte(uint8_t b) {
    static constexpr char kNamed[] = "abtnvfr";  // bytes 7 to 13
    if (b >= 7 && b <= 13) return {'\\', kNamed[b - 7]};
    return {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + ((b >> 3) & 7)),
            static_cast<char>('0' + (b & 7))};
}

}  // namespace

std::string shownPath(std::string_view path) {
    bool control = false;
    for (size_t i = 0; i < path.size() && !control; ++i) control = controlBytes(path.substr(i));
    if (!control) return std::string(path);
    std::string out;
    char open = 0;  // the quoting open: '\'' for '...', '$' for $'...'
    const auto quote = [&](char kind) {
        if (open == kind) return;
        if (open) out += '\'';
        out += kind == '$' ? "$'" : "'";
        open = kind;
    };
    for (size_t i = 0; i < path.size();) {
        if (const size_t n = controlBytes(path.substr(i))) {
            quote('$');
            for (size_t k = 0; k < n; ++k) out += escapedByte(static_cast<uint8_t>(path[i + k]));
            i += n;
        } else if (path[i] == '\'') {
            if (open) out += '\'';
            open = 0;
            out += "\\'";
            ++i;
        } else {
            quote('\'');
            out += path[i++];
        }
    }
    if (open) out += '\'';
    return out;
}

void inParallel(size_t count, int threads, const std::function<void(size_t)>& work) {
    // Below some hundred calls a thread costs more than it saves.
    constexpr size_t kLeastPerThread = 256;
    const size_t parts =
        std::clamp<size_t>(count / kLeastPerThread, 1, static_cast<size_t>(std::max(threads, 1)));
    const auto runPart = [&](size_t part) {
        for (size_t i = count * part / parts; i < count * (part + 1) / parts; ++i) work(i);
    };
    std::vector<std::thread> pool;
    size_t part = 1;
    for (; part < parts; ++part) {
        try {
            pool.emplace_back(runPart, part);
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: this one takes the rest
        }
    }
    runPart(0);
    for (; part < parts; ++part) runPart(part);
    for (auto& t : pool) t.join();
}

std::vector<Picture> runPictures(std::vector<std::string> given, bool recursive, bool identities,
                                 int threads) {
    // One stat a path given tells a folder, a file and its identity.
    std::vector<Picture> single(given.size());
    std::vector<char> folder(given.size());
    inParallel(given.size(), threads, [&](size_t i) {
        // Standard input is no file to look at, and its output is named for it.
        if (given[i] == kStandardInputPicture) {
            single[i] = {std::move(given[i]), "stdin", true, std::nullopt, 0};
            return;
        }
        struct stat s {};
        const bool found = ::stat(given[i].c_str(), &s) == 0;
        // A name too long or a folder on the way that may not be searched is told as such.
        const int error = !found && (errno == ENAMETOOLONG || errno == EACCES) ? errno : 0;
        folder[i] = found && S_ISDIR(s.st_mode);
        if (folder[i]) return;
        // A missing file is told when it is read; what is there and no file is never read.
        std::string stem = outputStem(fileName(given[i]));
        single[i] = {
            std::move(given[i]), std::move(stem), !found || S_ISREG(s.st_mode),
            found && identities ? std::optional(FileIdentity{s.st_dev, s.st_ino}) : std::nullopt,
            error};
    });
    // A long list of files is the run itself: it is not copied.
    if (std::find(folder.begin(), folder.end(), 1) == folder.end()) return single;
    std::vector<Picture> pictures;
    pictures.reserve(given.size());
    std::vector<size_t> fromFolders;  // the pictures found in folders, which need their identity
    for (size_t i = 0; i < given.size(); ++i) {
        if (!folder[i]) {
            pictures.push_back(std::move(single[i]));
            continue;
        }
        const size_t first = pictures.size();
        addFolder(given[i], recursive, pictures);
        for (size_t k = first; k < pictures.size(); ++k) fromFolders.push_back(k);
    }
    if (identities)
        inParallel(fromFolders.size(), threads, [&](size_t i) {
            Picture& p = pictures[fromFolders[i]];
            p.identity = identityOf(p.path);
        });
    return pictures;
}

}  // namespace scriptal
