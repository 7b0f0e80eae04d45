// SPDX-License-Identifier: GPL-3.0-or-later
// A picture made in code, as the bytes of a file in one of Qt's formats ("png", "jpeg" ...).
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <vector>

namespace scriptal::testing {

inline std::vector<uint8_t> encodeImage(const QImage& image, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    const QByteArray& b = buffer.data();
    return std::vector<uint8_t>(b.begin(), b.end());
}

}  // namespace scriptal::testing
