// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "batch/utf8_repair.h"

namespace scriptal {
namespace {

constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53
// The most bytes a number takes: 17 digits, a sign, a point and an exponent of 3 digits.
constexpr size_t kNumberBytes = 32;

// A value with at most 6 decimals, of at least 0.001 and below 10^7, as its shortest digits:
// its digits to 6 decimals without their trailing zeros, when they read back the same, and at
// these sizes the fixed form is never longer than the exponent form. Gives nullptr for any
// other, and for a whole value.
char* writeFewDecimals(char* to, double x) {
    const double magnitude = std::fabs(x);
    if (!(magnitude >= 0.001 && magnitude < 1e7)) return nullptr;
    // Below 10^13 the digits and their quotient are exact doubles, the quotient correctly
    // rounded as reading the digits back rounds them; the digits that read back the same lie
    // within 0.2 of the product.
    const auto digits = static_cast<int64_t>(magnitude * 1e6 + 0.5);
    if (static_cast<double>(digits) / 1e6 != magnitude) return nullptr;
    int64_t fraction = digits % 1000000;
    if (fraction == 0) return nullptr;
    int decimals = 6;
    for (; fraction % 10 == 0; fraction /= 10) --decimals;
    if (x < 0) *to++ = '-';
    to = std::to_chars(to, to + kNumberBytes, digits / 1000000).ptr;
    *to++ = '.';
    for (int i = decimals - 1; i >= 0; --i) {
        to[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return to + decimals;
}

// Writes x in JsonText's form; at most kNumberBytes.
char* writeNumber(char* to, double x) {
    char* const limit = to + kNumberBytes;
    if (!std::isfinite(x)) {
        std::memcpy(to, "null", 4);
        return to + 4;
    }
    if (x == std::floor(x) && std::fabs(x) <= kLargestExactInteger)
        return std::to_chars(to, limit, static_cast<int64_t>(x)).ptr;
    if (char* end = writeFewDecimals(to, x)) return end;
    // Below 2^53 the shortest form's digits, fixed or with an exponent, are Qt's.
    if (std::fabs(x) < kLargestExactInteger) return std::to_chars(to, limit, x).ptr;
    // Above, a fixed form would spell the exact value: Qt pads the shortest digits, d.ddde[+-]XX,
    // with zeros instead.
    char buffer[kNumberBytes];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(end.ptr - buffer));
    if (text.front() == '-') {
        *to++ = '-';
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
    const auto put = [&to](const char* bytes, size_t n) {
        std::memcpy(to, bytes, n);
        to += n;
    };
    const auto zeros = [&to](int n) {
        std::memset(to, '0', static_cast<size_t>(n));
        to += n;
    };
    if (fixedLength > scientificLength) {  // a tie is written fixed
        put(text.data(), text.size());
    } else if (point <= 0) {
        put("0.", 2);
        zeros(-point);
        put(digits, static_cast<size_t>(count));
    } else if (point < count) {
        put(digits, static_cast<size_t>(point));
        *to++ = '.';
        put(digits + point, static_cast<size_t>(count - point));
    } else {
        put(digits, static_cast<size_t>(count));
        zeros(point - count);
    }
    return to;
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

// A byte written as it is in any string: ASCII, neither a control character, a quote nor a
// backslash.
bool isPlain(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
}

// Copies the bytes of `s` to `to` up to the first that is not plain; gives how many it copied.
// Bytes past those may be written too, within s.size() of `to`.
size_t copyPlain(char* to, std::string_view s) {
    const char* from = s.data();
    const size_t n = s.size();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20), quote = _mm_set1_epi8('"'),
                  backslash = _mm_set1_epi8('\\');
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), bytes);
        // Compared as signed bytes, those of 0x80 and more are below the space too.
        const __m128i special = _mm_or_si128(
            _mm_cmplt_epi8(bytes, space),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        if (const int mask = _mm_movemask_epi8(special))
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    // The last 16 bytes at once, those before them seen already.
    if (i < n && n >= 16) {
        const size_t at = n - 16;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), bytes);
        const __m128i special = _mm_or_si128(
            _mm_cmplt_epi8(bytes, space),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        const int mask = _mm_movemask_epi8(special);
        return mask ? at + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) : n;
    }
#endif
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    // The high bit of each byte below `n` (a byte of 0x80 or more is never below).
    const auto below = [](uint64_t word, uint64_t n) {
        return (word - n * kOnes) & ~word & kHighs;
    };
    const auto special = [&](uint64_t word) {
        return (word & kHighs) | below(word, 0x20) | below(word ^ ('"' * kOnes), 1) |
               below(word ^ ('\\' * kOnes), 1);
    };
    for (uint64_t word; i + 8 <= n; i += 8) {
        std::memcpy(&word, from + i, 8);
        if (special(word)) break;
        std::memcpy(to + i, &word, 8);
    }
    // The last 8 bytes at once, those before them seen already.
    if (uint64_t word; i < n && i + 8 > n && n >= 8) {
        std::memcpy(&word, from + n - 8, 8);
        if (!special(word)) {
            std::memcpy(to + n - 8, &word, 8);
            return n;
        }
    }
    for (; i < n && isPlain(from[i]); ++i) to[i] = from[i];
    return i;
}

}  // namespace

