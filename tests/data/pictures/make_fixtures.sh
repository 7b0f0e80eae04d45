#!/usr/bin/env bash
# Makes the picture fixtures of the decoder tests with independent encoders (netpbm and
# ImageMagick; the PNG, TIFF, GIF and WebP files are read by Qt's image readers). The tests read the committed files; they never run this script.
#
# Every file shows the same 37 x 13 px pattern ('#' ink, '.' paper). The two-colour files are
# black on white; the others use four colours: ink dark blue (row 11 dark red), paper light
# yellow (rows 9 to 12 white), so that the threshold must come from the grey levels.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat > "$tmp/art.txt" <<'ART'
#...................................#
.....................................
..###.....#.........#######..........
.#...#....#............#.............
.#........#............#.......##....
..###.....#............#......#..#...
.....#....#............#......####...
.#...#....#............#......#..#...
..###.....#####........#......#..#...
.....................................
..#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#..
##################################...
#....................................
ART

{ echo P1; echo 37 13; tr '#.' '10' < "$tmp/art.txt"; } > "$tmp/bw.pbm"
awk 'BEGIN { print "P3"; print "37 13"; print "255" }
     { for (i = 1; i <= 37; i++) {
           c = substr($0, i, 1)
           if (c == "#") print (NR == 12 ? "120 10 10" : "20 30 110")
           else          print (NR >= 10 ? "255 255 255" : "250 240 180")
       } }' "$tmp/art.txt" > "$tmp/colour.ppm"
ppmtoppm < "$tmp/bw.pbm" > "$tmp/bw.ppm"
printf 'P3\n2 1\n255\n255 255 255 0 0 0\n' > "$tmp/white_first.ppm"

q() { "$@" 2>/dev/null; }

# BMP
q ppmtobmp -bpp 1 "$tmp/bw.pbm" > bmp1.bmp                                  # black at index 0
q ppmtobmp -bpp 1 -mapfile "$tmp/white_first.ppm" "$tmp/bw.ppm" > bmp1_white0.bmp
q ppmtobmp -bpp 4 "$tmp/colour.ppm" > bmp4.bmp
q ppmtobmp -bpp 8 "$tmp/colour.ppm" > bmp8.bmp
q ppmtobmp -bpp 24 "$tmp/colour.ppm" > bmp24.bmp
q ppmtobmp -os2 -bpp 4 "$tmp/colour.ppm" > bmp4_os2.bmp                    # 12-byte header
convert "$tmp/colour.ppm" BMP2:bmp24_os2.bmp                                 # 12-byte header
convert "$tmp/colour.ppm" -type Palette -compress RLE BMP3:bmp8_rle.bmp
convert "$tmp/colour.ppm" -alpha on BMP:bmp32_v5.bmp                         # bit fields
convert "$tmp/colour.ppm" -define bmp:subtype=RGB565 BMP:bmp16_565.bmp       # bit fields

# PCX
q ppmtopcx "$tmp/bw.pbm" > pcx1.pcx                          # 1 bit x 1 plane, 5 bytes per line
q ppmtopcx -palette "$tmp/white_first.ppm" "$tmp/bw.pbm" > pcx1_white0.pcx
q ppmtopcx "$tmp/colour.ppm" > pcx1x2.pcx                    # 1 bit x 2 planes
q ppmtopcx -planes 4 "$tmp/colour.ppm" > pcx1x4.pcx          # 1 bit x 4 planes
q ppmtopcx -packed "$tmp/colour.ppm" > pcx2_packed.pcx       # 2 bits x 1 plane
q ppmtopcx -8bit "$tmp/colour.ppm" > pcx8.pcx                # 37 bytes per line
q ppmtopcx -24bit "$tmp/colour.ppm" > pcx24.pcx
convert "$tmp/colour.ppm" -type Palette PCX:pcx8_magick.pcx
convert "$tmp/colour.ppm" -type TrueColor PCX:pcx24_magick.pcx

# PNG, TIFF, GIF, WebP; of the two-picture files the second picture is the pattern inverted
convert "$tmp/colour.ppm" -negate "$tmp/colour_inverted.ppm"
convert "$tmp/bw.pbm" -type Bilevel PNG:png1.png                             # 1 bit grey
convert "$tmp/colour.ppm" PNG8:png8.png                                      # 4-entry palette
convert "$tmp/colour.ppm" PNG24:png24.png
convert "$tmp/colour.ppm" -compress LZW TIFF:tiff24.tif
convert "$tmp/colour.ppm" "$tmp/colour_inverted.ppm" -compress LZW TIFF:tiff24_2pages.tif
convert "$tmp/colour.ppm" GIF:gif8.gif
convert -delay 50 "$tmp/colour.ppm" "$tmp/colour_inverted.ppm" -loop 0 GIF:gif8_animated.gif
convert "$tmp/colour.ppm" -define webp:lossless=true WEBP:webp_lossless.webp
