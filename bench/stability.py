#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether the batch tool's report describes the writer rather than the scan.

Usage: bench/stability.py TOOL FOLDER [--one-bit FOLDER2 --baseline TOOL0] [--jobs N]
                          [--rescan-tool PATH] [--markdown] [--json FILE]
e.g.   python3 bench/stability.py build/cli/scriptal-report ../shared/pages/writers

FOLDER holds pages (.jpg, .jpeg, .png, .bmp, .pcx, .tif, .tiff) named by writer: the name
without its extension and a final -DIGITS (WILL-0.jpg and WILL-1.jpg are one writer's).
Four figures:
- reported: the share of FOLDER's pages the analysis reports (outcome "report");
- same writer: each reported page of at least 5 lines whose writer has another reported page,
  and whether its nearest other reported page is the same writer's; nearest by the L1 distance
  of the 20 variables x 7 classes' percentages; a tie with another writer's page counts as
  missed. Chance: the share a page drawn at random among the others would give.
- rescan: each reported page made again by scriptal_rescan (half: 50 %, area-averaged, the cm
  kept; turned: 1 degree; jpeg60: JPEG at quality 60) and analysed: the share of variants
  whose outcome is the original's, and the L1 distance of a variable's 7 percentages to the
  original's (percentage points, 0 to 200) averaged over the 20 variables, then over the
  reported variants: all of them and each kind;
- 1-bit: with --one-bit FOLDER2 --baseline TOOL0, the 1-bit pictures of FOLDER2 whose JSON
  line is the same bytes from TOOL0 and TOOL: a change of the preparation of colour and grey
  pictures must leave them alone.
The tool runs once per set of pictures, on every core (or -j N); the variants are made in a
temporary folder, removed at the end. Exit status: 0 measured; 1 a tool failed; 2 usage."""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

PICTURE_SUFFIXES = {".jpg", ".jpeg", ".png", ".bmp", ".pcx", ".tif", ".tiff"}
VARIANTS = [("half", ".half.png"), ("turned", ".turned.png"), ("jpeg60", ".jpeg60.jpg")]
FEWEST_LINES = 5


class Failure(Exception):
    """A tool that did not run as it should; the message says which and why."""


def pictures(folder):
    """The pictures directly in `folder`, sorted by name, as absolute paths."""
    try:
        names = sorted(os.listdir(folder))
    except OSError as error:
        raise Failure(f"cannot list {folder}: {error.strerror}") from error
    return [os.path.abspath(os.path.join(folder, name)) for name in names
            if os.path.splitext(name)[1].lower() in PICTURE_SUFFIXES
            and os.path.isfile(os.path.join(folder, name))]


def writer(path):
    """The writer a page's file name gives: without its extension and a final -DIGITS."""
    stem = os.path.splitext(os.path.basename(path))[0]
    return re.sub(r"-[0-9]+$", "", stem)


def analyse(tool, paths, jobs):
    """Runs `tool --json` once over `paths`: for each path in order, its JSON line (bytes,
    without the newline) and the object it holds."""
    if not paths:
        return []
    # The paths on standard input, one a line: no limit of the command line's length.
    if any("\n" in p or "\r" in p for p in paths):
        raise Failure("a picture's name holds a line break: rename it")
    command = [tool, "--json", "--quiet", "--from", "-"] + (["-j", str(jobs)] if jobs else [])
    try:
        run = subprocess.run(command, input="".join(p + "\n" for p in paths).encode(),
                             capture_output=True, check=False)
    except OSError as error:
        raise Failure(f"cannot run {tool}: {error.strerror}") from error
    # 1: a page rejected or impossible; 3: a file unreadable. Each still has its line.
    if run.returncode not in (0, 1, 3):
        raise Failure(f"{tool} ended with status {run.returncode}: "
                      f"{run.stderr.decode(errors='replace').strip()}")
    lines = run.stdout.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    if len(lines) != len(paths):
        raise Failure(f"{tool} wrote {len(lines)} JSON lines for {len(paths)} pictures")
    results = []
    for path, line in zip(paths, lines):
        try:
            described = json.loads(line)
        except ValueError as error:
            raise Failure(f"{tool} wrote a line that is not JSON: {error}") from error
        if described.get("file") != path:
            raise Failure(f"{tool} described {described.get('file')!r} in the place of {path!r}")
        results.append((line, described))
    return results


def percentages(described):
    """The 20 variables' 7 class percentages, in the variables' order."""
    variables = sorted(described["variables"], key=lambda v: v["variable"])
    return [v["percentages"] for v in variables]


def distance(a, b):
    """L1 distance of two pages' 20 x 7 percentages, percentage points."""
    return sum(abs(x - y) for va, vb in zip(a, b) for x, y in zip(va, vb))


def per_variable(a, b):
    """L1 distance of each variable's 7 percentages, averaged over the variables."""
    return sum(sum(abs(x - y) for x, y in zip(va, vb)) for va, vb in zip(a, b)) / len(a)


def share(part, whole):
    return part / whole if whole else None


def same_writer_figure(reported):
    """`reported`: (path, described) of the reported pages. The pages tried, those whose nearest
    other page is their writer's, and the share a random other page would give."""
    tried = hits = 0
    chance = 0.0
    for path, described in reported:
        others = [(p, d) for p, d in reported if p != path]
        mates = [p for p, _ in others if writer(p) == writer(path)]
        if described["lineCount"] < FEWEST_LINES or not mates:
            continue
        own = percentages(described)
        distances = [(distance(own, percentages(d)), p) for p, d in others]
        nearest = min(d for d, _ in distances)
        tried += 1
        hits += all(writer(p) == writer(path) for d, p in distances if d == nearest)
        chance += len(mates) / len(others)
    return tried, hits, (chance / tried if tried else None)


def rescan_figure(tool, rescan_tool, reported, jobs):
    """Makes the variants of each reported page, analyses them: the variants made, the outcomes
    kept, the mean L1 per variable by kind, and the pages that could not be made again."""
    workers = jobs or os.cpu_count() or 1
    with tempfile.TemporaryDirectory(prefix="scriptal-stability-") as work:
        # One folder a page, so that a.jpg and a.png keep their variants apart.
        def make(numbered):
            number, path = numbered
            folder = os.path.join(work, str(number))
            run = subprocess.run([rescan_tool, path, folder], capture_output=True, check=False)
            return path, folder, run
        try:
            with concurrent.futures.ThreadPoolExecutor(workers) as pool:
                made = list(pool.map(make, enumerate(p for p, _ in reported)))
        except OSError as error:
            raise Failure(f"cannot run {rescan_tool}: {error.strerror}") from error
        originals = dict(reported)
        variants, unmade = [], []
        for path, folder, run in made:
            if run.returncode != 0:
                said = run.stderr.decode(errors="replace").strip()
                unmade.append((path, said or f"{rescan_tool} ended with status {run.returncode}"))
                continue
            stem = os.path.join(folder, os.path.splitext(os.path.basename(path))[0])
            variants += [(path, kind, stem + suffix) for kind, suffix in VARIANTS]
        analysed = analyse(tool, [v for _, _, v in variants], jobs)
    kept = 0
    l1 = {kind: [] for kind, _ in VARIANTS}
    for (path, kind, _), (_, described) in zip(variants, analysed):
        original = originals[path]
        kept += described["outcome"] == original["outcome"]
        if described["outcome"] == "report":
            l1[kind].append(per_variable(percentages(original), percentages(described)))
    return len(variants), kept, l1, unmade


def bits_per_pixel(path):
    """The bits of a pixel the picture's header states (all channels), or None: BMP, PCX, PNG
    and TIFF; a JPEG is never 1-bit."""
    try:
        with open(path, "rb") as file:
            head = file.read(128)
            if head[:2] == b"BM" and len(head) >= 30:
                info = struct.unpack_from("<I", head, 14)[0]
                return struct.unpack_from("<H", head, 24 if info == 12 else 28)[0]
            if head[:1] == b"\x0a" and len(head) >= 66:
                return head[3] * head[65]  # bits per plane x planes
            if head[:8] == b"\x89PNG\r\n\x1a\n" and len(head) >= 26:
                channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(head[25], 0)
                return head[24] * channels
            if head[:4] in (b"II*\x00", b"MM\x00*"):
                return tiff_bits_per_pixel(file, "<" if head[:2] == b"II" else ">")
    except (OSError, struct.error):
        return None
    return None


def tiff_bits_per_pixel(file, order):
    """BitsPerSample x SamplesPerPixel of a TIFF's first picture (1 x 1 when not stated)."""
    file.seek(4)
    file.seek(struct.unpack(order + "I", file.read(4))[0])
    count = struct.unpack(order + "H", file.read(2))[0]
    bits, samples = 1, 1
    for _ in range(count):
        tag, kind, values, value = struct.unpack(order + "HHI4s", file.read(12))
        if tag not in (258, 277):
            continue
        if kind == 3 and values <= 2:
            first = struct.unpack_from(order + "H", value)[0]
        elif kind == 3:  # the bits of more samples than fit, elsewhere in the file: their mean
            at = file.tell()
            file.seek(struct.unpack(order + "I", value)[0])
            first = sum(struct.unpack(order + "H" * values, file.read(2 * values))) // values
            file.seek(at)
        else:
            first = struct.unpack_from(order + "I", value)[0]
        if tag == 258:
            bits = first
        else:
            samples = first
    return bits * samples


def one_bit_figure(tool, baseline, folder, jobs):
    """The 1-bit pictures of `folder`, and those whose JSON line is the same in both tools."""
    one_bit = [p for p in pictures(folder) if bits_per_pixel(p) == 1]
    before = analyse(baseline, one_bit, jobs)
    after = analyse(tool, one_bit, jobs)
    return len(one_bit), sum(a[0] == b[0] for a, b in zip(before, after))


def mean(values):
    return sum(values) / len(values) if values else None


def percent(value):
    return "n/a" if value is None else f"{100 * value:.1f} %"


def number(value):
    return "n/a" if value is None else f"{value:.2f}"


def measure(arguments):
    tool = shutil.which(arguments.tool) or arguments.tool
    rescan_tool = arguments.rescan_tool or os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(tool))), "bench", "scriptal_rescan")
    if not os.access(rescan_tool, os.X_OK):
        raise Failure(f"no scriptal_rescan at {rescan_tool}: build the benchmarks "
                      "(SCRIPTAL_BUILD_BENCH) or give --rescan-tool")
    paths = pictures(arguments.folder)
    if not paths:
        raise Failure(f"no pictures in {arguments.folder}")
    pages = analyse(tool, paths, arguments.jobs)
    reported = [(p, d) for p, (_, d) in zip(paths, pages) if d["outcome"] == "report"]
    tried, hits, chance = same_writer_figure(reported)
    made, kept, l1, unmade = rescan_figure(tool, rescan_tool, reported, arguments.jobs)
    for path, message in unmade:
        print(f"stability.py: {os.path.basename(path)} not made again: {message}",
              file=sys.stderr)
    all_l1 = [d for kind in l1.values() for d in kind]
    figures = {
        "tool": tool,
        "version": pages[0][1].get("version"),
        "folder": arguments.folder,
        "pages": len(paths),
        "reported": len(reported),
        "sameWriter": {"pages": tried, "nearestSameWriter": hits, "chance": chance},
        "rescan": {"variants": made, "outcomeKept": kept, "pagesNotMade": len(unmade),
                   "meanL1PerVariable": mean(all_l1),
                   "byKind": {kind: {"reported": len(v), "meanL1PerVariable": mean(v)}
                              for kind, v in l1.items()}},
        "oneBit": None,
    }
    if arguments.one_bit:
        count, same = one_bit_figure(tool, arguments.baseline, arguments.one_bit, arguments.jobs)
        figures["oneBit"] = {"folder": arguments.one_bit, "baseline": arguments.baseline,
                             "pictures": count, "identical": same}
    return figures


