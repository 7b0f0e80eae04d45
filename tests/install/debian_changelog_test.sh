#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian changelog made from a CHANGELOG.md: releases newest first with their items and
# trailers, "Unreleased" left out, and the inputs it refuses.
# Usage: debian_changelog_test.sh SCRIPT (cmake/debian_changelog.cmake)
set -euo pipefail
script=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
convert() {  # VERSION: CHANGELOG.md from stdin to $tmp/changelog
    cat > "$tmp/CHANGELOG.md"
    cmake -DINPUT="$tmp/CHANGELOG.md" -DOUTPUT="$tmp/changelog" -DPACKAGE=scriptal \
          -DVERSION="$1" "-DMAINTAINER=Jane Doe <jane@debian.org>" -P "$script" \
          > "$tmp/log" 2>&1
}

convert 1.1.0 <<'MD' || fail "a good changelog refused: $(cat "$tmp/log")"
# Changelog

Text before the first section is not copied.

## Unreleased

- Not yet released.

## 1.1.0 (2027-03-01)

- Two items, the first one continued
  on a second line.
- The second.

## 1.0.0 (2026-12-22)

- First release.
MD
cat > "$tmp/expected" <<'DEB'
scriptal (1.1.0) unstable; urgency=medium

  * Two items, the first one continued
    on a second line.
  * The second.

 -- Jane Doe <jane@debian.org>  Mon, 01 Mar 2027 12:00:00 +0000

scriptal (1.0.0) unstable; urgency=medium

  * First release.

 -- Jane Doe <jane@debian.org>  Tue, 22 Dec 2026 12:00:00 +0000
DEB
diff -u "$tmp/expected" "$tmp/changelog" >&2 || fail "the Debian changelog differs"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = 1.1.0 ] ||
    fail "dpkg-parsechangelog does not read the newest version"

# Refused, each with what it says.
refused() {  # VERSION MESSAGE: the changelog on stdin is refused, saying MESSAGE
    ! convert "$1" || fail "accepted although $2 is expected"
    grep -qF "$2" "$tmp/log" || fail "refused without \"$2\": $(cat "$tmp/log")"
}
printf '## 1.0.0 (2026-12-22)\n\n- First.\n' | refused 1.1.0 'the newest release is "1.0.0"'
printf '## Version 1.0.0\n\n- First.\n' | refused 1.0.0 'neither a release nor Unreleased'
printf '## 1.0.0 (2026-13-45)\n\n- First.\n' | refused 1.0.0 'not a date'
printf '## 1.0.0 (2026-12-22)\n\n* First.\n' | refused 1.0.0 'neither an item nor its continuation'
echo "Debian changelog: ok"
