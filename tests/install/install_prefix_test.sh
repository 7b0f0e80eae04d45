#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into a temporary prefix, checks the layout and runs the installed
# batch tool on the installed sample page.
# Usage: install_prefix_test.sh BUILD_DIR GOLDEN_DIR GUI(0|1) MODULE_DIR
set -euo pipefail
build=$1 golden=$2 gui=$3 module_dir=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || {
    cat "$tmp/install.log" >&2
    fail "cmake --install"
}

files=(bin/scriptal-report share/scriptal/scriptaf.html share/scriptal/scriptae.html
       share/scriptal/drawing.png share/scriptal/drawing-fr.png share/scriptal/SAMPLE.BMP
       share/scriptal/report.schema.json share/man/man1/scriptal-report.1.gz
       share/doc/scriptal/copyright share/doc/scriptal/changelog.gz
       "$module_dir/libscriptal-gui.so" "$module_dir/libscriptal-batch.so")
if [ "$gui" = 1 ]; then
    files+=(bin/scriptal share/applications/scriptal.desktop share/man/man1/scriptal.1.gz
            share/metainfo/org.scriptal.Scriptal.metainfo.xml
            share/icons/hicolor/scalable/apps/scriptal.svg
            share/icons/hicolor/48x48/apps/scriptal.png)
fi
for f in "${files[@]}"; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
programs=(bin/scriptal-report)
[ "$gui" = 1 ] && programs+=(bin/scriptal)
for f in "${programs[@]}"; do [ -x "$prefix/$f" ] || fail "not executable: $f"; done
# Nothing but the programs in bin/: the guides and the sample are found in share/scriptal.
extra=$(find "$prefix/bin" -type f ! -name scriptal ! -name scriptal-report)
[ -z "$extra" ] || fail "more than the programs in bin/: $extra"
if [ "$gui" = 1 ]; then
    # The 48 px icon: width and height in the PNG header, big-endian 32-bit.
    size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/scriptal.png" | tr -s ' ')
    [ "$size" = " 0 0 0 48 0 0 0 48" ] || fail "the 48 px icon is not 48 x 48:$size"
fi

# The installed tool, with the user's files in the temporary directory.
run() {
    env HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" LANG=C.UTF-8 \
        "$prefix/bin/scriptal-report" "$@"
}
sample=$prefix/share/scriptal/SAMPLE.BMP
status=0
run "$sample" > "$tmp/out" 2> "$tmp/err" || status=$?
[ "$status" = 0 ] || { cat "$tmp/err" >&2; fail "exit status $status on the sample page"; }
[ ! -s "$tmp/err" ] || { cat "$tmp/err" >&2; fail "messages on stderr"; }
title=$(head -n 1 "$tmp/out")
[ "$title" = "GRAPHOLOGICAL ANALYSIS OF SAMPLE  (marks / 100)" ] || fail "report title: $title"
run --lang fr -o "$tmp/SAMPLE.TXT" "$sample"
cmp "$tmp/SAMPLE.TXT" "$golden/SAMPLE_fr.TXT" || fail "the French report differs from the golden one"
# The JSON schema installed is the one the JSON follows, and valid JSON itself.
cmp "$prefix/share/scriptal/report.schema.json" "$(dirname "$0")/../../batch/report.schema.json" ||
    fail "the installed JSON schema differs from batch/report.schema.json"
python3 -m json.tool "$prefix/share/scriptal/report.schema.json" > /dev/null ||
    fail "the installed JSON schema is no JSON"
# The installed tool finds its installed module: a PNG is read, a designed report made.
run -q --json "$prefix/share/scriptal/drawing.png" > "$tmp/png.json" 2> "$tmp/err" || true
! grep -q '"outcome":"unreadable"' "$tmp/png.json" || { cat "$tmp/err" >&2; fail "PNG unreadable"; }
run --format svg "$sample" > "$tmp/chart.svg" 2> "$tmp/err" || { cat "$tmp/err" >&2; fail "no SVG"; }
head -c 5 "$tmp/chart.svg" | grep -qF '<?xml' || fail "the SVG chart is no XML"
echo "installed layout and batch tool: ok"