def text_lines(f):
    s, r, o = f["sameWriter"], f["rescan"], f["oneBit"]
    kinds = ", ".join(f"{kind} {number(v['meanL1PerVariable'])}" for kind, v in r["byKind"].items())
    return [
        f"reported: {f['reported']} of {f['pages']} pages "
        f"({percent(share(f['reported'], f['pages']))})",
        f"same writer nearest: {s['nearestSameWriter']} of {s['pages']} pages "
        f"({percent(share(s['nearestSameWriter'], s['pages']))}; chance {percent(s['chance'])})",
        f"rescan outcome kept: {r['outcomeKept']} of {r['variants']} variants "
        f"({percent(share(r['outcomeKept'], r['variants']))}); mean L1 per variable "
        f"{number(r['meanL1PerVariable'])} ({kinds})"
        + (f"; {r['pagesNotMade']} pages not made again" if r["pagesNotMade"] else ""),
        "1-bit unchanged: not measured (no --one-bit)" if o is None else
        f"1-bit unchanged: {o['identical']} of {o['pictures']} pictures",
    ]


def markdown_lines(f):
    s, r, o = f["sameWriter"], f["rescan"], f["oneBit"]
    kinds = [k for k, _ in VARIANTS]
    header = (["version", "reported", "same writer nearest", "chance", "outcome kept", "L1 mean"]
              + [f"L1 {k}" for k in kinds] + ["1-bit unchanged"])
    row = ([f["version"] or "?", f"{f['reported']}/{f['pages']}",
            f"{s['nearestSameWriter']}/{s['pages']}", percent(s["chance"]),
            f"{r['outcomeKept']}/{r['variants']}", number(r["meanL1PerVariable"])]
           + [number(r["byKind"][k]["meanL1PerVariable"]) for k in kinds]
           + ["n/a" if o is None else f"{o['identical']}/{o['pictures']}"])
    return ["| " + " | ".join(header) + " |", "|" + "---|" * len(header),
            "| " + " | ".join(row) + " |"]


