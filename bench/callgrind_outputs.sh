#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions (callgrind's Ir) of a whole batch-tool process on one 1-bit page, for each output
# form beside the text report: what writing JSON or CSV costs. The target: a JSON run at most
# 15 % above a text run. Counts do not depend on how busy the machine is.
# Usage: bench/callgrind_outputs.sh [BATCH_TOOL] [PICTURE...]
#        (default build/cli/scriptal-report, the committed 1-bit pages and the sample)
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${1:-build/cli/scriptal-report}
shift || true
pictures=("$@")
[ ${#pictures[@]} -gt 0 ] || pictures=(tests/data/pages/tdp_AN_0001.bmp
    tests/data/pages/tdp_AD78_0045.bmp app/sample/SAMPLE.BMP)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # picture, then the tool's options: the process's instructions
    local picture=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        "$tool" -j 1 "$@" "$picture" >/dev/null 2>"$work/log" || true
    sed -n 's/^summary: *//p' "$work/out"
}

status=0
printf '%-28s %12s %12s %8s %12s %8s\n' picture text json json/text csv csv/text
for picture in "${pictures[@]}"; do
    text=$(count "$picture")
    json=$(count "$picture" --format json)
    csv=$(count "$picture" --format csv)
    printf '%-28s %12s %12s %7.1f%% %12s %7.1f%%\n' "$(basename "$picture")" "$text" "$json" \
        "$(echo "100 * $json / $text - 100" | bc -l)" "$csv" \
        "$(echo "100 * $csv / $text - 100" | bc -l)"
    [ "$(echo "$json <= 1.15 * $text" | bc -l)" = 1 ] || status=1
done
[ "$status" = 0 ] || echo "a JSON run costs more than 15 % above a text run" >&2
exit "$status"
