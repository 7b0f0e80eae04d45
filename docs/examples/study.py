#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A study of pages with scriptal-report's CSV and JSON, with the standard library only.

Runs the batch tool on pages, once per page (CSV with --marks, and JSON) and once per writer
(--group-by, JSON); then
  1. pivots the marks by their key: one row per key, one column per page (marks_by_key.csv);
  2. reads each variable's measured values with their units (measured_values.csv, one row per
     page and variable: mean, median, sd, unit, the class limits);
  3. draws one chart comparing two writers (comparison.svg): for each variable, the mean class
     of its measurements (1 to 7) of each writer, with the median measured value and its unit.

Usage: study.py --tool scriptal-report --groups GROUPS.csv --out DIR [--lang en|fr]
GROUPS.csv has a header with the columns picture and writer, as --group-by reads it; the two
writers compared are the first two it names."""
import argparse
import csv
import io
import json
import os
import subprocess
import sys
from xml.sax.saxutils import escape


def run_tool(tool, args):
    """The tool's standard output; exit status 1 (a page without a report) is a result too."""
    done = subprocess.run([tool, "-q"] + args, capture_output=True, check=False)
    if done.returncode not in (0, 1):
        sys.exit(f"{tool} {' '.join(args)}: exit {done.returncode}: {done.stderr.decode()}")
    return done.stdout.decode("utf-8")


