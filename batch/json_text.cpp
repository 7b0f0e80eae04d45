// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/json_text.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstring>

namespace scriptal {
namespace {

constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

void appendNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buffer[32];
    if (x == std::floor(x) && std::fabs(x) <= kLargestExactInteger) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(x));
        out.append(buffer, end.ptr);
        return;
    }
    if (std::fabs(x) < kLargestExactInteger) {
        // Below 2^53 the shortest form's digits, fixed or with an exponent, are Qt's.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, x);
        out.append(buffer, end.ptr);
        return;
    }
    // Above, a fixed form would spell the exact value: Qt pads the shortest digits, d.ddde[+-]XX,
    // with zeros instead.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(end.ptr - buffer));
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    char digits[20];
    int count = 0;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits[count++] = text[i];
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    if (text[e + 1] == '-') exponent = -exponent;
    const int point = exponent + 1;  // digits before the decimal point
    const int fixedLength = point <= 0 ? 2 - point + count : point < count ? count + 1 : point;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int scientificLength = count + (count > 1) + 2 + exponentDigits;
    if (fixedLength > scientificLength) {  // a tie is written fixed
        out += text;
    } else if (point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out.append(digits, static_cast<size_t>(count));
    } else if (point < count) {
        out.append(digits, static_cast<size_t>(point));
        out += '.';
        out.append(digits + point, static_cast<size_t>(count - point));
    } else {
        out.append(digits, static_cast<size_t>(count));
        out.append(static_cast<size_t>(point - count), '0');
    }
}

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    // ASCII, eight bytes at a time.
    for (uint64_t word; i + 8 <= s.size(); i += 8) {
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080u) break;
    }
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4, code = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(length) > s.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

void appendString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + s.size() + 2);
    out += '"';
    size_t plain = 0;  // the start of the bytes not yet written
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    // The high bit of each byte below `n` (a byte of 0x80 or more is never below).
    const auto below = [](uint64_t word, uint64_t n) {
        return (word - n * kOnes) & ~word & kHighs;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        // Eight bytes at a time while none is a control character, a quote or a backslash.
        for (uint64_t word; i + 8 <= s.size(); i += 8) {
            std::memcpy(&word, s.data() + i, 8);
            if (below(word, 0x20) | below(word ^ ('"' * kOnes), 1) |
                below(word ^ ('\\' * kOnes), 1))
                break;
        }
        if (i >= s.size()) break;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        out += '\\';
        switch (c) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default:
                out += "u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    out.append(s.data() + plain, s.size() - plain);
    out += '"';
}

}  // namespace

void JsonText::key(std::string_view name) {
    // One append of ,"name": : a string's appends each check its capacity.
    char buffer[64];
    if (name.size() + 4 > sizeof buffer) {
        separate();
        out_ += '"';
        out_ += name;
        out_ += "\":";
        return;
    }
    size_t n = 0;
    if (needsComma_) buffer[n++] = ',';
    needsComma_ = false;
    buffer[n++] = '"';
    std::memcpy(buffer + n, name.data(), name.size());
    n += name.size();
    buffer[n++] = '"';
    buffer[n++] = ':';
    out_.append(buffer, n);
}

void JsonText::value(int64_t n) {
    separate();
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n);
    out_.append(buffer, end.ptr);
    needsComma_ = true;
}

void JsonText::value(double x) {
    separate();
    appendNumber(out_, x);
    needsComma_ = true;
}

void JsonText::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
    needsComma_ = true;
}

void JsonText::value(std::string_view utf8) {
    separate();
    if (isValidUtf8(utf8)) {
        appendString(out_, utf8);
    } else {
        const QByteArray repaired =
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUtf8();
        appendString(out_, {repaired.constData(), static_cast<size_t>(repaired.size())});
    }
    needsComma_ = true;
}

void JsonText::null() {
    separate();
    out_ += "null";
    needsComma_ = true;
}

std::string jsonNumber(double x) {
    std::string text;
    appendNumber(text, x);
    return text;
}

}  // namespace scriptal
