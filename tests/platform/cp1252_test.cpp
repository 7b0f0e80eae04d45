// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace scriptal {
namespace {

TEST(Cp1252, AccentedLettersAreSingleBytes) {
    EXPECT_EQ(toCp1252("é"), "\xE9");
    EXPECT_EQ(toCp1252("Fenêtres à ç ô î è"), "Fen\xEAtres \xE0 \xE7 \xF4 \xEE \xE8");
    EXPECT_EQ(toCp1252("€ – “x”"), "\x80 \x96 \x93x\x94");
}

TEST(Cp1252, RoundTripsEveryAssignedByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += static_cast<char>(b);
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, BytesOfEveryWidthDecodeToTheirUtf8) {
    // One, two and three bytes of UTF-8, an unassigned byte, and text already there kept.
    std::string out = "[";
    appendCp1252AsUtf8(out, std::string_view("A\xE9\xA0\x80\x9F\x8D\0z", 8));
    EXPECT_EQ(out, std::string_view("[A\xC3\xA9\xC2\xA0\xE2\x82\xAC\xC5\xB8\xEF\xBF\xBD\0z", 16));
    EXPECT_EQ(fromCp1252(""), "");
}

TEST(Cp1252, AsciiOfAnyLengthAroundOtherBytesIsCopiedAsItIs) {
    // The first byte above ASCII at every place of the first words, and after a long run.
    for (size_t at = 0; at <= 20; ++at) {
        SCOPED_TRACE(at);
        std::string text(20, 'a');
        text.insert(at, "\xE9");
        std::string expected(20, 'a');
        expected.insert(at, "\xC3\xA9");
        std::string out = "]";
        appendCp1252AsUtf8(out, text);
        EXPECT_EQ(out, "]" + expected);
        EXPECT_EQ(fromCp1252(std::string(at, 'b')), std::string(at, 'b'));
    }
}

TEST(Cp1252, UnmappableAndMalformedInputBecomeQuestionMarks) {
    EXPECT_EQ(toCp1252("\xE4\xB8\xAD"), "?");  // a CJK character
    EXPECT_EQ(toCp1252("a\xC3"), "a?");        // cut in the middle of a character
    EXPECT_EQ(toCp1252("\xFF"
                       "b"),
              "?b");
    EXPECT_EQ(fromCp1252("\x81"), "\xEF\xBF\xBD");
}

TEST(Cp1252, ExactlyGivesNothingForWhatItCannotSpell) {
    EXPECT_EQ(toCp1252Exactly("caf\xC3\xA9 ? \xE2\x82\xAC.bmp"), "caf\xE9 ? \x80.bmp");
    EXPECT_EQ(toCp1252Exactly(""), "");
    for (const char* text : {"\xE6\x97\xA5\xE6\x9C\xAC.bmp", "caf\xE9.bmp", "a\xC3", "\xFF"})
        EXPECT_FALSE(toCp1252Exactly(text)) << text;
}

}  // namespace
}  // namespace scriptal
