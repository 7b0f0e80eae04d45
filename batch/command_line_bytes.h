// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's bytes as text and back: paths need not be UTF-8, and must reach the
// system as they were given.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace scriptal {

// The argument as text: valid UTF-8 decoded, each other byte kept as a lone low surrogate
// (U+DC80 to U+DCFF), which no valid UTF-8 decodes to.
QString argumentText(std::string_view bytes);

// The bytes argumentText was given.
std::string argumentBytes(const QString& text);

}  // namespace scriptal
