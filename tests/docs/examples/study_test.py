#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""docs/examples/study.py as a study runs it, on the committed pages of two writers.

Usage: study_test.py SOURCE_DIR TOOL"""
import csv
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE, TOOL = sys.argv[1:3]
SCRIPT = os.path.join(SOURCE, "docs", "examples", "study.py")
DATA = os.path.join(SOURCE, "tests", "data")
# Two wills, each as a 1-bit page and as a scan or photo of the same page.
GROUPS = [("pages/tdp_AN_0001.bmp", "Daviet"), ("photos/scan_tdp_AN_0001.jpg", "Daviet"),
          ("pages/tdp_AD78_0045.bmp", "Cortier"), ("photos/photo_tdp_AD78_0045.jpg", "Cortier")]


class Study(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        groups = os.path.join(cls.work.name, "groups.csv")
        with open(groups, "w", encoding="utf-8", newline="") as f:
            out = csv.writer(f)
            out.writerow(["picture", "writer"])
            for picture, writer in GROUPS:
                out.writerow([os.path.join(DATA, picture), writer])
        cls.out = os.path.join(cls.work.name, "study")
        cls.done = subprocess.run([sys.executable, SCRIPT, "--tool", TOOL, "--groups", groups,
                                  "--out", cls.out], capture_output=True, text=True, timeout=100)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_runs(self):
        self.assertEqual(self.done.returncode, 0, self.done.stderr)
        self.assertIn("4 of 4 pages reported", self.done.stdout)

    def test_marks_are_pivoted_by_key(self):
        with open(os.path.join(self.out, "marks_by_key.csv"), encoding="utf-8") as f:
            rows = list(csv.reader(f))
        self.assertEqual(rows[0][0], "key")
        self.assertEqual(len(rows[0]), 1 + len(GROUPS))
        keys = [row[0] for row in rows[1:]]
        self.assertEqual(len(keys), len(set(keys)))
        self.assertIn("ego.median_zone_height.2", keys)
        for row in rows[1:]:
            for mark in row[1:]:
                self.assertTrue(mark == "" or -1 <= int(mark) <= 100, row)

    def test_measured_values_have_their_units(self):
        with open(os.path.join(self.out, "measured_values.csv"), encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
        units = {row["variable"]: row["unit"] for row in rows}
        self.assertEqual(units["stroke_thickness"], "mm")
        self.assertEqual(units["median_zone_height"], "mm")
        self.assertEqual(units["slant"], "degrees")
        self.assertEqual(units["line_spacing"], "%")
        for row in rows:
            self.assertEqual(len(row["limits"].split()), 6, row)
            self.assertGreaterEqual(float(row["sd"]), 0, row)
        # The writers' rows are there beside the pages'.
        self.assertIn("Daviet", {row["page"] for row in rows})

    def test_chart_compares_the_two_writers(self):
        tree = ElementTree.parse(os.path.join(self.out, "comparison.svg"))
        svg = "{http://www.w3.org/2000/svg}"
        texts = [t.text for t in tree.iter(svg + "text")]
        self.assertIn("Daviet", texts)
        self.assertIn("Cortier", texts)
        dots = [c for c in tree.iter(svg + "circle") if c.find(svg + "title") is not None]
        writers = {c.find(svg + "title").text.split(":")[0] for c in dots}
        self.assertEqual(writers, {"Daviet", "Cortier"})
        for c in dots:
            self.assertTrue(190 <= float(c.get("cx")) <= 610, c.get("cx"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
