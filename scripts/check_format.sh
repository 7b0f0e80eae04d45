#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of the project is not formatted with the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "Sources are not formatted: run  clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
    exit 1
fi

# Every source file carries the project's licence in its first lines.
mapfile -t sources < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.sh' '*.py' \
                           '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' | grep -v '^tests/data/')
missing=()
for f in "${sources[@]}"; do
    head -n 2 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || missing+=("$f")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "No SPDX licence line at the top of: ${missing[*]}" >&2
    exit 1
fi
