#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the batch tool's throughput grows with -j N against N copies of a CPU-bound loop run on
# the same machine at the same time, on an idle machine and with every core loaded by other
# work; and the throughput with --out-dir on a disk folder against a tmpfs one.
# Usage: bench/scaling.sh [JOBS] [DISK_FOLDER]   (defaults: the cores; build/scaling-disk)
#
# How it stays fair: both sides are scaled weakly and run long. The tool's -j 1 run analyses
# PICTURES pictures and its -j N run N times as many (paths given with --from), as one loop copy
# spins ROUNDS million rounds and N copies each spin as many; every run lasts well over a
# second (PICTURES=1600 and ROUNDS=1000 take about 2 s each), so that the process start (the
# Qt libraries, some ms) weighs nothing. Scaling = N x (time of 1) / (time of N), for the tool
# and for the loops; each figure is the median of REPEATS rounds in which the four runs follow
# each other, so that a drift of the machine's load reaches both sides alike.
# The disk figure: -j N on N x PICTURES pictures into a new folder on the disk and on /dev/shm
# in turn (the tool's final syncfs included), medians of REPEATS rounds. The disk's folders are
# removed only at the end: a folder emptied just before would make the file system look past
# the inodes it has just freed for each new file, which a run into a new folder never meets.
# Figures: pages per second, the tool's scaling, the loops' scaling and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
disk=${2:-build/scaling-disk}
tool=${TOOL:-build/cli/scriptal-report}
loop=build/bench/scriptal_cpu_loop
rounds=${ROUNDS:-1000}       # million rounds of one loop copy
pictures=${PICTURES:-1600}   # pictures of the -j 1 run
repeats=${REPEATS:-5}
work=$(mktemp -d)
load_pid=
trap '[ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null; rm -rf "$work" "$disk"/scaling-out-$$-* /dev/shm/scaling-out-$$' EXIT

# Distinct names for copies of the committed real pages and the sample.
mkdir -p "$work/pages"
sources=(tests/data/pages/peraire_chine2_0020__tophalf.bmp tests/data/pages/tdp_AD78_0045.bmp
    tests/data/pages/tdp_AN_0001.bmp app/sample/SAMPLE.BMP)
for ((i = 0; i < jobs * pictures; ++i)); do
    page=${sources[i % 4]}
    ln -s "$PWD/$page" "$work/pages/$i-$(basename "$page")"
    echo "$work/pages/$i-$(basename "$page")"
done >"$work/many"
head -n "$pictures" "$work/many" >"$work/one"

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
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {  # label
    local t1=() tn=() c1=() cn=() r
    for ((r = 0; r < repeats; ++r)); do
        t1+=("$(seconds "$tool" -q -j 1 --from "$work/one")")
        tn+=("$(seconds "$tool" -q -j "$jobs" --from "$work/many")")
        c1+=("$(seconds loops 1)")
        cn+=("$(seconds loops "$jobs")")
    done
    local m1 mn l1 ln
    m1=$(printf '%s\n' "${t1[@]}" | median)
    mn=$(printf '%s\n' "${tn[@]}" | median)
    l1=$(printf '%s\n' "${c1[@]}" | median)
    ln=$(printf '%s\n' "${cn[@]}" | median)
    local tool_scaling loop_scaling
    tool_scaling=$(echo "$jobs * $m1 / $mn" | bc -l)
    loop_scaling=$(echo "$jobs * $l1 / $ln" | bc -l)
    printf '%-8s -j 1 %7.1f pages/s  -j %d %7.1f pages/s  tool x%5.2f  loops x%5.2f  ratio %.2f\n' \
        "$1" "$(echo "$pictures / $m1" | bc -l)" "$jobs" "$(echo "$jobs * $pictures / $mn" | bc -l)" \
        "$tool_scaling" "$loop_scaling" "$(echo "$tool_scaling / $loop_scaling" | bc -l)"
}

echo "$pictures pictures at -j 1, $((jobs * pictures)) at -j $jobs; $rounds M rounds a loop; medians of $repeats"
measure idle
"$loop" --load "$(nproc)" 600 &
load_pid=$!
measure loaded
kill "$load_pid"
wait "$load_pid" 2>/dev/null || true
load_pid=

# --out-dir on the disk against tmpfs, at -j N, each run into an emptied folder.
into() {  # new folder: one timed run writing there
    mkdir -p "$1" && sync -f "$1"
    seconds "$tool" -q -j "$jobs" --out-dir "$1" --from "$work/many"
}
on_disk=() on_tmpfs=()
for ((r = 0; r < repeats; ++r)); do
    on_disk+=("$(into "$disk/scaling-out-$$-$r")")
    on_tmpfs+=("$(into "/dev/shm/scaling-out-$$")")
    rm -rf "/dev/shm/scaling-out-$$"
done
d=$(printf '%s\n' "${on_disk[@]}" | median)
t=$(printf '%s\n' "${on_tmpfs[@]}" | median)
printf 'out-dir  disk %7.1f pages/s  tmpfs %7.1f pages/s  ratio %.2f\n' \
    "$(echo "$jobs * $pictures / $d" | bc -l)" "$(echo "$jobs * $pictures / $t" | bc -l)" \
    "$(echo "$t / $d" | bc -l)"
