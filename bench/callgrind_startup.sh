#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the batch tool's start costs, in callgrind's instructions (Ir) of a whole process: its
# --version, and a text, JSON and CSV run of one 1-bit page. The targets: --version at most
# 6 M instructions (15.1 M when the tool linked Qt Gui and its libraries, 4.8 M when it linked
# Qt Core), and none of those runs loading Qt: the executable does them alone. Counts do not
# depend on how busy the machine is.
# Usage: bench/callgrind_startup.sh [BATCH_TOOL] [PICTURE]
#        (default build/cli/scriptal-report and the committed page peraire_chine2_0020__tophalf)
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${1:-build/cli/scriptal-report}
picture=${2:-tests/data/pages/peraire_chine2_0020__tophalf.bmp}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
printf '%-24s %12s  %s\n' run instructions 'Qt loaded'
labels=(--version text json csv)
runs=("--version" "-q -j 1 $picture" "-q -j 1 --format json $picture"
      "-q -j 1 --format csv $picture")
for i in "${!runs[@]}"; do
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$tool" ${runs[$i]} >/dev/null \
        2>"$work/log" || true
    count=$(sed -n 's/^summary: *//p' "$work/out")
    # shellcheck disable=SC2086
    LD_DEBUG=files "$tool" ${runs[$i]} >/dev/null 2>"$work/loaded" || true
    qt=no
    grep -qE 'libQt6|libscriptal-' "$work/loaded" && qt=yes status=1
    printf '%-24s %12s  %s\n' "${labels[$i]}" "$count" "$qt"
    if [ "$i" = 0 ] && [ "$count" -gt 6000000 ]; then status=1; fi
done
[ "$status" = 0 ] || echo "the start costs more than its target, or loads Qt" >&2
exit "$status"
