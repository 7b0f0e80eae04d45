#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the batch tool's JSON lines against the committed JSON Schema and its CSV table
against the header its manual page documents, with the standard library only.

Usage: check_outputs.py SCHEMA JSON_LINES CSV MANUAL_PAGE ROWS
Every outcome must appear among the JSON lines; the CSV must hold ROWS rows."""
import csv
import json
import re
import sys


def check(value, schema, root, where, errors):
    """Appends to `errors` what breaks the subset of JSON Schema the project's schema uses."""
    if "$ref" in schema:
        target = root
        for part in schema["$ref"].lstrip("#/").split("/"):
            target = target[part]
        check(value, target, root, where, errors)
    types = schema.get("type")
    if types is not None:
        types = [types] if isinstance(types, str) else types
        kinds = {
            "object": lambda v: isinstance(v, dict),
            "array": lambda v: isinstance(v, list),
            "string": lambda v: isinstance(v, str),
            "boolean": lambda v: isinstance(v, bool),
            "null": lambda v: v is None,
            "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
            "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
        }
        if not any(kinds[t](value) for t in types):
            errors.append(f"{where}: {value!r} is not of type {types}")
            return
    if "enum" in schema and value not in schema["enum"]:
        errors.append(f"{where}: {value!r} not in {schema['enum']}")
    if "pattern" in schema and isinstance(value, str) and not re.search(schema["pattern"], value):
        errors.append(f"{where}: {value!r} does not match {schema['pattern']}")
    if "const" in schema and value != schema["const"]:
        errors.append(f"{where}: {value!r} is not {schema['const']!r}")
    number = isinstance(value, (int, float)) and not isinstance(value, bool)
    if number and "minimum" in schema and value < schema["minimum"]:
        errors.append(f"{where}: {value} below {schema['minimum']}")
    if number and "maximum" in schema and value > schema["maximum"]:
        errors.append(f"{where}: {value} above {schema['maximum']}")
    if number and "exclusiveMinimum" in schema and value <= schema["exclusiveMinimum"]:
        errors.append(f"{where}: {value} not above {schema['exclusiveMinimum']}")
    if isinstance(value, dict):
        for key in schema.get("required", []):
            if key not in value:
                errors.append(f"{where}: {key} missing")
        if "maxProperties" in schema and len(value) > schema["maxProperties"]:
            errors.append(f"{where}: more than {schema['maxProperties']} members")
        properties = schema.get("properties", {})
        for key, member in value.items():
            if key in properties:
                check(member, properties[key], root, f"{where}.{key}", errors)
            elif schema.get("additionalProperties") is False:
                errors.append(f"{where}: {key} is not described")
    if isinstance(value, list):
        if "minItems" in schema and len(value) < schema["minItems"]:
            errors.append(f"{where}: fewer than {schema['minItems']} items")
        if "maxItems" in schema and len(value) > schema["maxItems"]:
            errors.append(f"{where}: more than {schema['maxItems']} items")
        if "items" in schema:
            for i, item in enumerate(value):
                check(item, schema["items"], root, f"{where}[{i}]", errors)
    for part in schema.get("allOf", []):
        check(value, part, root, where, errors)
    if "if" in schema:
        probe = []
        check(value, schema["if"], root, where, probe)
        if not probe and "then" in schema:
            check(value, schema["then"], root, where, errors)


def documented_header(manual):
    """The CSV header the manual page writes out, in the example (.EX to .EE) after the words
    "header row"."""
    text = open(manual, encoding="utf-8").read()
    block = re.search(r"header row[^\n]*\n(?:\.[A-Z]+\n)*\.EX\n(.*?)\.EE", text, re.S)
    if not block:
        sys.exit("the manual page writes out no CSV header")
    return "".join(block.group(1).split())


def main():
    schema_path, json_path, csv_path, manual, rows = sys.argv[1:6]
    schema = json.load(open(schema_path, encoding="utf-8"))
    errors, outcomes = [], set()
    for n, line in enumerate(open(json_path, encoding="utf-8"), 1):
        record = json.loads(line)
        outcomes.add(record.get("outcome"))
        check(record, schema, schema, f"line {n}", errors)
        # Each share is the class's count over the variable's measurements, rounded down; a
        # measurement of variable 10 may fall in no class.
        for v in record.get("variables", []):
            total, counts = v["measurements"], v["counts"]
            shares = [100 * c // total if total else 0 for c in counts]
            if shares != v["percentages"] or sum(counts) > total:
                errors.append(f"line {n}: variable {v['variable']}: counts {counts} of "
                              f"{total} do not give {v['percentages']}")
            exact = [c / total if total else 0 for c in counts]
            if v["shares"] != exact:
                errors.append(f"line {n}: variable {v['variable']}: shares {v['shares']} are "
                              f"not the counts {counts} over {total}")
            measured = v.get("measured")
            if measured and total and not measured["mean"] >= 0:
                errors.append(f"line {n}: variable {v['variable']}: no mean of {total} values")
        keys = [item["key"] for item in record.get("marks", []) + record.get("remarks", [])]
        if len(keys) != len(set(keys)):
            errors.append(f"line {n}: an item's key is given twice")
    missing = {"report", "rejected", "impossible", "unreadable"} - outcomes
    if missing:
        errors.append(f"no JSON line of outcome {sorted(missing)}")

    with open(csv_path, encoding="utf-8", newline="") as f:
        table = list(csv.reader(f, strict=True))
    header = documented_header(manual).split(",")
    if table[0] != header:
        errors.append(f"CSV header {table[0]} is not the documented {header}")
    if len(table) - 1 != int(rows):
        errors.append(f"{len(table) - 1} CSV rows, not {rows}")
    for n, row in enumerate(table[1:], 2):
        if len(row) != len(header):
            errors.append(f"CSV row {n}: {len(row)} fields, not {len(header)}")
    with open(csv_path, encoding="utf-8", newline="") as f:
        for n, row in enumerate(csv.DictReader(f), 2):
            if row["outcome"] == "report" and not 0 <= float(row["line_count"]) <= 1000:
                errors.append(f"CSV row {n}: line_count {row['line_count']}")
            if not row["version"] or row["lang"] not in ("en", "fr"):
                errors.append(f"CSV row {n}: no version or language")
            if row["outcome"] in ("rejected", "impossible") and not (
                    row["rejection_test"] and row["rejection_reason"]):
                errors.append(f"CSV row {n}: a {row['outcome']} picture without its test")
            if row["outcome"] == "report" and (
                    row["right_margin_regular"] == "true") != (row["right_margin_code"] == "0"):
                errors.append(f"CSV row {n}: the right margin's two columns disagree")
    for e in errors[:20]:
        print(e)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
