#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs two builds of scriptal-report on every committed picture, with each output form and
# each combination of options, and fails on the first difference in bytes or exit status.
# A run that takes more than a minute counts as a difference (status 124).
# Text reports and exit statuses are compared byte for byte. Before the comparison, both
# sides' standard error and JSON are reduced to what the last release also wrote: messages
# name the picture by its file name (not the path as given), a refusal's message loses the
# reason after it and the closing summary line is dropped; JSON objects lose the members added
# since (version, options, heightSource, rejectedBy, mmPerPixel, marks, remarks, lengthsMm,
# variables' name, counts, shares and measured, passes' medianZoneHeightMm and interlineMm, margins'
# leftMm and rightMm), their file becomes its file name, and the margins' left and right lists
# lose the lines without a margin (0 in both), which the last release wrote as padding.
# With --fitting-one-bit, only the 1-bit BMP and PCX pictures that fit 640 x 480, which every
# build analyses as they are (the others are prepared first, and a change to the preparation
# changes their results on purpose).
# Usage: scripts/compare_batch.sh [--fitting-one-bit] OLD_BINARY NEW_BINARY
set -euo pipefail
cd "$(dirname "$0")/.."

fitting_only=0
if [ "${1:-}" = --fitting-one-bit ]; then
    fitting_only=1
    shift
fi
old=$1
new=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t pictures < <(git ls-files '*.bmp' '*.BMP' '*.pcx' '*.PCX')
if [ "$fitting_only" = 1 ]; then
    mapfile -t pictures < <(python3 - "${pictures[@]}" <<'PY'
import struct, sys
for path in sys.argv[1:]:
    head = open(path, "rb").read(128)
    if head[:2] == b"BM" and len(head) >= 30:
        size = struct.unpack_from("<I", head, 14)[0]
        if size == 12:
            w, h, bits = struct.unpack_from("<HHxxH", head, 18)
        else:
            w, h, _, bits = struct.unpack_from("<iiHH", head, 18)
        one_bit = bits == 1
    elif len(head) >= 66 and head[0] == 10:
        x0, y0, x1, y1 = struct.unpack_from("<HHHH", head, 4)
        w, h, one_bit = x1 - x0 + 1, y1 - y0 + 1, head[3] == 1 and head[65] == 1
    else:
        continue
    if one_bit and abs(w) <= 640 and abs(h) <= 480:
        print(path)
PY
)
fi
option_sets=(
    "--lang en"
    "--lang fr"
    "--lang en --no-margins --no-direction"
    "--lang fr --no-margins --direction --clean"
    "--lang en --height 12.5 --clean"
    "--lang fr --height 3"
)

# Standard error as the last release wrote it: messages start with the file name, a refusal's
# message ends the line, no summary.
plain_stderr() {
    sed -E -e '/^scriptal-report: [0-9]+ (pictures:|images :) /d' -e 's|^[^:]*/([^/:]*: )|\1|' \
        -e 's/(not possible\.|document impossible\.) .*$/\1/' "$1"
}

# JSON lines reduced to the members the last release wrote, keys sorted.
plain_json() {
    python3 - "$1" <<'PY'
import json, os, sys
added = ["version", "options", "realHeightSource", "heightSource", "rejectedBy", "mmPerPixel",
         "marks", "remarks", "lengthsMm"]
for line in open(sys.argv[1], encoding="utf-8"):
    o = json.loads(line)
    for key in added:
        o.pop(key, None)
    o["file"] = os.path.basename(o["file"])
    for v in o.get("variables", []):
        v.pop("name", None)
        v.pop("counts", None)
        v.pop("shares", None)
        v.pop("measured", None)
    for p in o.get("passes", []):
        p.pop("medianZoneHeightMm", None)
        p.pop("interlineMm", None)
    m = o.get("margins")
    if m:
        m.pop("leftMm", None)
        m.pop("rightMm", None)
        kept = [(l, r) for l, r in zip(m["left"], m["right"]) if (l, r) != (0, 0)]
        m["left"] = [l for l, _ in kept]
        m["right"] = [r for _, r in kept]
    print(json.dumps(o, sort_keys=True, separators=(",", ":")))
PY
}

failures=0
compare() {  # label, then the two files to compare
    if ! cmp -s "$2" "$3"; then
        echo "DIFFERENT: $1"
        diff <(od -c "$2" | head -20) <(od -c "$3" | head -20) || true
        failures=$((failures + 1))
    fi
}

runs=0
for opts in "${option_sets[@]}"; do
    # shellcheck disable=SC2086  # the option sets are word lists
    for side in old new; do
        bin=${!side}
        mkdir -p "$work/$side/dir" "$work/$side/json"
        set +e
        timeout 60 "$bin" $opts -j 1 "${pictures[@]}" >"$work/$side/stdout" 2>"$work/$side/stderr"
        echo $? >"$work/$side/status"
        timeout 60 "$bin" $opts --json -j 1 "${pictures[@]}" >"$work/$side/json.out" 2>"$work/$side/json.err"
        echo $? >>"$work/$side/status"
        timeout 60 "$bin" $opts --out-dir "$work/$side/dir" "${pictures[@]}" 2>"$work/$side/dir.err"
        echo $? >>"$work/$side/status"
        timeout 60 "$bin" $opts --json --out-dir "$work/$side/json" "${pictures[@]}" 2>"$work/$side/jdir.err"
        echo $? >>"$work/$side/status"
        for p in "${pictures[@]}"; do
            timeout 60 "$bin" $opts -o "$work/$side/one.TXT" "$p" 2>>"$work/$side/one.err"
            echo $? >>"$work/$side/status"
            if [ -f "$work/$side/one.TXT" ]; then
                cat "$work/$side/one.TXT" >>"$work/$side/one.all"
                rm "$work/$side/one.TXT"
            fi
        done
        set -e
        for f in stderr json.err dir.err jdir.err one.err; do
            plain_stderr "$work/$side/$f" >"$work/$side/$f.plain"
            mv "$work/$side/$f.plain" "$work/$side/$f"
        done
        for f in "$work/$side/json.out" "$work/$side"/json/*; do
            [ -f "$f" ] || continue
            plain_json "$f" >"$f.plain"
            mv "$f.plain" "$f"
        done
    done
    for f in stdout stderr json.out json.err dir.err jdir.err one.err status; do
        compare "$opts: $f" "$work/old/$f" "$work/new/$f"
    done
    if [ -f "$work/old/one.all" ] || [ -f "$work/new/one.all" ]; then
        compare "$opts: -o files" "$work/old/one.all" "$work/new/one.all"
    fi
    for f in "$work"/old/dir/* "$work"/old/json/*; do
        rel=${f#"$work"/old/}
        compare "$opts: $rel" "$f" "$work/new/$rel"
    done
    if ! diff -q <(cd "$work/old" && ls dir json) <(cd "$work/new" && ls dir json) >/dev/null; then
        echo "DIFFERENT: $opts: the files written"
        failures=$((failures + 1))
    fi
    rm -rf "$work/old" "$work/new"
    runs=$((runs + 1))
done

echo "${#pictures[@]} pictures, ${runs} option sets: ${failures} differences"
[ "$failures" -eq 0 ]
