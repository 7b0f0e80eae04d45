#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""bench/round_report.py as its users run it, on a few committed pages, without callgrind.

Usage: round_report_test.py SOURCE_DIR TOOL"""
import os
import runpy
import subprocess
import sys
import types
import unittest

SOURCE, TOOL = sys.argv[1:3]
SCRIPT = os.path.join(SOURCE, "bench", "round_report.py")
PHOTOS = os.path.join(SOURCE, "tests", "data", "photos")

# The script's functions, loaded as a module without running its command line.
report = types.SimpleNamespace(**runpy.run_path(SCRIPT, run_name="round_report"))


class RoundReportTest(unittest.TestCase):
    def test_a_jpeg_claims_its_frame_and_another_file_nothing(self):
        self.assertEqual(report.jpeg_pixels(os.path.join(PHOTOS, "photo_tdp_AN_0056.jpg")),
                         823 * 720)
        self.assertEqual(report.jpeg_pixels(os.path.join(SOURCE, "app", "sample", "SAMPLE.BMP")),
                         0)

    def test_every_target_has_its_row_for_both_tools(self):
        out = subprocess.run([sys.executable, SCRIPT, TOOL, "--baseline", TOOL, "--runs", "1",
                              "--one-bit-pages", "4", "--pages", PHOTOS, "--no-callgrind"],
                             capture_output=True, text=True, check=True).stdout
        for label in ("1-bit page, text", "1-bit page, JSON", "JSON against text",
                      "start-up: --version", "start-up: one 1-bit page", "real pages (3), -j 1",
                      "real pages, -j 15 peak", "largest JPEG alone, 1.1 MP"):
            rows = [line for line in out.splitlines() if line.startswith(label)]
            self.assertEqual(len(rows), 1, f"{label}:\n{out}")
            # Both tools' figures, then the unit and their ratio.
            self.assertEqual(len(rows[0][len(label):].split()), 4, rows[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
