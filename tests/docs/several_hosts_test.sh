#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the local recipe of docs/SEVERAL_HOSTS.md, GNU parallel over several job slots, on a list
# of the committed pictures, and checks that its merged JSON lines and CSV table are byte for
# byte those of one run on the whole list. Skipped (77) without GNU parallel.
# Usage: several_hosts_test.sh TOOL SOURCE_DIR
set -euo pipefail
tool=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v parallel > /dev/null || { echo "GNU parallel is not installed: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/home"
ln -s "$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")" "$tmp/bin/scriptal-report"
# No user's heights file, and parallel's own files in the test's home.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
export PATH=$tmp/bin:$PATH LANG=C.UTF-8

# Every outcome: reported, rejected and unreadable pages, a missing one; each listed thrice.
find "$source/tests/data/pages" "$source/tests/data/pictures" -maxdepth 1 -type f \
    \( -name '*.bmp' -o -name '*.pcx' -o -name '*.png' -o -name '*.jpg' \) | sort > "$tmp/one"
[ "$(wc -l < "$tmp/one")" -ge 5 ] || fail "too few committed pictures found"
echo "$tmp/missing.bmp" >> "$tmp/one"
cat "$tmp/one" "$tmp/one" "$tmp/one" > "$tmp/pages.txt"

cd "$tmp"
status=0
scriptal-report -q --json --from pages.txt > single.jsonl || status=$?
[ "$status" -le 3 ] || fail "the single run ended with $status"
scriptal-report -q --format csv -o single.csv --from pages.txt || true
[ -s single.jsonl ] && [ -s single.csv ] || fail "the single run wrote nothing"

# The recipe as the document writes it: a job that rejected a page exits 1, so parallel's own
# status says nothing; the job log does.
sed -n '/<!-- local recipe -->/,/^```$/p' "$source/docs/SEVERAL_HOSTS.md" | sed '1,2d;$d' > recipe.sh
[ "$(wc -l < recipe.sh)" -ge 4 ] || fail "docs/SEVERAL_HOSTS.md holds no local recipe"
bash recipe.sh > recipe.out 2>&1 || true
[ -f jobs.log ] || { cat recipe.out >&2; fail "the recipe ran no job"; }
[ "$(tail -n +2 jobs.log | wc -l)" -eq 4 ] || fail "the recipe did not run 4 jobs"
tail -n +2 jobs.log | awk -F'\t' '$7 > 3 || $8 != 0 { bad = 1 } END { exit bad }' ||
    fail "a job failed: $(cat jobs.log)"
cmp single.jsonl pages.jsonl || fail "the merged JSON lines differ from one run's"
cmp single.csv pages.csv || fail "the merged CSV table differs from one run's"
[ "$(grep -c '^file,' pages.csv)" -eq 1 ] || fail "the merged table has more than one header"
echo "several hosts recipe: ok ($(wc -l < pages.txt) pages in 4 parts)"