def write_json(path, figures):
    """Writes the figures whole under `path`, or leaves what was there."""
    folder = os.path.dirname(os.path.abspath(path))
    with tempfile.NamedTemporaryFile("w", dir=folder, prefix=".stability-", suffix=".json",
                                     delete=False, encoding="utf-8") as file:
        try:
            json.dump(figures, file, indent=2)
            file.write("\n")
            file.flush()
            os.fsync(file.fileno())
        except BaseException:
            os.unlink(file.name)
            raise
    os.replace(file.name, path)


def main():
    parser = argparse.ArgumentParser(
        description="Whether the batch tool's report describes the writer rather than the scan.")
    parser.add_argument("tool", help="scriptal-report to measure")
    parser.add_argument("folder", help="pages named WRITER-N.EXT")
    parser.add_argument("--one-bit", metavar="FOLDER2", help="1-bit pictures to compare")
    parser.add_argument("--baseline", metavar="TOOL0", help="the scriptal-report to compare with")
    parser.add_argument("--rescan-tool", metavar="PATH",
                        help="default: bench/scriptal_rescan of the tool's build")
    parser.add_argument("--jobs", "-j", type=int, metavar="N", help="passed to the tool as -j")
    parser.add_argument("--markdown", action="store_true", help="the figures as a table row")
    parser.add_argument("--json", metavar="FILE", help="write the figures to FILE")
    arguments = parser.parse_args()
    if bool(arguments.one_bit) != bool(arguments.baseline):
        parser.error("--one-bit and --baseline go together")
    if arguments.jobs is not None and arguments.jobs < 1:
        parser.error("--jobs needs a number from 1")
    try:
        figures = measure(arguments)
        if arguments.json:
            write_json(arguments.json, figures)
    except Failure as failure:
        print(f"stability.py: {failure}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"stability.py: {error.filename}: {error.strerror}", file=sys.stderr)
        return 1
    print("\n".join(markdown_lines(figures) if arguments.markdown else text_lines(figures)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
