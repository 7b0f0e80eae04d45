#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the batch tool's throughput grows with -j N against N copies of a CPU-bound loop run on
# the same machine at the same time, on an idle machine and with every core loaded by other
# work; and the throughput with --out-dir on a disk folder against a tmpfs one.
# Usage: bench/scaling.sh [JOBS] [DISK_FOLDER]   (defaults: the cores; build/scaling-disk)
# Figures: pages per second of the tool, the tool's scaling (-j N over -j 1), the loops'
# scaling (N copies over one) and their ratio; quote medians of several runs on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
disk=${2:-build/scaling-disk}
tool=${TOOL:-build/cli/scriptal-report}
loop=build/bench/scriptal_cpu_loop
rounds=${ROUNDS:-300}  # million rounds of one loop copy
copies=${COPIES:-40}   # copies of each real page: pictures of a run = 4 x copies
work=$(mktemp -d)
load_pid=
trap '[ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null; rm -rf "$work" "$disk/scaling-out"' EXIT

# Distinct names for copies of the committed real pages and the sample.
mkdir -p "$work/pages"
for i in $(seq 1 "$copies"); do
    for page in tests/data/pages/peraire_chine2_0020__tophalf.bmp tests/data/pages/tdp_AD78_0045.bmp \
        tests/data/pages/tdp_AN_0001.bmp app/sample/SAMPLE.BMP; do
        ln -s "$PWD/$page" "$work/pages/$i-$(basename "$page")"
    done
done
pages=("$work"/pages/*)
count=${#pages[@]}

seconds() {  # the wall time of a command, s
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
loops() {  # n copies of the loop at once
    local n=$1 pids=() i
    for ((i = 0; i < n; ++i)); do "$loop" "$rounds" & pids+=($!); done
    wait "${pids[@]}"
}
export -f loops
export loop rounds

measure() {  # label
    local t1 tn c1 cn
    t1=$(seconds "$tool" -j 1 "${pages[@]}")
    tn=$(seconds "$tool" -j "$jobs" "${pages[@]}")
    c1=$(seconds bash -c "loops 1")
    cn=$(seconds bash -c "loops $jobs")
    local tool_scaling loop_scaling
    tool_scaling=$(echo "$t1 / $tn" | bc -l)
    loop_scaling=$(echo "$jobs * $c1 / $cn" | bc -l)
    printf '%-8s -j 1 %7.1f pages/s  -j %d %7.1f pages/s  tool x%5.2f  loops x%5.2f  ratio %.2f\n' \
        "$1" "$(echo "$count / $t1" | bc -l)" "$jobs" "$(echo "$count / $tn" | bc -l)" \
        "$tool_scaling" "$loop_scaling" "$(echo "$tool_scaling / $loop_scaling" | bc -l)"
}

echo "$count pictures, $jobs jobs"
measure idle
"$loop" --load "$(nproc)" 600 &
load_pid=$!
measure loaded
kill "$load_pid"
wait "$load_pid" 2>/dev/null || true
load_pid=

# --out-dir on the disk against tmpfs, at -j N.
mkdir -p "$disk/scaling-out" /dev/shm/scaling-out-$$
on_disk=$(seconds "$tool" -j "$jobs" --out-dir "$disk/scaling-out" "${pages[@]}")
on_tmpfs=$(seconds "$tool" -j "$jobs" --out-dir "/dev/shm/scaling-out-$$" "${pages[@]}")
rm -rf "/dev/shm/scaling-out-$$"
printf 'out-dir  disk %7.1f pages/s  tmpfs %7.1f pages/s  ratio %.2f\n' \
    "$(echo "$count / $on_disk" | bc -l)" "$(echo "$count / $on_tmpfs" | bc -l)" \
    "$(echo "$on_tmpfs / $on_disk" | bc -l)"
