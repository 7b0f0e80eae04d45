// SPDX-License-Identifier: GPL-3.0-or-later
// The functions whose loops walk the page a word at a time, built for several processors: the
// pictures' resampling and thresholding share the same copies.
#pragma once

#include "picture/processor_copies.h"
