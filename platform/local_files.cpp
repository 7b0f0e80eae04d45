#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/desktop.h"

namespace scriptal {
namespace fs = std::filesystem;

bool LocalFiles::exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<int64_t> LocalFiles::length(const std::string& path) const {
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<int64_t>(n);
}

std::optional<std::string> LocalFiles::readAll(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool LocalFiles::append(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    const long before = std::ftell(f);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    if (!ok && before >= 0) {
        // Take back a partly written record so the file keeps only whole records.
        if (::ftruncate(fileno(f), before) != 0) ok = false;
    }
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool LocalFiles::replace(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp~";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace scriptal
