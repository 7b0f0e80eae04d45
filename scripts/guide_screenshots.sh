#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the user guides' pictures with the program itself on a virtual screen: the main window
# with the sample page loaded, the report window and the drawing the analysis leaves on the
# page, in English (app/help/*-en.png, the drawing in app/help/drawing.png) and in French
# (app/help/*-fr.png).
#
#   scripts/guide_screenshots.sh [build directory, default build]
#
# Needs the Debian packages xvfb, xauth, openbox, xdotool and imagemagick:
#   apt-get install xvfb xauth openbox xdotool imagemagick
# The program runs with a home folder of its own, so its settings and heights are the first
# run's (a real height of 12 cm for the sample).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
if [ -z "${GUIDE_SCREENSHOTS_INSIDE:-}" ]; then
    GUIDE_SCREENSHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi

out=$root/app/help
sample=$root/app/sample/SAMPLE.BMP
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 1

# Keys to the focused window, a pause after each group for the program to answer.
keys() {
    xdotool key --delay 120 "$@"
    sleep 1
}

# A part of the screen, x y width height, as a small PNG of 16 colours.
shot() {
    import -window root -crop "$3x$4+$1+$2" +repage -strip -colors 16 "$5"
}

# $1: en or fr. The menus' keys differ between the languages.
run() {
    lang=$1
    mkdir -p "$work/$lang"
    (cd "$work/$lang" && HOME=$work/$lang XDG_CONFIG_HOME=$work/$lang/config \
        XDG_DATA_HOME=$work/$lang/data exec "$build/app/scriptal") >/dev/null 2>&1 &
    program_pid=$!
    xdotool search --sync --onlyvisible --name '^Scriptal$' >/dev/null
    sleep 1
    if [ "$lang" = fr ]; then
        # ? > Language... (the menu left of File, round the bar), then French and OK.
        keys alt+f Left l
        # The first arrow key only gives the box its focus.
        keys Down Down Return
        load="alt+f c" analyse="alt+e a" screen=e columns="alt+t v"
    else
        load="alt+f l" analyse="alt+g a" screen=s columns="alt+w l"
    fi
    # File > Load..., the sample by its full path.
    keys $load
    xdotool type --delay 20 "$sample"
    keys Return
    shot 0 0 640 520 "$out/main-window-$lang.png"
    # Analysis..., on screen, a real height of 12 cm.
    keys $analyse
    keys $screen
    keys ctrl+a
    xdotool type "12"
    keys Return
    sleep 3
    shot 0 20 600 400 "$out/report-$lang.png"
    # Windows > Columns: the page with the run's drawing beside its report.
    keys $columns
    # The drawing's legend and the menu bar speak the language: a picture for each guide.
    if [ "$lang" = fr ]; then drawing=drawing-fr.png; else drawing=drawing.png; fi
    shot 0 20 512 500 "$out/$drawing"
    kill "$program_pid"
    wait "$program_pid" || true
}

run en
run fr
kill "$openbox_pid"
ls -l "$out"/*.png
