// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace scriptal {
namespace {

// Unicode code points of bytes 0x80..0x9F; 0 marks the unassigned ones.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F a byte's value is already its code point. An unassigned byte such as 0x81
// gives U+FFFD, the replacement character, so every byte has some UTF-8 form.
constexpr char32_t codePoint(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80] ? kHigh[byte - 0x80] : 0xFFFD;
    return byte;
}

// The UTF-8 bytes of each Windows-1252 byte: one to three.
struct Utf8Form {
    uint8_t size = 0;
    std::array<char, 3> bytes{};
};

// Built at compile time, so converting a byte is one lookup. 0xE9 takes the two-byte form C3 A9;
// 0x80 is U+20AC and takes E2 82 AC. No code point here exceeds U+FFFD, so three bytes are enough.
constexpr std::array<Utf8Form, 256> kUtf8Forms = [] {
    std::array<Utf8Form, 256> forms{};
    for (int b = 0; b < 256; ++b) {
        const char32_t point = codePoint(static_cast<uint8_t>(b));
        Utf8Form& f = forms[static_cast<size_t>(b)];
        if (point < 0x80) {
            f = {1, {static_cast<char>(point)}};
        } else if (point < 0x800) {
            f = {
                2,
                {static_cast<char>(0xC0 | (point >> 6)), static_cast<char>(0x80 | (point & 0x3F))}};
        } else {
            f = {3,
                 {static_cast<char>(0xE0 | (point >> 12)),
                  static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (point & 0x3F))}};
        }
    }
    return forms;
}();

// The points U+0080..U+009F are not passed through, because those byte values mean other
// characters here. Zero returns on the first line, so it never matches an unassigned entry of
// kHigh.
char byteFor(char32_t point) {
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<char>(point);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == point) return static_cast<char>(0x80 + i);
    return '?';
}

// toCp1252; `exact`, when given, is cleared when a character had no byte.
std::string convertToCp1252(std::string_view utf8, bool* exact) {
    std::string out;
    // Each step appends no more bytes than it consumes, so the output never outgrows this.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        // ASCII, most of every text, is its own Windows-1252: taken a run at a time.
        size_t ascii = i;
        while (ascii < utf8.size() && static_cast<uint8_t>(utf8[ascii]) < 0x80) ++ascii;
        if (ascii > i) {
            out.append(utf8.substr(i, ascii - i));
            i = ascii;
            continue;
        }
        const auto lead = static_cast<uint8_t>(utf8[i]);
        // Continuation bytes of the sequence; -1 for a byte that cannot start one.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        if (extra < 0 || i + extra >= utf8.size()) {
            if (exact) *exact = false;
            out += '?';
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload: 5 bits for one continuation byte, 4 for two, 3
        // for three.
        char32_t point = extra == 0 ? lead : (lead & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto continuation = static_cast<uint8_t>(utf8[i + k]);
            if ((continuation & 0xC0) != 0x80) ok = false;
            point = (point << 6) | (continuation & 0x3F);
        }
        const char byte = ok ? byteFor(point) : '?';
        if (exact && (!ok || (byte == '?' && point != '?'))) *exact = false;
        out += byte;
        // After a malformed sequence only the lead is skipped, so a good character behind it
        // survives: C3 41 gives "?A".
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace

std::string toCp1252(std::string_view utf8) {
    return convertToCp1252(utf8, nullptr);
}

// Empty input gives an empty string, not nullopt.
std::optional<std::string> toCp1252Exactly(std::string_view utf8) {
    bool exact = true;
    std::string out = convertToCp1252(utf8, &exact);
    if (!exact) return std::nullopt;
    return out;
}

// Appends after whatever `out` already holds. `cp1252` must not view `out` itself, since growing
// it may move the storage.
void appendCp1252AsUtf8(std::string& out, std::string_view cp1252) {
    // ASCII, most of a report, is its own UTF-8: taken eight bytes at a time up to the first
    // byte that is not.
    size_t ascii = 0;
    for (uint64_t word; ascii + 8 <= cp1252.size(); ascii += 8) {
        std::memcpy(&word, cp1252.data() + ascii, 8);
        // The mask tests the top bit of all eight bytes at once, whatever the byte order. The loop
        // below then finds the exact byte, and also takes a tail shorter than eight.
        if (word & 0x8080808080808080u) break;
    }
    while (ascii < cp1252.size() && static_cast<uint8_t>(cp1252[ascii]) < 0x80) ++ascii;
    out.append(cp1252.substr(0, ascii));
    cp1252.remove_prefix(ascii);
    if (cp1252.empty()) return;
    size_t size = 0;
    // The sizes are summed first so that `out` is resized once and the bytes can be written
    // through a plain pointer.
    for (const char ch : cp1252) size += kUtf8Forms[static_cast<uint8_t>(ch)].size;
    const size_t start = out.size();
    out.resize(start + size);
    char* at = out.data() + start;
    for (const char ch : cp1252) {
        const Utf8Form& form = kUtf8Forms[static_cast<uint8_t>(ch)];
        if (form.size == 1) {
            *at++ = ch;
        } else {
            std::memcpy(at, form.bytes.data(), form.size);
            at += form.size;
        }
    }
}

std::string fromCp1252(std::string_view cp1252) {
    std::string out;
    appendCp1252AsUtf8(out, cp1252);
    return out;
}

}  // namespace scriptal
