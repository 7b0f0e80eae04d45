#!/usr/bin/env bash
# Writes the golden reports again with the batch tool, after a deliberate change of the
# analysis or the report: build first, run this, read the diff (git diff --text) line by line,
# then commit. Usage: tests/data/golden/regenerate.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
tool=${1:-$top/build}/cli/scriptal-report
pages=$top/tests/data/pages
sample=$top/app/sample/SAMPLE.BMP
# A private data directory, so that no heights file of the user's is read.
export XDG_DATA_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
"$tool" -o "$here/SAMPLE_en.TXT" "$sample"
"$tool" --lang fr -o "$here/SAMPLE_fr.TXT" "$sample"
"$tool" --no-margins --no-direction --clean -o "$here/SAMPLE_en_plain.TXT" "$sample"
"$tool" --lang fr --no-margins --no-direction --height 12.5 -o "$here/SAMPLE_fr_plain.TXT" "$sample"
"$tool" --lang fr --height 24 -o "$here/tdp_AD78_0045_fr.TXT" "$pages/tdp_AD78_0045.bmp"
"$tool" --height 24 -o "$here/tdp_AN_0001_en.TXT" "$pages/tdp_AN_0001.bmp"
# The designed forms' golden pictures, which their tests draw and, so asked, write.
SCRIPTAL_WRITE_GOLDEN=1 QT_QPA_PLATFORM=offscreen "${1:-$top/build}/tests/designed/tests_designed" \
    --gtest_filter='*LookLikeTheirGoldenPictures:*LooksLikeItsGoldenPicture'
