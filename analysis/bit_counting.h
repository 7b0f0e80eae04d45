// SPDX-License-Identifier: GPL-3.0-or-later
// Functions whose loops count the bits of words (std::popcount). Debian's x86-64 baseline has
// no POPCNT instruction, so without it each count is a library call: such a function is built
// twice, with POPCNT and without, and the loader picks the copy the processor can run.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define SCRIPTAL_COUNTS_BITS __attribute__((target_clones("popcnt", "default")))
#else
#define SCRIPTAL_COUNTS_BITS
#endif
