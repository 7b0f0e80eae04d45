// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes read as UTF-8 the way Qt reads them, without Qt: the JSON's strings and paths are
// written as Qt's QString::fromUtf8 would have them.
#pragma once

#include <string>
#include <string_view>

namespace scriptal {

// `bytes` as QString::fromUtf8(bytes).toUtf8() gives them: every byte that does not begin a
// valid sequence (an overlong form, a surrogate, past U+10FFFF, cut short) becomes U+FFFD and
// the next byte is read afresh; a byte order mark that begins the bytes is dropped.
std::string utf8Repaired(std::string_view bytes);

}  // namespace scriptal
