#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds Scriptal, prints the bundled sample page's report with the batch tool, then
# starts the desktop program on a display when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target scriptal-report scriptal

build/cli/scriptal-report app/sample/SAMPLE.BMP
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/app/scriptal
fi
echo "No display: the desktop program was not started (build/app/scriptal)."
