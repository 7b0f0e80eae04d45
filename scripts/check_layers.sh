#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a library includes a header of a library that comes after it in the data flow:
#   picture -> platform -> analysis -> variables -> report -> designed -> batch | shell -> desktop -> app, cli
# A library may include its own headers and those of any library before it. Each library is
# one top-level folder.
set -euo pipefail
cd "$(dirname "$0")/.."

order=(picture platform analysis variables report designed batch shell desktop app cli)
rank() {
    local i
    for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && echo "$i" && return; done
    echo -1
}

status=0
for lib in "${order[@]}"; do
    own=$(rank "$lib")
    while IFS= read -r hit; do
        file=${hit%%:*}
        header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${hit#*:}")
        dir=${header%%/*}
        other=$(rank "$dir")
        [ "$other" -lt 0 ] && continue
        # batch and shell are siblings: neither may include the other.
        if [ "$other" -gt "$own" ] || { [ "$other" -ne "$own" ] &&
            [[ $lib$dir == batchshell || $lib$dir == shellbatch ]]; }; then
            echo "$file includes $header, from a library after $lib" >&2
            status=1
        fi
    done < <(grep -rnE '^#include "[a-z_/]+\.h"' --include='*.cpp' --include='*.h' "$lib" |
             cut -d: -f1,3-)
done
[ "$status" -eq 0 ] && echo "Libraries include only those before them."
exit "$status"
