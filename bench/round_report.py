#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The batch tool's speed targets in one run, a build beside a baseline build.

Usage: bench/round_report.py NEW_TOOL [--baseline OLD_TOOL] [--runs N] [--pages FOLDER...]
                             [--one-bit-pages N] [--no-callgrind]
e.g.   python3 bench/round_report.py build/cli/scriptal-report --baseline ../base/build/cli/scriptal-report

Rows, each for both tools (medians of RUNS whole-process runs, the two tools taking turns so
that a drift of the machine's load reaches both alike; instructions are callgrind's Ir, which
do not depend on the load):
- 1-bit page: ms and instructions a page of a -j 1 run over 1,000 (N) committed 1-bit pages
  that fit the page matrix (start-up left out: the run of one page is taken off);
- JSON against text: the same run with --format json, its cost a page against the text run's;
- start-up: --version, and a run of one 1-bit page, ms and instructions of the whole process;
- real pages: the JPEG pages of the FOLDERs (default ../shared/pages/originals and
  ../shared/pages/writers beside the checkout) at -j 1 in one process, ms a page; the same at
  -j 15, its peak resident memory (MB); the largest of them alone, on one core, ms.
Exit status: 0 measured; 1 a tool failed; 2 usage."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ONE_BIT_SOURCES = ["tests/data/pages/peraire_chine2_0020__tophalf.bmp",
                   "tests/data/pages/tdp_AD78_0045.bmp", "tests/data/pages/tdp_AN_0001.bmp",
                   "app/sample/SAMPLE.BMP"]
CALLGRIND_PAGES = 200  # at most, a shorter run under callgrind, some 50 times slower


def run(argv, cpu=None):
    """Runs a command, its output thrown away; gives (wall s, peak resident KiB)."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        preexec = (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None
        child = subprocess.Popen(argv, stdout=null, stderr=null, preexec_fn=preexec)
        _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1, 2):  # 1 and 2: pictures reported otherwise, not a failure of the run
        raise RuntimeError(f"{argv[0]} exited with {code}")
    return wall, usage.ru_maxrss


def side_by_side(tools, argv, runs, cpu=None):
    """Per tool (by its place in `tools`), the median wall seconds and the largest peak KiB of
    `runs` turns."""
    walls = [[] for _ in tools]
    peaks = [0 for _ in tools]
    for t in tools:  # one warm-up each: the files in the page cache
        run([t] + argv, cpu)
    for _ in range(runs):
        for i, t in enumerate(tools):
            wall, peak = run([t] + argv, cpu)
            walls[i].append(wall)
            peaks[i] = max(peaks[i], peak)
    return [statistics.median(w) for w in walls], peaks


def instructions(tool, argv):
    """callgrind's instruction count of the whole process."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        with open(os.devnull, "wb") as null:
            subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", tool]
                           + argv, stdout=null, stderr=null, check=False)
        with open(out) as f:
            for line in f:
                if line.startswith("summary:"):
                    return int(line.split()[1])
    raise RuntimeError(f"callgrind gave no count for {tool}")


