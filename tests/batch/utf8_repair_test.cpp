// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes repaired as Qt repairs them, on every short sequence of the bytes that matter.
#include "batch/utf8_repair.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>
#include <string>
#include <vector>

namespace scriptal {
namespace {

std::string qtRepaired(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
        .toUtf8()
        .toStdString();
}

// Bytes at each boundary of UTF-8's ranges: ASCII, continuation bytes, the leads of two, three
// and four bytes and the bytes that begin nothing.
const std::vector<char> kBytes = {'a',    '\x00', '\x7F', '\x80', '\x8F', '\x90', '\x9F',
                                  '\xA0', '\xBB', '\xBF', '\xC0', '\xC1', '\xC2', '\xDF',
                                  '\xE0', '\xED', '\xEF', '\xF0', '\xF4', '\xF5', '\xFF'};

TEST(Utf8Repaired, IsQtsReadingOfEveryShortSequence) {
    std::vector<std::string> texts = {""};
    for (size_t length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& t : texts)
            if (t.size() == length - 1)
                for (char b : kBytes) longer.push_back(t + b);
        texts.insert(texts.end(), longer.begin(), longer.end());
    }
    for (const std::string& t : texts) {
        ASSERT_EQ(utf8Repaired(t), qtRepaired(t)) << QByteArray::fromStdString(t).toHex().data();
        // The same within a text and after a byte order mark.
        const std::string within = "x\xEF\xBB\xBF" + t + "\xC3\xA9";
        ASSERT_EQ(utf8Repaired(within), qtRepaired(within))
            << QByteArray::fromStdString(t).toHex().data();
        const std::string marked = "\xEF\xBB\xBF" + t;
        ASSERT_EQ(utf8Repaired(marked), qtRepaired(marked))
            << QByteArray::fromStdString(t).toHex().data();
    }
}

TEST(Utf8Repaired, IsQtsReadingOfLongerTexts) {
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, kBytes.size() - 1), length(5, 40);
    for (int n = 0; n < 20000; ++n) {
        std::string t(length(random), ' ');
        for (char& c : t) c = kBytes[pick(random)];
        ASSERT_EQ(utf8Repaired(t), qtRepaired(t)) << QByteArray::fromStdString(t).toHex().data();
    }
    // Every code point's own bytes stay as they are.
    for (char32_t c : {U'\u00e9', U'\u20ac', U'\uFFFD', U'\uFFFE', U'\U0001F600', U'\U0010FFFF'}) {
        const std::string t = QString::fromUcs4(&c, 1).toUtf8().toStdString();
        EXPECT_EQ(utf8Repaired(t), t);
    }
}

}  // namespace
}  // namespace scriptal
