#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""scriptal_rescan as its users run it.

Usage: stability_test.py SOURCE_DIR TOOL RESCAN_TOOL"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

SOURCE, TOOL, RESCAN = sys.argv[1:4]
DATA = os.path.join(SOURCE, "tests", "data")
VARIANT_SUFFIXES = [".half.png", ".turned.png", ".jpeg60.jpg"]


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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
