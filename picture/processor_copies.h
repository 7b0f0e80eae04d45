// SPDX-License-Identifier: GPL-3.0-or-later
// The functions whose loops walk the page a word at a time. Debian's x86-64 baseline has no
// instruction to count a word's bits (POPCNT), nor the bit and vector instructions of newer
// processors (x86-64-v3: BMI, AVX2): such a function is built three times, for x86-64-v3, with
// POPCNT, and for the baseline, and the loader picks the copy the processor runs best. All
// copies give the same results: floating-point operations are never fused (-ffp-contract=off),
// so each rounds as written whatever the instruction set.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define SCRIPTAL_PER_PROCESSOR __attribute__((target_clones("arch=x86-64-v3", "popcnt", "default")))
#else
#define SCRIPTAL_PER_PROCESSOR
#endif
