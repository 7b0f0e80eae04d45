// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/tool_messages.h"

#include <cstdio>
#include <system_error>

#include "batch/command_line_bytes.h"
#include "batch/run_pictures.h"

namespace scriptal {
namespace {

// A copy: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kSystemSays = kMessages.systemSays;

}  // namespace

QString messageArgs(const Bilingual& text, bool french) {
    return QString::fromStdString(messageText(text, french));
}

int usageError(const QString& text, bool french) {
    writeStderr("scriptal-report: " + shownPath(argumentBytes(text)) + "\n" +
                messageText(kBatchToolTexts.tryHelp, french) + "\n");
    return kUsage;
}

int fileError(const std::string& utf8) {
    writeStderr("scriptal-report: " + utf8 + "\n");
    return kUnreadable;
}

std::string systemSays(int error, bool french) {
    return messageArgs(kSystemSays, french)
        .arg(QString::fromStdString(std::generic_category().message(error)))
        .toStdString();
}

}  // namespace scriptal
