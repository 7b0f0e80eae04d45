// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriptal {
namespace {

TEST(LineSplitter, GivesTheSameLinesWhereverThePiecesEnd) {
    const std::string text = "one\r\n\ntwo\nthree";
    // Only the LF is taken off: the CR before it stays in the line, an empty line is still given,
    // and "three", which has no LF, comes from finish().
    const std::vector<std::string> want = {"one\r", "", "two", "three"};
    // With 5 the pieces end exactly at line ends ("one\r\n", "\ntwo\n", "three"); with 1 each LF
    // comes alone; with 100 one call holds every line.
    for (const size_t pieceBytes : {1, 2, 3, 5, 100}) {
        SCOPED_TRACE(pieceBytes);
        std::vector<std::string> lines;
        LineSplitter split([&](std::string_view line) { lines.emplace_back(line); });
        for (size_t at = 0; at < text.size(); at += pieceBytes)
            split.add(std::string_view(text).substr(at, pieceBytes));
        split.finish();
        EXPECT_EQ(lines, want);
    }
    // After a final LF nothing is pending, so finish() must not add an empty line.
    std::vector<std::string> lines;
    LineSplitter split([&](std::string_view line) { lines.emplace_back(line); });
    split.add("ends with LF\n");
    split.finish();
    EXPECT_EQ(lines, std::vector<std::string>{"ends with LF"});
}

TEST(LineSplitter, CutsTheLinesLongerThanItsBound) {
    const std::string text = "1234\n12345\n123\n123456789\n1234";
    // A line over the bound of 4 is given as its first 5 bytes, one more than the bound, so its
    // length still tells it from a whole line of 4; the rest is dropped up to the LF, and the next
    // line starts clean.
    const std::vector<std::string> want = {"1234", "12345", "123", "12345", "1234"};
    for (const size_t pieceBytes : {1, 2, 3, 5, 100}) {
        SCOPED_TRACE(pieceBytes);
        std::vector<std::string> lines;
        LineSplitter split([&](std::string_view line) { lines.emplace_back(line); }, 4);
        for (size_t at = 0; at < text.size(); at += pieceBytes)
            split.add(std::string_view(text).substr(at, pieceBytes));
        split.finish();
        EXPECT_EQ(lines, want);
    }
}

}  // namespace
}  // namespace scriptal
