#!/usr/bin/env python3
"""Opens the HTML report in headless Chromium and checks what a reader sees:
one chart bar per top group, in order; the table sorted by a click on a
column header and reversed by a second one; hostile page names shown as
text. Saves a screenshot of the report.

The report's own script does the sorting: a copy of the report gets a
script at its end that clicks the headers (element.click(), so the real
handlers run) and writes what the table shows into the page, which
Chromium's --dump-dom then prints. The report's content security policy
allows its own style sheet and script by their hashes; the copy's policy
gets the probe's hash besides, so the sorting and styling seen prove that
the report's hashes let its assets work.

Usage: html_report_browser_test.py LEXOSCOPE_CLI CHROMIUM SCREENSHOT_PNG
"""
import base64
import hashlib
import json
import os
import subprocess
import sys
import tempfile

# The shared test helpers, in testing/ at the top of the tree.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
import headless_chromium  # noqa: E402
from headless_chromium import check, probe_result  # noqa: E402

cli, chromium, screenshot = sys.argv[1], sys.argv[2], sys.argv[3]
TIMEOUT = 60  # seconds for any one program; CTest bounds the whole


check(os.access(chromium, os.X_OK),
      "no Chromium found (%r); scripts/install-deps installs it" % chromium)

# 34 groups of distinct counts (the chart shows 30), lower-case ASCII so
# that the browser's collation and Python's sort agree; a page whose name
# is markup.
WORDS = ("apple banana cherry dolphin eagle falcon guitar harbor island jungle kettle lemon "
         "mountain needle orange pepper quartz river saddle tomato umbrella violin walnut "
         "xylophone yellow zebra anchor bridge candle desert engine forest garlic hammer").split()
HOSTILE = "<b>bold&amp;\"q'.html"

# Collects what the reader sees, clicking headers as a reader would.
PROBE = """<script>
(function () {
  function column(index) {
    return Array.prototype.map.call(
      document.querySelectorAll("#group-table tbody tr"),
      function (row) { return row.cells[index].textContent; });
  }
  var headers = document.querySelectorAll("#group-table thead th");
  var seen = {
    bars: Array.prototype.map.call(document.querySelectorAll("svg.chart rect.bar"),
                                   function (bar) { return bar.getAttribute("data-group"); }),
    labels: Array.prototype.map.call(document.querySelectorAll("svg.chart text.label"),
                                     function (label) { return label.textContent; }),
    scripts: document.querySelectorAll("script").length,
    headerBackground: getComputedStyle(headers[0]).backgroundColor,
    boldElements: document.querySelectorAll("td b, svg b").length,
    pages: Array.prototype.map.call(document.querySelectorAll("td.where .page"),
                                    function (page) { return page.textContent; }),
    initial: column(0),
  };
  headers[0].click();
  seen.byGroup = column(0);
  seen.groupSort = headers[0].getAttribute("aria-sort");
  headers[0].click();
  seen.byGroupReversed = column(0);
  headers[1].click();
  seen.byCount = column(1);
  seen.countHeads = column(0);
  headers[1].click();
  seen.byCountReversed = column(1);
  headers[3].click();
  seen.byPages = column(3);
  var out = document.createElement("pre");
  out.id = "probe-result";
  out.textContent = JSON.stringify(seen);
  document.body.appendChild(out);
})();
</script>
"""


with tempfile.TemporaryDirectory(prefix="lexoscope-report-") as folder:
    # Named as given, relative to the folder.
    first, second = "first.html", HOSTILE
    with open(os.path.join(folder, first), "w") as page:
        for i, word in enumerate(WORDS):
            page.write("<p>%s</p>\n" % " ".join([word] * (40 - i)))
    with open(os.path.join(folder, second), "w") as page:
        page.write("<p>apple apple banana</p>\n")
    report = os.path.join(folder, "report.html")

    def run(*options):
        return subprocess.run(
            [cli, "--checked", "--quiet", "--per-page", *options, first, second],
            capture_output=True, timeout=TIMEOUT, check=True, env={"LC_ALL": "C"},
            cwd=folder).stdout

    run("--format", "html", "--lang", "en", "-o", report)
    groups = json.loads(run("--format", "json"))["groups"]
    heads = [group["head"] for group in groups]
    check(heads == WORDS, "the fixture gives one group per word, most frequent first")

    with open(report, encoding="utf-8") as page:
        shown = page.read()
    probe_code = PROBE[len("<script>"):PROBE.rindex("</script>")]
    probe_hash = "'sha256-%s'" % base64.b64encode(
        hashlib.sha256(probe_code.encode("utf-8")).digest()).decode()
    check(shown.count("script-src 'sha256-") == 1, "the report's script is allowed by its hash")
    probed = shown.replace("script-src ", "script-src %s " % probe_hash, 1) + PROBE
    probe = os.path.join(folder, "probe.html")
    with open(probe, "w", encoding="utf-8") as page:
        page.write(probed)

    os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
    if os.path.exists(screenshot):
        os.remove(screenshot)
    headless_chromium.run(
        chromium, folder,
        ["--screenshot=" + screenshot, "--window-size=1200,900", "file://" + report], TIMEOUT)
    with open(screenshot, "rb") as png:
        check(png.read(8) == b"\x89PNG\r\n\x1a\n", "the screenshot is a PNG")

    result = probe_result(
        headless_chromium.run(chromium, folder, ["--dump-dom", "file://" + probe],
                              TIMEOUT).decode("utf-8"))
    check(result != "", "the probe ran in the browser and left its result")
    seen = json.loads(result)

check(seen["bars"] == heads[:30], "one bar per top group, in order: %r" % seen["bars"])
check(seen["labels"] == heads[:30], "the bars are labelled with their groups")
check(seen["scripts"] == 2, "no page name or word became a script")
check(seen["headerBackground"] == "rgb(238, 241, 244)",
      "the style sheet applies: %r" % seen["headerBackground"])
check(seen["boldElements"] == 0, "no page name became markup")
check(HOSTILE in seen["pages"], "the hostile page name is shown as it is: %r" % seen["pages"])
check(seen["initial"] == heads, "the table starts most frequent first")
check(seen["byGroup"] == sorted(heads), "a click on Group sorts A to Z: %r" % seen["byGroup"])
check(seen["groupSort"] == "ascending", "the sorted header says so")
check(seen["byGroupReversed"] == sorted(heads, reverse=True), "a second click reverses")
counts = [int(count) for count in seen["byCount"]]
check(counts == sorted(counts, reverse=True), "a click on Count sorts most first")
check(sorted(seen["countHeads"]) == sorted(heads), "sorting keeps every row")
reversed_counts = [int(count) for count in seen["byCountReversed"]]
check(reversed_counts == sorted(counts), "a second click on Count sorts fewest first")
pages = [int(count) for count in seen["byPages"]]
check(pages == sorted(pages, reverse=True) and pages[0] == 2, "Pages sorts as numbers")
print("the report renders:", len(seen["bars"]), "bars, sorting works; screenshot", screenshot)
