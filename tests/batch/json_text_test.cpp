// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/json_text.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace scriptal {
namespace {

std::string qtText(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

// One number as Qt's writer puts it in an array, without the brackets.
std::string qtNumber(double x) {
    const std::string text = qtText(QJsonArray{x});
    return text.substr(1, text.size() - 2);
}

// Integral values up to 2^53 are written as integers, others in the shorter of the fixed and
// the exponent form, a tie fixed, with the shortest digits that read back the same.
TEST(JsonText, NumbersAreQtsForms) {
    const double cases[] = {0,
                            -0.0,
                            5,
                            -7.25,
                            0.1,
                            1.0 / 3,
                            1e15,
                            9007199254740992.0,
                            9007199254740994.0,
                            1e16,
                            99407724015686688.0,
                            12345678901234567890.0,
                            1e21,
                            0.001,
                            1e-4,
                            0.00012,
                            1.234e-5,
                            3e-7,
                            5e-324,
                            1e300,
                            -2.5e-100,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (const double x : cases) EXPECT_EQ(jsonNumber(x), qtNumber(x)) << x;
}

// Numbers of every magnitude, with few digits and with all 17.
TEST(JsonText, NumbersOfEveryMagnitudeAreQtsForms) {
    std::mt19937_64 random(2027);
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int exponent = -320; exponent <= 305; exponent += 1) {
        for (int i = 0; i < 4; ++i) {
            const double full = mantissa(random) * std::pow(10.0, exponent);
            const double few = std::round(mantissa(random) * 100) / 100 * std::pow(10.0, exponent);
            for (const double x : {full, -full, few}) ASSERT_EQ(jsonNumber(x), qtNumber(x)) << x;
        }
    }
}

// Values of up to 6 decimals and more, of every size around those the runs write most.
TEST(JsonText, NumbersWithFewDecimalsAreQtsForms) {
    const double cases[] = {0.001,     0.00099,   0.0015,         -0.125, 0.1 + 0.2, 9999999.999999,
                            1e7 + 0.5, 1e7 - 0.5, 123456.7890123, 2.675,  -1e-3,     0.3};
    for (const double x : cases) EXPECT_EQ(jsonNumber(x), qtNumber(x)) << x;
    std::mt19937_64 random(1252);
    for (int decimals = 1; decimals <= 8; ++decimals) {
        for (double top = 1e-3; top < 1e9; top *= 10) {
            std::uniform_real_distribution<double> scaled(0, top * std::pow(10.0, decimals));
            for (int i = 0; i < 40; ++i) {
                const double x = std::round(scaled(random)) / std::pow(10.0, decimals);
                ASSERT_EQ(jsonNumber(x), qtNumber(x)) << x;
                ASSERT_EQ(jsonNumber(-x), qtNumber(-x)) << -x;
            }
        }
    }
}

TEST(JsonText, StringsAreEscapedAsQtEscapesThem) {
    std::string everyByte;
    for (int c = 1; c < 0x80; ++c) everyByte += static_cast<char>(c);
    const std::string cases[] = {
        "",
        everyByte,
        "Épaisseur du trait, 1/100 mm: \"€\" \\ \u2028 \U0001F600",
        std::string("a\0b", 3),
        "invalid \xC3 \xFF \xED\xA0\x80 \xF4\x90\x80\x80 \xE0\x80\xAF end",
        "\xEF\xBF\xBD kept",
        // Long runs with one character to escape at each place of an 8-byte word.
        "0123456789abcde\"ghijklmnopqrstu\x01vwxyz\\0123456789 Épaisseur du trait\t!",
        "abcdefg\"abcdefgh\\abcdefgh\x1f",
    };
    for (const std::string& utf8 : cases) {
        JsonText json;
        json.beginArray();
        json.value(std::string_view(utf8));
        json.endArray();
        EXPECT_EQ(json.take(), qtText(QJsonArray{QString::fromUtf8(utf8.data(), utf8.size())}))
            << utf8;
    }
}

// One byte to escape, to check or to repair at each place of strings shorter and longer than
// the writer's blocks of 8 and 16 bytes.
TEST(JsonText, EachPlaceOfAStringIsEscapedAsQtEscapesIt) {
    const std::string inserts[] = {"\"", "\\", "\x01", "\n", "\u00e9", "\u20ac", "\xFF", "\xC3"};
    for (const size_t length : {0, 3, 7, 9, 15, 23, 40}) {
        for (const std::string& insert : inserts) {
            for (size_t at = 0; at <= length; ++at) {
                std::string utf8(length, 'a');
                utf8.insert(at, insert);
                JsonText json;
                json.beginArray();
                json.value(std::string_view(utf8));
                json.endArray();
                ASSERT_EQ(json.take(),
                          qtText(QJsonArray{QString::fromUtf8(utf8.data(), utf8.size())}))
                    << utf8;
            }
        }
    }
}

// A writer that starts small grows as the text does, losing nothing written.
TEST(JsonText, ALongTextGrowsTheWritersRoom) {
    JsonText json(16);
    QJsonArray array;
    json.beginArray();
    for (int i = 0; i < 2000; ++i) {
        const std::string text = "\xFF" + std::string(static_cast<size_t>(i % 50), 'x') + "\x02";
        json.value(std::string_view(text));
        json.value(i / 7.0);
        array.append(QString::fromUtf8(text.data(), text.size()));
        array.append(i / 7.0);
    }
    json.endArray();
    EXPECT_EQ(json.take(), qtText(array));
}

TEST(JsonText, TakingTheTextLeavesAnEmptyWriter) {
    // Texts shorter and longer than the room first taken, each taken whole and alone.
    JsonText json(64);
    for (const int values : {3, 900, 0, 5000, 1}) {
        QJsonArray array;
        json.beginArray();
        for (int i = 0; i < values; ++i) {
            json.value(i * 1.25);
            array.append(i * 1.25);
        }
        json.endArray();
        EXPECT_EQ(json.take(), qtText(array)) << values << " values";
        EXPECT_TRUE(json.text().empty());
    }
}

TEST(JsonText, ObjectsAndArraysNestAsQtWritesThem) {
    JsonText json;
    json.beginObject();
    json.key("a");
    json.beginArray();
    json.value(1);
    json.beginObject();
    json.endObject();
    json.beginArray();
    json.endArray();
    json.null();
    json.value(true);
    json.endArray();
    json.member("b", false);
    json.key("c");
    json.beginObject();
    json.member("d", "e");
    json.member("f", int64_t{-9007199254740993});
    json.endObject();
    json.endObject();
    const QJsonObject object{{"a", QJsonArray{1, QJsonObject{}, QJsonArray{}, QJsonValue(), true}},
                             {"b", false},
                             {"c", QJsonObject{{"d", "e"}, {"f", qint64{-9007199254740993}}}}};
    EXPECT_EQ(json.take(), QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

}  // namespace
}  // namespace scriptal
