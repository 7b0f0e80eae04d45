#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""bench/stability.py and scriptal_rescan as their users run them, on the committed pages.

Usage: stability_test.py SOURCE_DIR TOOL RESCAN_TOOL"""
import runpy
import json
import os
import struct
import subprocess
import sys
import tempfile
import types
import unittest
import zlib

SOURCE, TOOL, RESCAN = sys.argv[1:4]
DATA = os.path.join(SOURCE, "tests", "data")
SCRIPT = os.path.join(SOURCE, "bench", "stability.py")
VARIANT_SUFFIXES = [".half.png", ".turned.png", ".jpeg60.jpg"]

# The script's functions, loaded as a module without running its command line.
stability = types.SimpleNamespace(**runpy.run_path(SCRIPT, run_name="stability"))


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_grey_png(path, width, height, level, pixels_per_metre=None):
    """A grey page of one level; pHYs states `pixels_per_metre` when given."""
    rows = b"".join(b"\x00" + bytes([level]) * width for _ in range(height))
    chunks = png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    if pixels_per_metre:
        chunks += png_chunk(b"pHYs", struct.pack(">IIB", pixels_per_metre, pixels_per_metre, 1))
    chunks += png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b"")
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunks)


def read_grey_png(path):
    """Width, height, pHYs (px/m, or None) and rows of an 8-bit grey PNG."""
    with open(path, "rb") as file:
        data = file.read()
    at, idat, phys = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
            assert (depth, colour) == (8, 0), f"{path}: not 8-bit grey"
        elif kind == b"pHYs":
            phys = struct.unpack_from(">II", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, rows, previous = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        kind, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            left = line[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + guess) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, phys, rows


def described(*paths):
    run = subprocess.run([TOOL, "--json", "--quiet", "--"] + list(paths), capture_output=True)
    return [json.loads(line) for line in run.stdout.splitlines()]


class RescanTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)

    def rescan(self, source):
        out = os.path.join(self.work.name, "out")
        run = subprocess.run([RESCAN, source, out], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        stem = os.path.join(out, os.path.splitext(os.path.basename(source))[0])
        return [stem + suffix for suffix in VARIANT_SUFFIXES]

    def test_variants_keep_the_size_in_cm_and_the_ink(self):
        source = os.path.join(self.work.name, "page.png")
        write_grey_png(source, 400, 300, 0, pixels_per_metre=11811)  # 300 dpi, black
        half, turned, jpeg = self.rescan(source)

        width, height, phys, _ = read_grey_png(half)
        self.assertEqual((width, height), (200, 150))
        self.assertTrue(all(abs(2 * p - 11811) <= 1 for p in phys), phys)

        width, height, phys, rows = read_grey_png(turned)
        self.assertGreater(width, 400)
        self.assertGreater(height, 300)
        self.assertEqual(phys, (11811, 11811))
        self.assertEqual(rows[0][0], 255, "an uncovered corner is white")
        self.assertEqual(rows[height // 2][width // 2], 0, "the page stays black")

        with open(jpeg, "rb") as file:
            self.assertEqual(file.read(3), b"\xff\xd8\xff")
        reports = described(source, half, turned, jpeg)
        self.assertEqual([r["heightSource"] for r in reports], ["resolution"] * 4)
        self.assertEqual(reports[0]["realHeightCm"], reports[1]["realHeightCm"])
        self.assertEqual(reports[0]["realHeightCm"], reports[3]["realHeightCm"])

    def test_a_page_without_a_resolution_gets_none(self):
        source = os.path.join(self.work.name, "page.png")
        write_grey_png(source, 60, 40, 200)
        variants = self.rescan(source)
        reports = described(source, *variants)
        self.assertEqual([r["heightSource"] for r in reports], ["default"] * 4)
        # Not half of a screen's resolution either: the turned page keeps what none reads as.
        self.assertEqual(read_grey_png(variants[0])[2], read_grey_png(variants[1])[2])

    def test_an_unreadable_picture_is_refused_and_nothing_written(self):
        source = os.path.join(self.work.name, "notes.png")
        with open(source, "w") as file:
            file.write("not a picture\n")
        out = os.path.join(self.work.name, "out")
        run = subprocess.run([RESCAN, source, out], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn(f"cannot read {source}", run.stderr)
        self.assertFalse(os.path.exists(out))


class FiguresTest(unittest.TestCase):
    def test_writer_is_the_name_without_a_page_number(self):
        cases = [("d/TestamentsDePoilus_will_AN_0008-2.jpg", "TestamentsDePoilus_will_AN_0008"),
                 ("page-12.tiff", "page"), ("a-b.png", "a-b"), ("2-3-4.bmp", "2-3"),
                 ("x-.pcx", "x-"), ("plain.jpg", "plain")]
        for path, expected in cases:
            self.assertEqual(stability.writer(path), expected, path)

    def test_a_tie_with_another_writer_is_missed(self):
        def page(first, lines=10):
            return {"lineCount": lines,
                    "variables": [{"variable": v, "percentages": [first if v == 1 else 0] * 7}
                                  for v in range(1, 21)]}
        # A-0 is as far from A-1 as from B-0; A-1 is nearest A-0; B-0 has no other page;
        # A-2 has too few lines to be tried, but may be nearest.
        reported = [("A-0.jpg", page(10)), ("A-1.jpg", page(20)), ("B-0.jpg", page(0)),
                    ("A-2.jpg", page(50, lines=4))]
        tried, hits, chance = stability.same_writer_figure(reported)
        self.assertEqual((tried, hits), (2, 1))
        self.assertAlmostEqual(chance, 2 / 3)

    def test_bits_per_pixel_from_the_headers(self):
        pictures = os.path.join(DATA, "pictures")
        cases = [("bmp1.bmp", 1), ("bmp4_os2.bmp", 4), ("bmp24.bmp", 24), ("pcx1.pcx", 1),
                 ("pcx1x4.pcx", 4), ("pcx24.pcx", 24), ("png1.png", 1), ("png8.png", 8),
                 ("tiff24.tif", 24), ("../photos/scan_tdp_AN_0001.jpg", None)]
        for name, bits in cases:
            self.assertEqual(stability.bits_per_pixel(os.path.join(pictures, name)), bits, name)

    def test_the_four_figures_of_a_small_set(self):
        with tempfile.TemporaryDirectory() as work:
            pages = os.path.join(work, "pages")
            os.mkdir(pages)
            # Two writers of two pages, and one whose 1-bit page is rejected.
            for name, committed in [("AN_0001-0.bmp", "pages/tdp_AN_0001.bmp"),
                                    ("AN_0001-1.jpg", "photos/scan_tdp_AN_0001.jpg"),
                                    ("AD78_0045-0.bmp", "pages/tdp_AD78_0045.bmp"),
                                    ("AD78_0045-1.jpg", "photos/photo_tdp_AD78_0045.jpg"),
                                    ("AN_0056-0.pcx", "pages/tdp_AN_0056.pcx"),
                                    ("README.md", "pages/README.md")]:
                os.symlink(os.path.join(DATA, committed), os.path.join(pages, name))
            temporary = os.path.join(work, "tmp")
            os.mkdir(temporary)
            figures_file = os.path.join(work, "figures.json")
            command = [sys.executable, SCRIPT, TOOL, pages, "--one-bit",
                       os.path.join(DATA, "pages"), "--baseline", TOOL, "--rescan-tool", RESCAN,
                       "--jobs", "2"]
            run = subprocess.run(command + ["--json", figures_file], capture_output=True,
                                 text=True, env=dict(os.environ, TMPDIR=temporary))
            self.assertEqual(run.returncode, 0, run.stderr)
            lines = run.stdout.splitlines()
            self.assertEqual([line.split(":")[0] for line in lines],
                             ["reported", "same writer nearest", "rescan outcome kept",
                              "1-bit unchanged"], run.stdout)
            self.assertEqual(os.listdir(temporary), [], "the variants' folder is removed")

            with open(figures_file, encoding="utf-8") as file:
                figures = json.load(file)
            self.assertEqual((figures["pages"], figures["reported"]), (5, 4))
            self.assertEqual(figures["sameWriter"]["pages"], 4)
            rescan = figures["rescan"]
            self.assertEqual((rescan["variants"], rescan["pagesNotMade"]), (12, 0))
            self.assertIsNotNone(rescan["meanL1PerVariable"])
            one_bit = figures["oneBit"]
            self.assertGreater(one_bit["pictures"], 0)
            self.assertEqual(one_bit["identical"], one_bit["pictures"], "the same tool twice")

            run = subprocess.run(command + ["--markdown"], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            table = run.stdout.splitlines()
            self.assertEqual(len(table), 3, run.stdout)
            self.assertTrue(all(row.startswith("|") and row.endswith("|") for row in table))
            self.assertEqual(table[0].count("|"), table[2].count("|"))

    def test_a_missing_rescan_tool_is_named(self):
        run = subprocess.run([sys.executable, SCRIPT, TOOL, os.path.join(DATA, "pages"),
                              "--rescan-tool", os.path.join(DATA, "missing")],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("no scriptal_rescan at", run.stderr)

    def test_a_name_with_a_line_break_is_refused(self):
        with tempfile.TemporaryDirectory() as pages:
            os.symlink(os.path.join(DATA, "pages", "tdp_AN_0001.bmp"),
                       os.path.join(pages, "two\nlines.bmp"))
            run = subprocess.run([sys.executable, SCRIPT, TOOL, pages, "--rescan-tool", RESCAN],
                                 capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("holds a line break", run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
