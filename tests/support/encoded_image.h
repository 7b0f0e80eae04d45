// SPDX-License-Identifier: GPL-3.0-or-later
// A picture made in code, as the bytes of a file in one of Qt's formats ("png", "jpeg" ...).
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace scriptal::testing {

// A white picture with a black bar over the top-left quarter.
inline QImage barPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height / 4; ++y)
        for (int x = 0; x < width / 4; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// The bytes of a committed file.
inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> encodeImage(const QImage& image, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    const QByteArray& b = buffer.data();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// A progressive JPEG of `image`, of several scans.
inline std::vector<uint8_t> progressiveJpeg(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    const QByteArray& b = buffer.data();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// A JPEG with `extra` more copies of its last scan before its end.
inline std::vector<uint8_t> withScans(std::vector<uint8_t> jpeg, int extra) {
    size_t sos = jpeg.size();
    for (size_t at = 2; at + 1 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA) sos = at;
    const std::vector<uint8_t> scan(jpeg.begin() + static_cast<ptrdiff_t>(sos), jpeg.end() - 2);
    for (int i = 0; i < extra; ++i) jpeg.insert(jpeg.end() - 2, scan.begin(), scan.end());
    return jpeg;
}

// A GIF of a `width` x `height` px logical screen whose one frame is 1 x 1 px: 35 bytes.
inline std::vector<uint8_t> gifScreen(int width, int height) {
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    for (int side : {width, height}) gif.insert(gif.end(), {uint8_t(side), uint8_t(side >> 8)});
    // A global palette of 2 colours, black and white; the frame at (0, 0), 1 x 1 px; its LZW
    // data; the trailer.
    for (const std::vector<uint8_t>& part :
         {std::vector<uint8_t>{0x80, 0, 0, 0, 0, 0, 255, 255, 255},
          std::vector<uint8_t>{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0},
          std::vector<uint8_t>{2, 2, 0x44, 0x01, 0, 0x3B}})
        gif.insert(gif.end(), part.begin(), part.end());
    return gif;
}

}  // namespace scriptal::testing
