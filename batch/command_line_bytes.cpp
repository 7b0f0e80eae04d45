// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/command_line_bytes.h"

#include <cstdint>

namespace scriptal {
namespace {

// A byte that is not part of valid UTF-8 stands for itself as a lone low surrogate.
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

}  // namespace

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

}  // namespace scriptal
