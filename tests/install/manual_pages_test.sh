#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages render without a warning, and the batch tool's page names every option
# that the tool's --help lists.
# Usage: manual_pages_test.sh TOOL PAGE...
set -euo pipefail
tool=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for page in "$@"; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" > "$tmp/text" 2> "$tmp/err" ||
        fail "man failed on $page: $(cat "$tmp/err")"
    [ ! -s "$tmp/err" ] || fail "warnings on $page: $(cat "$tmp/err")"
    [ -s "$tmp/text" ] || fail "$page renders empty"
    ! grep -n '@[A-Z_]*@' "$page" >&2 || fail "$page keeps a placeholder of the build"
done

LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$1" > "$tmp/tool" 2> /dev/null
mapfile -t options < <("$tool" --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+')
[ ${#options[@]} -ge 10 ] || fail "could not read the options of $tool --help"
for o in "${options[@]}"; do
    grep -qE -- "(^|[ ,])$o( |,|$)" "$tmp/tool" || fail "$1 does not describe $o"
done
echo "manual pages: ok"
