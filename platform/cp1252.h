// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 text: the one-byte encoding of every text the program shows, prints or writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scriptal {

// UTF-8 to Windows-1252; a character that has no Windows-1252 byte becomes '?'.
std::string toCp1252(std::string_view utf8);
// The same, or nothing when a character has no Windows-1252 byte or the text is not UTF-8.
std::optional<std::string> toCp1252Exactly(std::string_view utf8);
// Windows-1252 to UTF-8; the five unassigned bytes map to U+FFFD.
std::string fromCp1252(std::string_view cp1252);
// The same, appended to `out`.
void appendCp1252AsUtf8(std::string& out, std::string_view cp1252);

}  // namespace scriptal
