#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the bundled sample page SAMPLE.BMP: a short French letter in a Debian handwriting
# font (fonts-ecolier-court), 1-bit, black ink at palette index 0. Run once; the result is
# committed.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/truetype/ecolier-court/Ecolier-court.ttf
text=$'Chère Madame,\n\nJe vous remercie de votre lettre du quinze\nmars, qui m\'a fait grand plaisir. Nous\nsommes bien arrivés à la campagne, où le\ntemps est doux et les jardins déjà fleuris.\nLes enfants jouent dehors toute la journée\net reviennent le soir fatigués mais heureux.\nJ\'espère que vous viendrez nous voir cet été.\n\nAvec mes sentiments les meilleurs,\n                                  Jeanne'
convert -size 620x470 xc:white -font "$font" -pointsize 25 -fill black -stroke black -strokewidth 1.3 \
    -interline-spacing 4 -annotate +30+40 "$text" \
    -rotate -1.2 -gravity center -crop 620x470+0+0 +repage \
    -threshold 75% -type bilevel -define bmp:format=bmp3 BMP3:SAMPLE.BMP
