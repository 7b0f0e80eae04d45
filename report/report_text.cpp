#include "report/report_text.h"

#include "platform/cp1252.h"

namespace scriptal {

std::string reportFileBytes(const std::vector<std::string>& lines) {
    std::string out;
    size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    out.reserve(size);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string reportTerminalText(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += fromCp1252(l);
        out += '\n';
    }
    return out;
}

}  // namespace scriptal
