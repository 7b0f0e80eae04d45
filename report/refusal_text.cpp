// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/refusal_text.h"

#include <cstdio>

#include "platform/message_catalogue.h"

namespace scriptal {
namespace {

// Copies: a reference to a member would bring the whole catalogue into the batch tool.
constexpr Bilingual kInkDensityRefusal = kMessages.inkDensityRefusal;
constexpr Bilingual kLowInkAdvice = kMessages.lowInkAdvice;
constexpr Bilingual kHighInkAdvice = kMessages.highInkAdvice;
constexpr Bilingual kStrokesRefusal = kMessages.strokesRefusal;
constexpr Bilingual kFewStrokesAdvice = kMessages.fewStrokesAdvice;
constexpr Bilingual kManyStrokesAdvice = kMessages.manyStrokesAdvice;
constexpr Bilingual kPreparedManyStrokesAdvice = kMessages.preparedManyStrokesAdvice;
constexpr Bilingual kPreparationSeen = kMessages.preparationSeen;
constexpr Bilingual kPreparationFoundNoWriting = kMessages.preparationFoundNoWriting;
constexpr Bilingual kNoTextLineFound = kMessages.noTextLineFound;
constexpr Bilingual kDamagedPicture = kMessages.damagedPicture;
constexpr Bilingual kPictureReaderSays = kMessages.pictureReaderSays;
constexpr Bilingual kImplausiblePicture = kMessages.implausiblePicture;
constexpr Bilingual kTooManyScans = kMessages.tooManyScans;
constexpr Bilingual kNoPictureReader = kMessages.noPictureReader;

// A number as the reader writes it: `decimals` places (none when 0), a decimal comma in French.
std::string numberText(double x, int decimals, bool french) {
    char buffer[64];
    // +0.0: a zero is never written with a minus sign.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x + 0.0);
    std::string text = buffer;
    if (french)
        for (char& c : text)
            if (c == '.') c = ',';
    return text;
}

// `text` with %1, %2 and %3 replaced by the three numbers.
std::string filledIn(std::string text, const std::string& value, const std::string& lowest,
                     const std::string& highest) {
    const std::string parts[] = {value, lowest, highest};
    for (int i = 0; i < 3; ++i) {
        const std::string mark = "%" + std::to_string(i + 1);
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), parts[i]);
    }
    return text;
}

}  // namespace

std::string unreadableReasonText(const LoadedPicture& picture, bool french) {
    if (picture.failure != PictureLoadFailure::Undecodable) return "";
    const DecodeError error = picture.decodeError;
    if (error == DecodeError::Implausible) return inLanguage(kImplausiblePicture, french);
    if (error == DecodeError::TooManyScans)
        return filledIn(inLanguage(kTooManyScans, french), std::to_string(kMostJpegScans), "", "");
    if (error == DecodeError::NoReader) return inLanguage(kNoPictureReader, french);
    if (!isDamage(error)) return "";
    std::string reason = inLanguage(kDamagedPicture, french);
    if (!picture.libraryMessage.empty()) {
        std::string says = inLanguage(kPictureReaderSays, french);
        says.replace(says.find("%1"), 2, toCp1252(picture.libraryMessage));
        reason += " " + says;
    }
    return reason;
}

std::string refusalReasonText(const AnalysisResult& run, bool french,
                              const PagePreparation* preparation) {
    if (run.outcome == AnalysisOutcome::NoTextLine) return inLanguage(kNoTextLineFound, french);
    if (run.outcome != AnalysisOutcome::Rejected) return "";
    const std::optional<PageRefusal> refusal = pageRefusal(run.state);
    if (!refusal) return "";
    const bool low = refusal->value <= refusal->lowest;
    const bool prepared = preparation && !preparation->windows.empty();
    // What the preparation saw, after the reason and its advice.
    std::string seen;
    if (prepared && preparation->xHeightPx > 0)
        seen = " " + filledIn(inLanguage(kPreparationSeen, french),
                              numberText(preparation->xHeightPx, 1, french),
                              numberText(100 * preparation->scale, 0, french),
                              std::to_string(preparation->windows.size()));
    else if (prepared)
        seen = " " + inLanguage(kPreparationFoundNoWriting, french);
    if (refusal->test == PageTest::InkDensity) {
        // The density as a percentage of the ink area.
        return filledIn(inLanguage(kInkDensityRefusal, french),
                        numberText(100 * refusal->value, 1, french),
                        numberText(100 * refusal->lowest, 0, french),
                        numberText(100 * refusal->highest, 0, french)) +
               " " + inLanguage(low ? kLowInkAdvice : kHighInkAdvice, french) + seen;
    }
    // Too many strokes on a prepared page: its lines were brought to the matrix's width already,
    // so fewer lines change nothing; a narrower part of them does.
    const Bilingual& advice = low        ? kFewStrokesAdvice
                              : prepared ? kPreparedManyStrokesAdvice
                                         : kManyStrokesAdvice;
    return filledIn(inLanguage(kStrokesRefusal, french), numberText(refusal->value, 1, french),
                    numberText(refusal->lowest, 0, french),
                    numberText(refusal->highest, 0, french)) +
           " " + inLanguage(advice, french) + seen;
}

}  // namespace scriptal
