// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analysis_options.h"

#include <cmath>

#include "analysis/heights_file.h"

namespace scriptal {

double realHeightFromText(const std::string& typed) {
    const double h = parseHeight(typed);
    // NaN fails the first test, so it gives the default just as zero, negatives and infinity do.
    return h > 0 && std::isfinite(h) ? h : kDefaultRealHeightCm;
}

}  // namespace scriptal
