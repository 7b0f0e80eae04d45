// SPDX-License-Identifier: GPL-3.0-or-later
// The image codec of Qt Gui linked into the program: the desktop's, the tests', the fuzz
// targets' and the batch tool's module's own.
#include "picture/image_codec.h"

namespace scriptal {

const ImageCodec* imageCodec() {
    return &qtImageCodec();
}

}  // namespace scriptal
