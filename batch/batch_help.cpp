// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_help.h"

#include "batch/tool_messages.h"

namespace scriptal {
namespace {

// One option: its names, the catalogue's description, the value it takes (none: nullptr),
// and its default.
struct OptionEntry {
    // One-letter names become short options and longer ones long options; parseBatchOptions asks
    // for the long name, so renaming one here means changing it there too.
    QStringList names;
    const Bilingual& description;
    // Takes precedence over fixedValue; with both null the option is a plain switch.
    const Bilingual* value = nullptr;
    const char* fixedValue = nullptr;  // a value named alike in both languages
    // Returned by the parser's value() when the option is absent, while isSet() stays false:
    // without --lang, parseBatchOptions reads "en" and needs no case of its own.
    const char* defaultValue = nullptr;
};

}  // namespace

// Must run before parser.parse(), which rejects options it has not been given.
void addBatchToolOptions(QCommandLineParser& parser, bool french) {
    const BatchToolTexts& t = kBatchToolTexts;
    // The help lists the options in this order.
    const std::initializer_list<OptionEntry> options = {
        // Qt's --help-all would speak of its own options, which the tool has none of.
        {{"?", "h", "help"}, t.helpOption},
        {{"help-all"}, t.helpAllOption},
        {{"v", "version"}, t.versionOption},
        {{"lang"}, t.langOption, nullptr, "fr|en", "en"},
        {{"height"}, t.heightOption, nullptr, "CM"},
        {{"heights"}, t.heightsOption, &t.fileValue},
        {{"margins"}, t.marginsOption},
        {{"no-margins"}, t.noMarginsOption},
        {{"direction"}, t.directionOption},
        {{"no-direction"}, t.noDirectionOption},
        {{"clean"}, t.cleanOption},
        {{"o", "output"}, t.outputOption, &t.fileValue},
        {{"out-dir"}, t.outDirOption, &t.folderValue},
        {{"json"}, t.jsonOption},
        {{"j", "jobs"}, t.jobsOption, nullptr, "N"},
        {{"format"}, t.formatOption, nullptr, "text|json|csv|pdf|html|svg", "text"},
        {{"r", "recursive"}, t.recursiveOption},
        {{"from"}, t.fromOption, &t.fileValue},
        {{"q", "quiet"}, t.quietOption},
        {{"memory"}, t.memoryOption, nullptr, "MB"},
        {{"save-prepared"}, t.savePreparedOption, &t.folderValue},
        {{"writer"}, t.writerOption, &t.nameValue},
        {{"group-by"}, t.groupByOption, &t.fileValue},
        {{"marks"}, t.marksOption},
    };
    for (const OptionEntry& entry : options) {
        // An empty value name tells Qt that the option takes no value: "jobs" gets "N", so --jobs
        // 4 consumes the 4, while "json" gets none and a word after it stays a picture.
        const QString value = entry.value        ? messageArgs(*entry.value, french)
                              : entry.fixedValue ? QString(entry.fixedValue)
                                                 : QString();
        QCommandLineOption option(entry.names, messageArgs(entry.description, french), value,
                                  entry.defaultValue ? QString(entry.defaultValue) : QString());
        parser.addOption(option);
    }
    parser.setApplicationDescription(messageArgs(t.description, french));
    const QString picture = messageArgs(t.pictureValue, french);
    // The dots are display text for the usage line; Qt enforces no count, so parseBatchOptions
    // itself checks for missing pictures.
    parser.addPositionalArgument(picture, messageArgs(t.picturesArgument, french), picture + "...");
}

// The parser must already hold the options, described in the same language: `french` here selects
// just the appended details.
std::string batchToolHelp(const QCommandLineParser& parser, bool all, bool french) {
    std::string text = parser.helpText().toStdString();
    if (all) text += messageText(kBatchToolTexts.helpDetails, french);
    return text;
}

}  // namespace scriptal
