#!/usr/bin/env bash
# Builds the Debian package with cpack, unpacks it and checks its control fields, its files,
# its desktop entry and its batch tool.
# Usage: debian_package_test.sh BUILD_DIR VERSION GUI(0|1)
set -euo pipefail
build=$1 version=$2 gui=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out") > "$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    find "$tmp/out" -name '*.log' -exec tail -n 30 {} + >&2
    fail "cpack -G DEB"
}
deb=$tmp/out/scriptal_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no package $(basename "$deb"): $(ls "$tmp/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = scriptal ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
case "$(field Section)" in graphics | science) ;; *) fail "Section: $(field Section)" ;; esac
# Found by dpkg-shlibdeps, with the lowest versions the build needs.
depends=$(field Depends)
needed=(libc6 libstdc++6 libqt6core6)
[ "$gui" = 1 ] && needed+=(libqt6gui6 libqt6widgets6)
IFS=, read -ra entries <<< "${depends//, /,}"
for p in "${needed[@]}"; do
    found=0
    for e in "${entries[@]}"; do [[ "$e" == "$p (>= "*")" ]] && found=1; done
    [ $found = 1 ] || fail "Depends has no versioned $p: $depends"
done

root=$tmp/root
dpkg-deb -x "$deb" "$root"
files=(usr/bin/scriptal-report usr/share/scriptal/scriptaf.html usr/share/scriptal/scriptae.html
       usr/share/scriptal/SAMPLE.BMP usr/share/man/man1/scriptal-report.1)
if [ "$gui" = 1 ]; then
    files+=(usr/bin/scriptal usr/share/applications/scriptal.desktop usr/share/man/man1/scriptal.1
            usr/share/icons/hicolor/scalable/apps/scriptal.svg
            usr/share/icons/hicolor/48x48/apps/scriptal.png)
fi
for f in "${files[@]}"; do [ -f "$root/$f" ] || fail "not in the package: $f"; done
outside=$(cd "$root" && find . ! -type d ! -path './usr/*')
[ -z "$outside" ] || fail "files outside /usr: $outside"

if [ "$gui" = 1 ]; then
    entry=$root/usr/share/applications/scriptal.desktop
    desktop-file-validate "$entry" > "$tmp/validate" 2>&1 || {
        cat "$tmp/validate" >&2
        fail "desktop-file-validate"
    }
    ! grep -E 'error|warning' "$tmp/validate" >&2 || fail "desktop-file-validate complains"
    for line in Type=Application Name=Scriptal Exec=scriptal Icon=scriptal Terminal=false \
                'Categories=Office;Graphics;'; do
        grep -qxF "$line" "$entry" || fail "desktop entry has no $line"
    done
    grep -qE '^Name\[fr\]=.+' "$entry" || fail "desktop entry has no French name"
    grep -qE '^Comment\[fr\]=.+' "$entry" || fail "desktop entry has no French comment"
fi

# The packaged (stripped) tool reports on the packaged sample.
status=0
env HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" LANG=C.UTF-8 \
    "$root/usr/bin/scriptal-report" "$root/usr/share/scriptal/SAMPLE.BMP" > "$tmp/report" ||
    status=$?
[ "$status" = 0 ] || fail "the packaged tool's exit status: $status"
grep -q '^GRAPHOLOGICAL ANALYSIS OF SAMPLE' "$tmp/report" || fail "no report from the packaged tool"
echo "package $(basename "$deb"): ok"
