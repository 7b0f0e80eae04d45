#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted with the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "Sources are not formatted: run  clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
    exit 1
fi
