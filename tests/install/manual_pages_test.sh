#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages render without a warning, and the batch tool's page describes the options
# that the tool's --help lists, and no other, with every output form and the files they write.
# With SCRIPTAL_SOURCE, the guides, the README and docs/ name only options the tool takes.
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
# The options stand two spaces in; their descriptions' lines further in.
mapfile -t options < <("$tool" --help | grep -oE '^  (-[a-z?], )*--[a-z-]+' | grep -oE -- '--[a-z-]+')
[ ${#options[@]} -ge 10 ] || fail "could not read the options of $tool --help"
# Searched from a string, not a pipe: a grep -q that stops early would leave the writer of a
# pipe to a SIGPIPE, which pipefail takes for a failure.
known=$(printf '%s\n' "${options[@]}")
for o in "${options[@]}"; do
    grep -qE -- "(^|[ ,])$o( |,|$)" "$tmp/tool" || fail "$1 does not describe $o"
done
# The other way: every option the page's OPTIONS section describes is one the tool takes.
sed -n '/^OPTIONS/,/^[A-Z]/p' "$tmp/tool" | grep -oE '^ {7}(-[a-z?], )*--[a-z-]+' |
    grep -oE -- '--[a-z-]+' > "$tmp/described"
[ -s "$tmp/described" ] || fail "could not read the options of $1"
while read -r o; do
    grep -qx -- "$o" <<< "$known" || fail "$1 describes $o, which the tool lacks"
done < "$tmp/described"
# Every output form the help names, and the file each writes in --out-dir.
forms=$("$tool" --help | grep -oE -- '--format <[a-z|]+>' | grep -oE '[a-z|]+>' | tr -d '>' | tr '|' ' ')
[ -n "$forms" ] || fail "could not read the output forms of $tool --help"
for form in $forms; do
    grep -qE -- "--format +([a-z]+\|)*$form(\||$| )" "$tmp/tool" || fail "$1 does not list --format $form"
done

"$tool" --help-all > "$tmp/help-all"
for name in .TXT .json .pdf .html .svg /usr/share/scriptal/report.schema.json; do
    grep -qF -- "$name" "$tmp/help-all" || fail "$tool --help-all does not name $name"
    grep -qF -- "$name" "$tmp/tool" || fail "$1 does not name $name"
done
# The guides' batch section, and the commands of the README and docs/ that run the tool (up to
# a pipe, a redirection, a quote or a comment), name only options the tool takes.
if [ -n "${SCRIPTAL_SOURCE:-}" ]; then
    for doc in "$SCRIPTAL_SOURCE"/app/help/scriptae.html "$SCRIPTAL_SOURCE"/app/help/scriptaf.html \
               "$SCRIPTAL_SOURCE"/README.md "$SCRIPTAL_SOURCE"/docs/*.md; do
        case $doc in
            *.html) sed -n '/id="batch"/,$p' "$doc" ;;
            *) grep -oE "scriptal-report( [^|>'\"#\`]*)?" "$doc" || true ;;
        esac | { grep -oE -- '(^|[^a-z-])--[a-z][a-z-]+' || true; } |
            { grep -oE -- '--[a-z-]+' || true; } | sort -u > "$tmp/named"
        while read -r o; do
            grep -qx -- "$o" <<< "$known" ||
                fail "$doc names $o, which scriptal-report lacks"
        done < "$tmp/named"
    done
fi
echo "manual pages: ok"
