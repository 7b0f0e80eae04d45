#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programs with the pixel loops (picture/, analysis/, variables/) optimised for the
# run profile of the committed pictures: an instrumented batch tool analyses them, in both
# languages and with the cleaning, then the build uses what it recorded. The release package
# is made from such a build (cpack -G DEB in BUILD).
# Usage: scripts/profiled_build.sh [BUILD, default build-profiled] [CMAKE OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-profiled}
shift || true
jobs=$(nproc)
mkdir -p "$build-profile"
profile=$(cd "$build-profile" && pwd)

cmake -S . -B "$profile/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIPTAL_BUILD_GUI=OFF \
      -DSCRIPTAL_BUILD_BENCH=OFF -DSCRIPTAL_PROFILE_USE= \
      -DSCRIPTAL_PROFILE_GENERATE="$profile/data" "$@"
cmake --build "$profile/build" -j "$jobs" --target scriptal-report
rm -rf "$profile/data"
pictures=(tests/data/pages/*.{bmp,pcx} tests/data/pictures/*.{bmp,pcx,png,gif,tif,webp}
          tests/data/photos/*.jpg app/sample/SAMPLE.BMP)
for options in "--lang en" "--lang fr --clean"; do
    # Refused and unreadable pictures are part of the training: their exit status is not a failure.
    # shellcheck disable=SC2086
    "$profile/build/cli/scriptal-report" -q -j 1 $options "${pictures[@]}" >/dev/null || true
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIPTAL_PROFILE_GENERATE= \
      -DSCRIPTAL_PROFILE_USE="$profile/data" "$@"
cmake --build "$build" -j "$jobs"