def read_groups(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    writers = []
    for row in rows:
        if row["writer"] not in writers:
            writers.append(row["writer"])
    return [row["picture"] for row in rows], writers


def marks_by_key(table_rows):
    """{key: {page: mark}} from the CSV rows of --marks, keys in the table's order."""
    keys = [name for name in table_rows[0] if "." in name] if table_rows else []
    pivot = {key: {} for key in keys}
    for row in table_rows:
        for key in keys:
            if row[key] != "":
                pivot[key][row["file"]] = int(row[key])
    return pivot


def measured_values(records):
    """One dict per page and variable measured: its values in their unit and its limits."""
    rows = []
    for record in records:
        for variable in record.get("variables", []):
            measured = variable.get("measured")
            if not measured or "mean" not in measured:
                continue
            rows.append({"page": record["file"], "variable": variable["name"],
                         "unit": measured["unit"], "of": measured.get("of", ""),
                         "mean": measured["mean"], "median": measured["median"],
                         "sd": measured["sd"], "measurements": variable["measurements"],
                         "limits": " ".join(str(x) for x in measured["limits"]),
                         "limits_rule": measured["limitsRule"]})
    return rows


def mean_class(variable):
    """The mean class 1..7 of a variable's measurements, from the exact shares; None if none."""
    total = sum(variable["shares"])
    if total == 0:
        return None
    return sum((c + 1) * share for c, share in enumerate(variable["shares"])) / total


def comparison_svg(writers, records, lang):
    """A chart of two writers: a row per variable, the mean class of each on a 1..7 scale."""
    colours = ["#1f5fa8", "#c8501e"]
    by_writer = {record["file"]: record for record in records}
    names = [v["name"] for v in by_writer[writers[0]]["variables"]
             if v.get("measured") or v["measurements"]]
    row, left, scale_width, top = 22, 190, 420, 60
    width, height = left + scale_width + 240, top + row * len(names) + 70
    title = ("Deux scripteurs : classe moyenne de chaque variable (1 à 7)" if lang == "fr" else
             "Two writers: the mean class of each variable (1 to 7)")
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="12" y="22" font-size="15" font-weight="bold">{escape(title)}</text>']
    x_of = lambda c: left + (c - 1) / 6 * scale_width
    for c in range(1, 8):
        out.append(f'<line x1="{x_of(c):.1f}" y1="{top - 8}" x2="{x_of(c):.1f}" '
                   f'y2="{top + row * len(names)}" stroke="#ddd"/>')
        out.append(f'<text x="{x_of(c):.1f}" y="{top - 12}" text-anchor="middle">{c}</text>')
    for i, name in enumerate(names):
        y = top + row * i + row / 2
        out.append(f'<text x="12" y="{y + 4:.1f}">{escape(name)}</text>')
        medians = []
        for w, writer in enumerate(writers):
            variable = next(v for v in by_writer[writer]["variables"] if v["name"] == name)
            c = mean_class(variable)
            if c is None:
                continue
            out.append(f'<circle cx="{x_of(c):.1f}" cy="{y + (w * 6 - 3):.1f}" r="5" '
                       f'fill="{colours[w]}"><title>{escape(writer)}: {c:.2f}</title></circle>')
            measured = variable.get("measured", {})
            if "median" in measured:
                medians.append(f'{measured["median"]:.3g}')
        unit = next((v.get("measured", {}).get("unit", "") for v in
                     by_writer[writers[0]]["variables"] if v["name"] == name), "")
        if medians:
            out.append(f'<text x="{left + scale_width + 16}" y="{y + 4:.1f}" fill="#444">'
                       f'{escape(" / ".join(medians) + " " + unit)}</text>')
    legend_y = top + row * len(names) + 30
    for w, writer in enumerate(writers):
        x = 12 + w * 220
        out.append(f'<circle cx="{x + 6}" cy="{legend_y}" r="5" fill="{colours[w]}"/>')
        out.append(f'<text x="{x + 16}" y="{legend_y + 4}">{escape(writer)}</text>')
    median_label = "médiane mesurée" if lang == "fr" else "median measured"
    out.append(f'<text x="{left + scale_width + 16}" y="{top - 12}" fill="#444">'
               f'{escape(median_label)}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default="scriptal-report")
    parser.add_argument("--groups", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--lang", default="en", choices=["en", "fr"])
    options = parser.parse_args()
    pages, writers = read_groups(options.groups)
    if len(writers) < 2:
        sys.exit("the groups name fewer than two writers")
    os.makedirs(options.out, exist_ok=True)
    lang = ["--lang", options.lang]

    # The pages one by one: the table with the marks, and the JSON lines.
    table = list(csv.DictReader(io.StringIO(
        run_tool(options.tool, lang + ["--format", "csv", "--marks"] + pages), newline="")))
    page_records = [json.loads(line) for line in
                    run_tool(options.tool, lang + ["--json"] + pages).splitlines()]
    # The writers, each of their pages counted together.
    writer_records = [json.loads(line) for line in run_tool(
        options.tool, lang + ["--json", "--group-by", options.groups]).splitlines()]

    pivot = marks_by_key(table)
    reported = [row["file"] for row in table if row["outcome"] == "report"]
    with open(os.path.join(options.out, "marks_by_key.csv"), "w", encoding="utf-8",
              newline="") as f:
        out = csv.writer(f)
        out.writerow(["key"] + reported)
        for key, marks in pivot.items():
            if marks:
                out.writerow([key] + [marks.get(page, "") for page in reported])

    values = measured_values(page_records + writer_records)
    with open(os.path.join(options.out, "measured_values.csv"), "w", encoding="utf-8",
              newline="") as f:
        out = csv.DictWriter(f, fieldnames=list(values[0]) if values else ["page"])
        out.writeheader()
        out.writerows(values)

    compared = [r for r in writer_records if r["outcome"] == "report"][:2]
    if len(compared) < 2:
        sys.exit("fewer than two writers gave a report")
    with open(os.path.join(options.out, "comparison.svg"), "w", encoding="utf-8") as f:
        f.write(comparison_svg([r["file"] for r in compared], compared, options.lang))

    print(f"{len(reported)} of {len(table)} pages reported; "
          f"{sum(1 for marks in pivot.values() if marks)} keys marked")
    for row in values:
        if row["page"] in (compared[0]["file"], compared[1]["file"]) and row["unit"] == "mm":
            print(f'{row["page"]}: {row["variable"]} median {row["median"]} mm '
                  f'(mean {row["mean"]}, sd {row["sd"]}, limits {row["limits"]})')


if __name__ == "__main__":
    main()
