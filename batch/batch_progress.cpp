// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace scriptal {
namespace {

// Keeps one status line on a terminal: the text is fitted to the width, written over the previous
// one without a newline, and erased on request.
constexpr const char* kEraseLine = "\r\x1b[K";  // to column 1, erase to the end of the line

// The terminal's width in characters, 0 when unknown.
int columnsOf(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> chars;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx join the character before them, so a later cut never splits a
        // sequence; one at the very start stands alone.
        if ((byte & 0xC0) == 0x80 && !chars.empty())
            chars.back() += c;  // a continuation byte
        else
            chars.emplace_back(1, byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    return chars;
}

}  // namespace

std::string progressText(int current, int total, const std::string& file, int columns) {
    const std::string head = "[" + std::to_string(current) + "/" + std::to_string(total) + "] ";
    const std::vector<std::string> name = characters(file);
    const int width = columns - 1;
    const int length = static_cast<int>(head.size() + name.size());
    std::string text = head;
    if (columns <= 0 || length <= width) {
        for (const auto& c : name) text += c;
        return text;
    }
    // With 20 columns and the head "[3/12] ", width is 19 and keep is 19 - 7 - 3 = 9: the name's
    // last 9 characters follow the dots.
    const int keep = width - static_cast<int>(head.size()) - 3;
    if (keep <= 0) return head.substr(0, static_cast<size_t>(std::max(width, 0)));
    text += "...";
    for (size_t i = name.size() - static_cast<size_t>(keep); i < name.size(); ++i) text += name[i];
    return text;
}

BatchProgress::BatchProgress(std::FILE* stream)
    : stream_(stream), enabled_(stream && isatty(fileno(stream)) == 1) {}

void BatchProgress::show(int current, int total, const std::string& file) {
    if (!enabled_) return;
    // The width is asked for at each call, so a resized terminal is respected; 0 leaves the name
    // whole.
    const std::string line = kEraseLine + progressText(current, total, file, columnsOf(stream_));
    std::fwrite(line.data(), 1, line.size(), stream_);
    std::fflush(stream_);
    shown_ = true;
}

void BatchProgress::clear() {
    // Only show() on an enabled stream sets shown_, so a null stream is never written to, even
    // from the destructor.
    if (!shown_) return;
    std::fputs(kEraseLine, stream_);
    std::fflush(stream_);
    shown_ = false;
}

}  // namespace scriptal
