// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/utf8_repair.h"

#include <cstdint>

namespace scriptal {

// Goes through the bytes once: ASCII is copied directly, a longer sequence is decoded only to
// check it and then copied as it stood, and a failure moves on by a single byte.
std::string utf8Repaired(std::string_view bytes) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::string text;
    text.reserve(bytes.size());
    const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t lead = at(i);
        if (lead < 0x80) {
            text += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The sequence's length and the least code point it may hold.
        const size_t length = lead < 0xC2   ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                              : lead < 0xF5 ? 4
                                            : 0;
        // Checked first, so that the loop below never reads past the end.
        bool valid = length != 0 && i + length <= bytes.size();
        // Keeps the lead byte's payload bits: for E2 82 AC, length 3 gives mask 0x0F, and the code
        // grows from 0x2 to 0x82 to 0x20AC.
        uint32_t code = lead & (0x7F >> length);
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (at(i + k) & 0xC0) == 0x80;
            code = code << 6 | (at(i + k) & 0x3F);
        }
        const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // E0 80 80 decodes to 0, below 0x800, so it is refused and gives three replacements.
        valid = valid && code >= least && (code < 0xD800 || code > 0xDFFF) && code <= 0x10FFFF;
        if (valid) {
            text.append(bytes.substr(i, length));
            i += length;
        } else {
            text += kReplacement;
            ++i;
        }
    }
    return text;
}

}  // namespace scriptal
