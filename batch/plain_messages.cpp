// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/plain_messages.h"

#include <cstdio>

#include "platform/cp1252.h"

namespace scriptal {

// Picks a catalogue text by language and converts it from Windows-1252 to UTF-8; standard error
// receives its bytes unchanged.
std::string messageText(const Bilingual& text, bool french) {
    return fromCp1252(inLanguage(text, french));
}

void writeStderr(const std::string& utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

}  // namespace scriptal
