#!/usr/bin/env bash
# Builds the picture decoder's libFuzzer target with clang in build-fuzz and runs it for
# SECONDS (default 60), seeded with the picture fixtures of the tests. New inputs are kept in
# build-fuzz/fuzz-corpus, crashing inputs in build-fuzz/fuzz-findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSCRIPTAL_FUZZ=ON -DSCRIPTAL_BUILD_GUI=OFF -DSCRIPTAL_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$(nproc)" --target picture_decoder_fuzz

mkdir -p build-fuzz/fuzz-corpus build-fuzz/fuzz-findings
build-fuzz/fuzz/picture_decoder_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/fuzz-findings/ build-fuzz/fuzz-corpus tests/data/pictures
