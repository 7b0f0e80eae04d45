#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test: first a normal build, then the build optimised with
# the pages' run profile against it, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a short while;
# also checks the sources' formatting and the libraries' order.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/check_format.sh
scripts/check_layers.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIPTAL_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 120

# The build optimised with the pages' run profile gives every byte the normal build gives.
scripts/profiled_build.sh build-profiled -DSCRIPTAL_WERROR=ON -DSCRIPTAL_BUILD_GUI=OFF \
    -DSCRIPTAL_BUILD_BENCH=OFF
scripts/compare_batch.sh build/cli/scriptal-report build-profiled/cli/scriptal-report

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSCRIPTAL_WERROR=ON -DSCRIPTAL_SANITIZE=ON \
      -DSCRIPTAL_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 120

# Each fuzz target for 30 s on every core, from its seeds: a crash, a broken check or a hang
# (5 s on one input) fails the run.
for target in picture_decoder_fuzz picture_file_fuzz pipeline_fuzz raster_fuzz group_table_fuzz; do
    scripts/fuzz.sh "$target" 30
done
