// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the table of pictures and writers (--group-by): the table is taken or
// refused with a reason, and every row it takes lands in exactly one writer, in order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "batch/writer_groups.h"
#include "fuzz/check.h"

using namespace scriptal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GroupTableError error = GroupTableError::None;
    size_t badRow = 0;
    const auto rows = parseGroupTable(text, error, badRow);
    if (!rows) {
        fuzzing::check(error == GroupTableError::NoColumns ||
                       (error == GroupTableError::BadRow && badRow >= 2));
        return 0;
    }
    fuzzing::check(error == GroupTableError::None);
    size_t pages = 0;
    for (const Picture& writer : writersOf(*rows)) {
        fuzzing::check(!writer.pages.empty() && !writer.outputStem.empty());
        fuzzing::check(writer.outputStem.find('/') == std::string::npos);
        pages += writer.pages.size();
    }
    fuzzing::check(pages == rows->size());
    for (const auto& [picture, writer] : *rows) fuzzing::check(!picture.empty() && !writer.empty());
    return 0;
}
