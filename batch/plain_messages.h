// SPDX-License-Identifier: GPL-3.0-or-later
// How the batch tool speaks without Qt: its exit statuses, and its messages on standard error
// (UTF-8, from the catalogue in the run's language); tool_messages.h adds the rest.
#pragma once

#include <string>

#include "platform/message_catalogue.h"

namespace scriptal {

enum ExitStatus { kAllReported = 0, kNotAnalysed = 1, kUsage = 2, kUnreadable = 3 };

// A catalogue text for standard error or output: UTF-8.
std::string messageText(const Bilingual& text, bool french);

void writeStderr(const std::string& utf8);

}  // namespace scriptal
