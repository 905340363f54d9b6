#!/usr/bin/env python3
"""Reads the JSON and CSV outputs back with Python's own parsers and checks
that they tell the same table as each other and as the text output.

Usage: read_back_test.py LEXOSCOPE_CLI PAGES_DIR
"""
import csv
import io
import json
import subprocess
import sys

cli, pages = sys.argv[1], sys.argv[2]


def run(*options):
    result = subprocess.run(
        [cli, "--dir", pages, "--checked", "--quiet", *options],
        capture_output=True, timeout=60, check=True, env={"LC_ALL": "C"})
    return result.stdout.decode("utf-8")


def check(condition, what):
    if not condition:
        sys.exit("FAIL: " + what)


document = json.loads(run("--format", "json", "--per-page"))
check(list(document) == ["totals", "groups"], "the document's keys")
totals = document["totals"]
check(list(totals) == ["pages_read", "pages_passed_over", "words", "spellings", "groups"],
      "the totals' keys")
groups = document["groups"]
check(totals["groups"] == len(groups) > 0, "the group total")
check(totals["pages_read"] == 3 and totals["pages_passed_over"] == 0, "the page totals")
for group in groups:
    check(list(group) == ["head", "count", "share", "pages", "members", "per_page"],
          "the keys of " + group["head"])
    check(sum(m["count"] for m in group["members"]) == group["count"],
          "the members of " + group["head"] + " add up to its count")
    check(sum(p["count"] for p in group["per_page"]) == group["count"],
          "the pages of " + group["head"] + " add up to its count")
    check(len(group["per_page"]) == group["pages"], "the page count of " + group["head"])
    check(abs(group["share"] - 100 * group["count"] / totals["words"]) <= 0.005,
          "the share of " + group["head"])
counts = [group["count"] for group in groups]
check(counts == sorted(counts, reverse=True), "most frequent first")

# The text output: the same counts in the same order.
text_counts = [int(line.rsplit("=", 1)[1]) for line in run().splitlines()]
check(text_counts == counts, "the text output has the same counts")

rows = list(csv.reader(io.StringIO(run("--format", "csv"), newline="")))
check(rows[0] == ["group", "count", "share", "pages", "members"], "the CSV header")
check(len(rows) == len(groups) + 1, "one CSV row per group")
for row, group in zip(rows[1:], groups):
    members = "; ".join("%s=%d" % (m["word"], m["count"]) for m in group["members"])
    expected = [group["head"], str(group["count"]), "%.2f" % group["share"],
                str(group["pages"]), members]
    check(row == expected, "the CSV row %r is %r" % (row, expected))

rows = list(csv.reader(io.StringIO(run("--format", "csv", "--per-page"), newline="")))
check(rows[0] == ["group", "page", "count"], "the per-page CSV header")
expected = [[g["head"], p["page"], str(p["count"])] for g in groups for p in g["per_page"]]
check(rows[1:] == expected, "the per-page CSV rows")

# --by-field: the six fields of each group add up to its count, in JSON and
# in CSV, and the groups are those of the plain table.
fields = ["title", "description", "keywords", "headings", "alt", "body"]
document = json.loads(run("--format", "json", "--by-field", "--keywords"))
for group in document["groups"]:
    check(list(group["fields"]) == fields, "the field keys of " + group["head"])
    check(sum(group["fields"].values()) == group["count"],
          "the fields of " + group["head"] + " add up to its count")
rows = list(csv.reader(io.StringIO(run("--format", "csv", "--by-field"), newline="")))
check(rows[0][5:] == fields, "the field columns of the CSV header")
for row in rows[1:]:
    check(sum(int(n) for n in row[5:]) == int(row[1]), "the CSV fields of " + row[0])
check([row[0] for row in rows[1:]] == [g["head"] for g in groups], "the same groups")

# --phrases: shares of the total counted, most frequent first; CSV agrees.
document = json.loads(run("--format", "json", "--phrases", "2"))
check(list(document) == ["totals", "phrases"], "the phrase document's keys")
phrases = document["phrases"]
counted = document["totals"]["phrases"]
check(document["totals"]["shown"] == len(phrases) > 0, "the phrase total")
check([p["count"] for p in phrases] == sorted((p["count"] for p in phrases), reverse=True),
      "phrases most frequent first")
for phrase in phrases:
    check(len(phrase["phrase"].split(" ")) >= 2 and phrase["count"] >= 3,
          "the phrase " + phrase["phrase"])
    check(abs(phrase["share"] - 100 * phrase["count"] / counted) <= 0.005,
          "the share of " + phrase["phrase"])
rows = list(csv.reader(io.StringIO(run("--format", "csv", "--phrases", "2"), newline="")))
check(rows[0] == ["phrase", "count", "share"], "the phrase CSV header")
check(rows[1:] == [[p["phrase"], str(p["count"]), "%.2f" % p["share"]] for p in phrases],
      "the phrase CSV rows")
print("read back", len(groups), "groups and", len(phrases), "phrases")
