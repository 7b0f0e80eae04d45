// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures committed for the tests, and the sample, each read as the batch tool reads it.
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture_loader.h"

namespace scriptal::testing {

// The sample and every picture under `data` whose extension names a picture format.
inline std::vector<std::filesystem::path> committedPictures(const std::filesystem::path& data) {
    std::vector<std::filesystem::path> pictures = {data / ".." / ".." / "app" / "sample" /
                                                   "SAMPLE.BMP"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        std::string extension = entry.path().extension().string();
        for (char& ch : extension) ch = static_cast<char>(std::tolower(ch));
        for (const char* known : kPictureExtensions)
            if (extension == std::string(".") + known) pictures.push_back(entry.path());
    }
    return pictures;
}

// A picture file fitted to the page, as the desktop's Load reads it.
inline LoadedPicture loadedPicture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return pictureFromBytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                            PictureSize::FitToPage);
}

}  // namespace scriptal::testing
