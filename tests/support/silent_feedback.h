// SPDX-License-Identifier: GPL-3.0-or-later
// A feedback for tests that shows nothing and never stops, but asks the scan to follow each
// pixel (the plain scan); tests derive from it what they count.
#pragma once

#include "analysis/analysis_feedback.h"

namespace scriptal::testing {

class SilentFeedback : public NullFeedback {
  public:
    bool followsEachPixel() const override { return true; }
};

}  // namespace scriptal::testing
