// SPDX-License-Identifier: GPL-3.0-or-later
// How the batch tool speaks: its exit statuses and messages (plain_messages.h), and the messages
// that take arguments.
#pragma once

#include <QString>

#include <string>

#include "batch/plain_messages.h"

namespace scriptal {

// A catalogue text (messageText) as a QString, for its %1 arguments.
QString messageArgs(const Bilingual& text, bool french);

// Tells a usage error (UTF-8; its paths as given) and the way to the help; returns kUsage.
int usageError(const QString& text, bool french);

// A file of the run that cannot be read or written: told, and nothing is done; returns
// kUnreadable.
int fileError(const std::string& utf8);

// What the system said of a failed call (`error`, an errno), in a sentence of the run's
// language (UTF-8); the system's own words are its C library's.
std::string systemSays(int error, bool french);

}  // namespace scriptal
