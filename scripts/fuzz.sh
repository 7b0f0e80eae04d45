#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang in build-fuzz and runs TARGET for SECONDS on every
# core, from its committed seeds (fuzz/seeds/TARGET). A run that crashes, breaks a check, runs
# out of memory (1 GB: a picture of a few bytes that claims a gigabyte is one) or takes more than
# 5 s on one input is a finding: the input is kept in
# build-fuzz/findings/TARGET and the script fails; add it to fuzz/seeds/TARGET once mended. New inputs go to build-fuzz/corpus/TARGET.
# Usage: scripts/fuzz.sh TARGET [SECONDS]     TARGET: picture_decoder_fuzz, picture_file_fuzz,
#                                                     pipeline_fuzz, raster_fuzz,
#                                                     group_table_fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
[ -d "fuzz/seeds/$target" ] || { echo "no seeds for $target in fuzz/seeds" >&2; exit 2; }

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSCRIPTAL_FUZZ=ON -DSCRIPTAL_BUILD_GUI=OFF -DSCRIPTAL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "$target" >/dev/null

# The committed pictures seed the targets that read picture files.
seeds=("fuzz/seeds/$target")
case $target in
    picture_decoder_fuzz | picture_file_fuzz) seeds+=(tests/data/pictures) ;;
    pipeline_fuzz) seeds+=(tests/data/pictures tests/data/pages) ;;
esac

corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
mkdir -p "$corpus" "$findings"
log=build-fuzz/$target.log
# -fork runs one process per core and, with the ignore_ flags off, stops at the first finding.
if ! build-fuzz/fuzz/"$target" -fork="$(nproc)" -ignore_crashes=0 -ignore_timeouts=0 \
        -ignore_ooms=0 -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
        -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$target: a finding, kept in $findings" >&2
    exit 1
fi
grep -E '^#[0-9]+: cov' "$log" | tail -n 1 | sed "s/^/$target: /"
