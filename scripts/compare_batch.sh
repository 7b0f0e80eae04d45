#!/usr/bin/env bash
# Runs two builds of scriptal-report on every committed picture, with each output form and
# each combination of options, and fails on the first difference in bytes or exit status.
# A run that takes more than a minute counts as a difference (status 124).
# Usage: scripts/compare_batch.sh OLD_BINARY NEW_BINARY
set -euo pipefail
cd "$(dirname "$0")/.."

old=$1
new=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t pictures < <(git ls-files '*.bmp' '*.BMP' '*.pcx' '*.PCX')
option_sets=(
    "--lang en"
    "--lang fr"
    "--lang en --no-margins --no-direction"
    "--lang fr --no-margins --direction --clean"
    "--lang en --height 12.5 --clean"
    "--lang fr --height 3"
)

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
