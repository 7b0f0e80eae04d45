#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with cpack (as a test package, which may name a placeholder
# maintainer), unpacks it and checks its control fields, its files, its changelog, its desktop
# entry and metainfo, its batch tool, and what lintian says of it.
# Usage: debian_package_test.sh BUILD_DIR VERSION GUI(0|1) FORTIFIED(0|1) MODULE_DIR
set -euo pipefail
build=$1 version=$2 gui=$3 fortified=$4 module_dir=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" -D CPACK_SCRIPTAL_TEST_PACKAGE=ON) > "$tmp/cpack.log" \
    2>&1 || {
    cat "$tmp/cpack.log" >&2
    find "$tmp/out" -name '*.log' -exec tail -n 30 {} + >&2
    fail "cpack -G DEB"
}
deb=$tmp/out/scriptal_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no package $(basename "$deb"): $(ls "$tmp/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = scriptal ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
maintainer=$(field Maintainer)
[ -n "$maintainer" ] || fail "no Maintainer"
# The placeholder of the build's default, refused unless the package is a test package.
placeholder=0
[[ "$maintainer" == *@localhost\> || "$maintainer" == *@example.*\> ]] && placeholder=1
if [ $placeholder = 1 ]; then
    status=0
    (cd "$build" && cpack -G DEB -B "$tmp/refused" -D CPACK_SCRIPTAL_TEST_PACKAGE=OFF) \
        > "$tmp/refused.log" 2>&1 || status=$?
    [ $status != 0 ] || fail "cpack made a package for \"$maintainer\" that is not a test package"
    grep -q 'SCRIPTAL_PACKAGE_MAINTAINER' "$tmp/refused.log" ||
        fail "cpack refused the placeholder without saying how to set the maintainer"
fi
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
doc=usr/share/doc/scriptal
files=(usr/bin/scriptal-report usr/share/scriptal/scriptaf.html usr/share/scriptal/scriptae.html
       usr/share/scriptal/drawing.png usr/share/scriptal/drawing-fr.png usr/share/scriptal/SAMPLE.BMP usr/share/man/man1/scriptal-report.1.gz
       $doc/copyright $doc/changelog.gz $doc/README.Debian usr/share/lintian/overrides/scriptal
       "usr/$module_dir/libscriptal-gui.so" "usr/$module_dir/libscriptal-batch.so")
if [ "$gui" = 1 ]; then
    files+=(usr/bin/scriptal usr/share/applications/scriptal.desktop
            usr/share/man/man1/scriptal.1.gz
            usr/share/metainfo/org.scriptal.Scriptal.metainfo.xml
            usr/share/icons/hicolor/scalable/apps/scriptal.svg
            usr/share/icons/hicolor/48x48/apps/scriptal.png)
fi
for f in "${files[@]}"; do [ -f "$root/$f" ] || fail "not in the package: $f"; done
outside=$(cd "$root" && find . ! -type d ! -path './usr/*')
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The changelog in Debian's format, its newest entry the package's version.
gzip -dc "$root/$doc/changelog.gz" > "$tmp/changelog"
newest=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2> "$tmp/parse") ||
    fail "dpkg-parsechangelog: $(cat "$tmp/parse")"
[ "$newest" = "$version" ] || fail "the changelog's newest entry is $newest"
[ ! -s "$tmp/parse" ] || fail "dpkg-parsechangelog: $(cat "$tmp/parse")"

if [ "$gui" = 1 ]; then
    entry=$root/usr/share/applications/scriptal.desktop
    desktop-file-validate "$entry" > "$tmp/validate" 2>&1 || {
        cat "$tmp/validate" >&2
        fail "desktop-file-validate"
    }
    ! grep -E 'error|warning' "$tmp/validate" >&2 || fail "desktop-file-validate complains"
    # The picture types the program reads.
    types='image/bmp;image/x-bmp;image/x-pcx;image/vnd.zbrush.pcx;image/png;image/jpeg;image/tiff;image/gif;image/webp;'
    for line in Type=Application Name=Scriptal 'Exec=scriptal %F' Icon=scriptal Terminal=false \
                'Categories=Graphics;' "MimeType=$types"; do
        grep -qxF "$line" "$entry" || fail "desktop entry has no $line"
    done
    grep -qE '^Keywords=.+' "$entry" || fail "desktop entry has no keywords"
    grep -qE '^Name\[fr\]=.+' "$entry" || fail "desktop entry has no French name"
    grep -qE '^Comment\[fr\]=.+' "$entry" || fail "desktop entry has no French comment"

    metainfo=$root/usr/share/metainfo/org.scriptal.Scriptal.metainfo.xml
    appstreamcli validate --no-net "$metainfo" > "$tmp/appstream" 2>&1 || {
        cat "$tmp/appstream" >&2
        fail "appstreamcli validate"
    }
    grep -qF "<release version=\"$version\"" "$metainfo" ||
        fail "the metainfo has no release $version"
    for tag in '<launchable type="desktop-id">scriptal.desktop</launchable>' \
               '<project_license>GPL-3.0-or-later</project_license>' '<content_rating ' \
               '<summary xml:lang="fr">' '<p xml:lang="fr">' '<screenshot ' \
               '<category>Graphics</category>'; do
        grep -qF "$tag" "$metainfo" || fail "the metainfo has no $tag"
    done
fi

# The packaged (stripped) tool reports on the packaged sample.
status=0
env HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" LANG=C.UTF-8 \
    "$root/usr/bin/scriptal-report" "$root/usr/share/scriptal/SAMPLE.BMP" > "$tmp/report" ||
    status=$?
[ "$status" = 0 ] || fail "the packaged tool's exit status: $status"
grep -q '^GRAPHOLOGICAL ANALYSIS OF SAMPLE' "$tmp/report" || fail "no report from the packaged tool"
# ... and finds its packaged module for a designed report.
env HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" LANG=C.UTF-8 \
    "$root/usr/bin/scriptal-report" --format svg "$root/usr/share/scriptal/SAMPLE.BMP" \
    > "$tmp/chart.svg" || fail "no SVG chart from the packaged tool"
head -c 5 "$tmp/chart.svg" | grep -qF '<?xml' || fail "the packaged tool's SVG chart is no XML"
# lintian, pedantic, with the informational tags: nothing but the placeholder maintainer (in the
# control file and the changelog) of a test package, and the unchecked calls of a build without
# optimisation or with the sanitizers; it warns on stderr when run as root.
command -v lintian > /dev/null || fail "no lintian"
lintian -I -E --pedantic "$deb" > "$tmp/lintian" 2> "$tmp/lintian.err" || true
! grep -v 'running with root privileges' "$tmp/lintian.err" >&2 || fail "lintian failed"
allowed=('^$')
[ $placeholder = 1 ] && allowed+=('^E: scriptal: bogus-mail-host(-in-debian-changelog)? ')
[ "$fortified" = 1 ] || allowed+=('^I: scriptal: hardening-no-fortify-functions ')
! grep -vE "$(IFS='|'; echo "${allowed[*]}")" "$tmp/lintian" >&2 || fail "lintian's tags above"
echo "package $(basename "$deb"): ok"
