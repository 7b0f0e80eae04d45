#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Scriptal need, when they are missing.
set -euo pipefail

packages=(cmake make g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
          clang-format fonts-dejavu-core
          clang libclang-rt-14-dev  # the fuzz targets: clang and its libFuzzer
          qt6-image-formats-plugins  # TIFF and WebP pictures
          libpng-dev libtiff-dev  # their messages kept off standard error
          qt6-svg-dev  # the chart as SVG
          poppler-utils  # the tests read the PDF reports back (pdfinfo, pdftotext)
          qt6-translations-l10n  # Qt's own dialogs in French
          python3  # the tests check the batch tool's JSON and CSV
          parallel  # the tests run docs/SEVERAL_HOSTS.md's recipe with GNU parallel
          dosfstools fusefat  # the tests write on a FAT image, which has no unnamed files
          ntfs-3g  # and on an NTFS image that ignores letter case (with fuse3, as fusefat takes)
          dpkg-dev desktop-file-utils man-db  # packaging: dpkg-shlibdeps, the entry, the pages
          lintian appstream)  # checking the package and its metainfo
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
