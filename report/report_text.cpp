// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_text.h"

#include "platform/cp1252.h"

namespace scriptal {

// The first pass adds up the exact size, two bytes per line end included, so appending never
// reallocates. An empty list gives an empty string.
std::string reportFileBytes(const std::vector<std::string>& lines) {
    std::string out;
    size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    out.reserve(size);
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// Characters beyond ASCII grow in UTF-8; if they exceed the spare eighth, the string simply
// reallocates.
std::string reportTerminalText(const std::vector<std::string>& lines) {
    std::string out;
    size_t size = 0;
    for (const auto& line : lines) size += line.size() + 1;
    out.reserve(size + size / 8);  // room for some letters of two or three bytes
    for (const auto& line : lines) {
        appendCp1252AsUtf8(out, line);
        out += '\n';
    }
    return out;
}

}  // namespace scriptal
