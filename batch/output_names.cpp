// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/output_names.h"

#include <filesystem>

#include "batch/command_line_bytes.h"

namespace scriptal {

// Derives a picture's output path from its stem and the format's extension. A named output file
// wins over the folder, and with neither the path is empty.
const char* outputExtension(OutputFormat format) {
    switch (format) {
        case OutputFormat::Json:
            return ".json";
        case OutputFormat::Pdf:
            return ".pdf";
        case OutputFormat::Html:
            return ".html";
        case OutputFormat::Svg:
            return ".svg";
        // Both leave the switch for the shared return below, so CSV gets the text extension.
        case OutputFormat::Text:
        case OutputFormat::Csv:
            break;
    }
    return ".TXT";
}

std::string outputName(const Picture& picture, OutputFormat format) {
    return picture.outputStem + outputExtension(format);
}

std::string outputTarget(const Picture& picture, const BatchOptions& options) {
    if (!options.outFile.isEmpty()) return argumentBytes(options.outFile);
    if (options.outDir.isEmpty()) return {};
    // Folder "out", stem "a" and Json give "out/a.json"; an absolute name would replace the
    // folder.
    return (std::filesystem::path(argumentBytes(options.outDir)) /
            outputName(picture, options.picture.format))
        .string();
}

}  // namespace scriptal