namespace {
// The bytes cleared at a time (a small clear is a few vector stores, a large one a byte-wise
// string operation).
constexpr size_t kClearedBytes = 1024;
}  // namespace

JsonText::JsonText(size_t bytes) {
    buffer_.reserve(std::max<size_t>(bytes, 16));
    buffer_.resize(std::min(buffer_.capacity(), kClearedBytes));
    at_ = buffer_.data();
    end_ = at_ + buffer_.size();
}

std::string JsonText::take() {
    buffer_.resize(size());
    std::string text = std::move(buffer_);
    buffer_ = std::string(kClearedBytes, '\0');
    at_ = buffer_.data();
    end_ = at_ + buffer_.size();
    needsComma_ = false;
    return text;
}

void JsonText::grow(size_t n) {
    const size_t used = size();
    buffer_.resize(used + std::max(n, kClearedBytes));
    at_ = buffer_.data() + used;
    end_ = buffer_.data() + buffer_.size();
}

void JsonText::key(std::string_view name) {
    char* to = room(name.size() + 4);
    to += separate(to);
    *to++ = '"';
    std::memcpy(to, name.data(), name.size());
    to += name.size();
    to[0] = '"';
    to[1] = ':';
    at_ = to + 2;
}

void JsonText::value(int64_t n) {
    char* to = room(1 + kNumberBytes);
    to += separate(to);
    at_ = std::to_chars(to, to + kNumberBytes, n).ptr;
    needsComma_ = true;
}

void JsonText::value(double x) {
    char* to = room(1 + kNumberBytes);
    to += separate(to);
    at_ = writeNumber(to, x);
    needsComma_ = true;
}

void JsonText::value(bool b) {
    char* to = room(6);
    to += separate(to);
    std::memcpy(to, b ? "true" : "false", b ? 4 : 5);
    at_ = to + (b ? 4 : 5);
    needsComma_ = true;
}

void JsonText::value(std::string_view utf8) {
    // Each byte takes at most 6 (\u00XX), with the comma and the quotes.
    char* to = room(3 + 6 * utf8.size());
    to += separate(to);
    *to++ = '"';
    const size_t plain = copyPlain(to, utf8);
    if (plain == utf8.size()) {
        to[plain] = '"';
        at_ = to + plain + 1;
    } else if (isValidUtf8(utf8.substr(plain))) {
        escaped(to + plain, utf8.substr(plain));
    } else {
        const std::string repaired = utf8Repaired(utf8);
        const std::string_view text(repaired);
        // Written again from the opening quote: the repair may take more room than the bytes
        // it replaced.
        at_ = to;
        escaped(room(1 + 6 * text.size()), text);
    }
    needsComma_ = true;
}

// Writes a string's bytes from the first that is not plain, escaped, and its closing quote;
// the room is there.
void JsonText::escaped(char* to, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {  // valid UTF-8, as it is
            *to++ = static_cast<char>(c);
            ++i;
        } else if (c >= 0x20 && c != '"' && c != '\\') {
            const size_t n = copyPlain(to, utf8.substr(i));
            to += n;
            i += n;
        } else {
            *to++ = '\\';
            switch (c) {
                case '"':
                    *to++ = '"';
                    break;
                case '\\':
                    *to++ = '\\';
                    break;
                case '\b':
                    *to++ = 'b';
                    break;
                case '\f':
                    *to++ = 'f';
                    break;
                case '\n':
                    *to++ = 'n';
                    break;
                case '\r':
                    *to++ = 'r';
                    break;
                case '\t':
                    *to++ = 't';
                    break;
                default:
                    std::memcpy(to, "u00", 3);
                    to[3] = kHex[c >> 4];
                    to[4] = kHex[c & 15];
                    to += 5;
            }
            ++i;
        }
    }
    *to++ = '"';
    at_ = to;
}

void JsonText::null() {
    char* to = room(5);
    to += separate(to);
    std::memcpy(to, "null", 4);
    at_ = to + 4;
    needsComma_ = true;
}

std::string jsonNumber(double x) {
    char buffer[kNumberBytes];
    return {buffer, writeNumber(buffer, x)};
}

}  // namespace scriptal
