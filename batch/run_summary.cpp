// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/run_summary.h"

#include "batch/tool_messages.h"

namespace scriptal {
namespace {

// Copies: a reference to a member would bring the whole catalogue, menus included, into the
// tool.
constexpr Bilingual kBatchSummary = kMessages.batchSummary;
constexpr Bilingual kBatchSummaryWritten = kMessages.batchSummaryWritten;
constexpr Bilingual kOneHeightAssumed = kMessages.oneHeightAssumed;
constexpr Bilingual kHeightsAssumed = kMessages.heightsAssumed;

// A count and its word, singular for 0 and 1 in French and for 1 in English.
QString counted(int count, const CountedWord& word, bool french) {
    // So a count of 0 takes word.one in French but word.many in English.
    const bool singular = french ? count <= 1 : count == 1;
    return messageArgs(singular ? word.one : word.many, french).arg(count);
}

}  // namespace

void countPicture(RunTally& tally, PictureOutcome outcome, HeightSource heightSource) {
    // The outcome's numeric value is the index, and summaryText reads slots 0 to 3 by number, so
    // the enum's order must match; a fifth outcome would write past the array.
    ++tally.outcomes[static_cast<size_t>(outcome)];
    // The condition adds 1 or 0. An unreadable picture is left out even when its height source is
    // the default.
    tally.heightsAssumed +=
        outcome != PictureOutcome::Unreadable && heightSource == HeightSource::Default;
}

std::string summaryText(const RunTally& tally, int pictures, double seconds, bool writesFiles,
                        bool french) {
    const SummaryWords& words = kBatchToolTexts.summaryWords;
    QString time = QString::number(seconds, 'f', 1);
    // QString::number writes a decimal point whatever the locale, so French gets its comma here:
    // 2.5 becomes "2,5".
    if (french) time.replace('.', ',');
    QString text = messageArgs(writesFiles ? kBatchSummaryWritten : kBatchSummary, french)
                       .arg(pictures)
                       .arg(counted(tally.outcomes[0], words.reported, french));
    // Each arg() fills the lowest-numbered marker left, so the calls must follow the numbering;
    // this count, present only when files are written, takes its place between the reported and
    // rejected ones.
    if (writesFiles) text = text.arg(counted(tally.filesWritten, words.written, french));
    text = text.arg(counted(tally.outcomes[1], words.rejected, french))
               .arg(counted(tally.outcomes[2], words.impossible, french))
               .arg(counted(tally.outcomes[3], words.unreadable, french))
               .arg(time);
    // One assumed height has a sentence of its own that takes no number; zero adds nothing.
    if (tally.heightsAssumed == 1)
        text += " " + messageArgs(kOneHeightAssumed, french);
    else if (tally.heightsAssumed > 1)
        text += " " + messageArgs(kHeightsAssumed, french).arg(tally.heightsAssumed);
    return "scriptal-report: " + text.toStdString() + "\n";
}

}  // namespace scriptal
