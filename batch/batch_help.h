// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's reference: its options, the values they take and what they do, in the
// run's language. The help and --help-all print it; the tests hold the manual page and the
// README's table to it.
#pragma once

#include <QCommandLineParser>

#include <string>

namespace scriptal {

// Adds every option and the pictures' argument to `parser`, described in French or English.
void addBatchToolOptions(QCommandLineParser& parser, bool french);

// The help (--help), or the full help with the output forms and the exit statuses
// (--help-all): UTF-8.
std::string batchToolHelp(const QCommandLineParser& parser, bool all, bool french);

}  // namespace scriptal
