#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions (callgrind's Ir) of the analysis of each committed real page and the sample, as the
# batch tool runs it: loading the picture (decode to the raster) and the analysis from the
# digitization to the report lines' inputs, each counted alone. Counts do not depend on how busy
# the machine is, so they show a change's effect exactly.
# Usage: bench/callgrind_analysis.sh [BATCH_TOOL] (default build/cli/scriptal-report)
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${1:-build/cli/scriptal-report}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # function pattern, picture: the instructions inside the function
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$1" \
        "$tool" -j 1 -o /dev/null "$2" >/dev/null 2>"$work/log" || true
    sed -n 's/^summary: *//p' "$work/out"
}

printf '%-36s %12s %12s\n' picture load analysis
real=()  # the analyses of the real pages (the scans, not the made-up fixtures), instructions
for picture in tests/data/pages/*.bmp tests/data/pages/*.pcx app/sample/SAMPLE.BMP; do
    load=$(count 'scriptal::pictureFromBytes*' "$picture")
    analysis=$(count 'scriptal::runAnalysis*' "$picture")
    printf '%-36s %12s %12s\n' "$(basename "$picture")" "$load" "$analysis"
    case $(basename "$picture") in cycling_* | SAMPLE.BMP) ;; *) real+=("$analysis") ;; esac
done
# Of an even number of pages, the mean of the two middle ones.
printf '%s\n' "${real[@]}" | sort -n | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median of the %d real pages %24d\n", NR, m }'
