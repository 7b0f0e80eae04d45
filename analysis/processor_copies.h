// SPDX-License-Identifier: GPL-3.0-or-later
// The functions whose loops walk the page a word at a time, built for several processors: the
// pictures' resampling and thresholding share the same copies.
#pragma once

#include "picture/processor_copies.h"

// A helper of such functions, called many times a line: built into each copy of its callers,
// so that it takes their instructions and costs no call through the loader's choice.
#if defined(__GNUC__)
#define SCRIPTAL_INSIDE_COPIES [[gnu::always_inline]] inline
#else
#define SCRIPTAL_INSIDE_COPIES inline
#endif