def jpeg_pixels(path):
    """The pixels a JPEG's frame header claims; 0 when none is found."""
    with open(path, "rb") as f:
        data = f.read()
    at = 2
    while at + 9 < len(data) and data[at] == 0xFF:
        marker, length = data[at + 1], int.from_bytes(data[at + 2:at + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            return (int.from_bytes(data[at + 5:at + 7], "big")
                    * int.from_bytes(data[at + 7:at + 9], "big"))
        at += 2 + length
    return 0


def row(label, values, unit, digits=2):
    cells = "".join(f"{v:>14.{digits}f}" if v is not None else f"{'-':>14}" for v in values)
    ratio = (f"{values[0] / values[1]:>8.2f}" if len(values) == 2 and values[1] else "")
    print(f"{label:<40}{cells}  {unit:<10}{ratio}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--pages", nargs="*",
                        default=[os.path.join(ROOT, "..", "shared", "pages", "originals"),
                                 os.path.join(ROOT, "..", "shared", "pages", "writers")])
    parser.add_argument("--one-bit-pages", type=int, default=1000)
    parser.add_argument("--no-callgrind", action="store_true")
    args = parser.parse_args()
    one_bit_pages = max(args.one_bit_pages, 2)
    callgrind_pages = min(CALLGRIND_PAGES, one_bit_pages)
    tools = [os.path.abspath(args.tool)] + ([os.path.abspath(args.baseline)] if args.baseline
                                             else [])
    callgrind = not args.no_callgrind and shutil.which("valgrind")
    work = tempfile.mkdtemp()
    try:
        # Distinct names for copies of the 1-bit pages.
        lists = {}
        for count in sorted({1, callgrind_pages, one_bit_pages}):
            path = os.path.join(work, f"one-bit-{count}")
            with open(path, "w") as f:
                for i in range(count):
                    source = os.path.join(ROOT, ONE_BIT_SOURCES[i % len(ONE_BIT_SOURCES)])
                    link = os.path.join(work, f"{i}-{os.path.basename(source)}")
                    if not os.path.exists(link):
                        os.symlink(source, link)
                    f.write(link + "\n")
            lists[count] = path
        real = []
        for folder in args.pages:
            if os.path.isdir(folder):
                real += sorted(os.path.join(folder, n) for n in os.listdir(folder)
                               if n.lower().endswith((".jpg", ".jpeg")))
        real_list = os.path.join(work, "real")
        with open(real_list, "w") as f:
            f.write("".join(p + "\n" for p in real))

        names = ["new"] + (["baseline"] if args.baseline else [])
        print(f"{'':<40}" + "".join(f"{n:>14}" for n in names) + f"  {'unit':<10}"
              + ("   ratio" if args.baseline else ""))
        text = []
        for label, extra in (("1-bit page, text", []), ("1-bit page, JSON", ["--format", "json"])):
            many, _ = side_by_side(tools, ["-q", "-j", "1"] + extra + ["--from",
                                                                     lists[one_bit_pages]],
                                   args.runs)
            one, _ = side_by_side(tools, ["-q", "-j", "1"] + extra + ["--from", lists[1]],
                                  args.runs)
            ms = [1000 * (m - o) / (one_bit_pages - 1) for m, o in zip(many, one)]
            row(label, ms, "ms/page", 3)
            if callgrind:
                counts = [(instructions(t, ["-q", "-j", "1"] + extra + ["--from",
                                                                       lists[callgrind_pages]])
                           - instructions(t, ["-q", "-j", "1"] + extra + ["--from", lists[1]]))
                          / (callgrind_pages - 1) / 1e6 for t in tools]
                row(label, counts, "M instr", 3)
            if extra:
                row("JSON against text", [m / t for m, t in zip(ms, text)], "x", 2)
            else:
                text = ms
        for label, argv in (("start-up: --version", ["--version"]),
                            ("start-up: one 1-bit page", ["-q", "-j", "1", "--from", lists[1]])):
            wall, _ = side_by_side(tools, argv, max(args.runs, 11))
            row(label, [1000 * w for w in wall], "ms", 2)
            if callgrind:
                row(label, [instructions(t, argv) / 1e6 for t in tools], "M instr", 2)
        if real:
            wall, _ = side_by_side(tools, ["-q", "-j", "1", "--from", real_list], args.runs)
            row(f"real pages ({len(real)}), -j 1", [1000 * w / len(real) for w in wall],
                "ms/page", 1)
            _, peak = side_by_side(tools, ["-q", "-j", "15", "--from", real_list], args.runs)
            row("real pages, -j 15 peak", [p / 1024 for p in peak], "MB", 0)
            largest = max(real, key=jpeg_pixels)
            cpu = max(os.sched_getaffinity(0))
            wall, _ = side_by_side(tools, ["-q", "-j", "1", largest], args.runs, cpu=cpu)
            row(f"largest JPEG alone, {jpeg_pixels(largest) / 1e6:.1f} MP",
                [1000 * w for w in wall], "ms", 1)
    except (RuntimeError, OSError) as error:
        print(f"round_report: {error}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
