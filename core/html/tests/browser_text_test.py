#!/usr/bin/env python3
"""Holds the Unicode reading's words against what headless Chromium shows,
page by page over the hand-written pages of a folder.

The browser's side of a page: its title, its first description meta tag,
the body's innerText, the alternative texts of the images it renders, and
the text of its rendered textarea elements (innerText leaves those out; the
reading keeps them on purpose). A copy of the page gets a probe script at
its end that writes these into the page, which Chromium's --dump-dom then
prints.

Both sides are cut into words by the program itself, so that the same word
rules apply: the browser's texts go into a page of their own, one paragraph
a line, read with --stage words like the page. Every page must give the
same words as often on both sides (recall and precision 1.0); the missing
and extra words are printed when not.

Usage: browser_text_test.py LEXOSCOPE_CLI CHROMIUM PAGES_FOLDER
"""
import collections
import glob
import html
import json
import os
import subprocess
import sys
import tempfile

# The shared test helpers, in testing/ at the top of the tree.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "testing"))
import headless_chromium  # noqa: E402
from headless_chromium import check, probe_result  # noqa: E402

cli, chromium, pages = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
TIMEOUT = 60  # seconds for any one program; CTest bounds the whole

# Differences known and explained: page name -> (missing, extra, why), the
# words a browser shows that the reading misses and the reverse. They must
# be exactly these: a reading that comes to agree fails here too, so that its
# entry goes.
EXPECTED = {}

# What a reader sees of the page, written as JSON into a <pre> of its own.
# The page's own content ends before it: every page closes its elements.
PROBE = """<script>
(function () {
  // Not in hidden content: no display:none or visibility:hidden around it,
  // not in a closed <details> (content-visibility:hidden).
  function rendered(element) { return element.checkVisibility({visibilityProperty: true}); }
  // innerText of a body not rendered is all its text, scripts and all.
  var seen = {title: document.title, description: "",
              body: rendered(document.body) ? document.body.innerText : "",
              alts: [], textareas: []};
  var metas = document.getElementsByTagName("meta");
  for (var i = 0; i < metas.length; ++i) {
    if ((metas[i].getAttribute("name") || "").toLowerCase() === "description") {
      seen.description = metas[i].getAttribute("content") || "";
      break;
    }
  }
  Array.prototype.forEach.call(document.images, function (image) {
    if (image.alt !== "" && rendered(image)) { seen.alts.push(image.alt); }
  });
  Array.prototype.forEach.call(document.getElementsByTagName("textarea"), function (box) {
    if (rendered(box)) { seen.textareas.push(box.value); }
  });
  var out = document.createElement("pre");
  out.id = "probe-result";
  out.textContent = JSON.stringify(seen);
  document.body.appendChild(out);
})();
</script>
"""


def words_of(folder, page):
    """The words the program reads on the page, as a multiset. Run in the
    folder, so that no ignore list leaves a word out."""
    out = subprocess.run([cli, "--unicode", "--quiet", "--stage", "words", page],
                         capture_output=True, timeout=TIMEOUT, check=True, cwd=folder).stdout
    return collections.Counter(out.decode("utf-8").splitlines())


def browser_texts(folder, page):
    with open(page, encoding="utf-8") as source:
        probed = source.read() + PROBE
    probe = os.path.join(folder, "probe.html")
    with open(probe, "w", encoding="utf-8") as copy:
        copy.write(probed)
    result = probe_result(
        headless_chromium.run(chromium, folder, ["--dump-dom", "file://" + probe],
                              TIMEOUT).decode("utf-8"))
    check(result != "", "the probe ran on %s and left its result" % page)
    seen = json.loads(result)
    return [seen["title"], seen["description"], seen["body"], *seen["alts"], *seen["textareas"]]


def words_shown(folder, texts):
    """The program's words of the browser's texts, one paragraph a line."""
    shown = os.path.join(folder, "shown.html")
    with open(shown, "w", encoding="utf-8") as page:
        page.write("<!DOCTYPE html><meta charset=utf-8>\n")
        for text in texts:
            for line in text.splitlines():
                page.write("<p>%s</p>\n" % html.escape(line, quote=False))
    return words_of(folder, shown)


def size(words):
    return sum(words.values())


check(os.access(chromium, os.X_OK),
      "no Chromium found (%r); scripts/install-deps installs it" % chromium)
names = sorted(glob.glob(os.path.join(pages, "*.html")))
check(names, "pages to read in %s" % pages)
check(set(EXPECTED) <= {os.path.basename(name) for name in names},
      "every expected difference names a page")
recalls, precisions, failures = [], [], []
with tempfile.TemporaryDirectory(prefix="lexoscope-browser-text-") as folder:
    for name in names:
        page = os.path.basename(name)
        browser = words_shown(folder, browser_texts(folder, name))
        program = words_of(folder, os.path.abspath(name))
        check(size(browser) > 0, "%s: the browser shows words" % page)
        found = browser & program
        recall = size(found) / size(browser)
        precision = size(found) / size(program) if program else 0.0
        recalls.append(recall)
        precisions.append(precision)
        missing, extra = browser - program, program - browser
        print("%-28s words %4d  recall %.3f  precision %.3f" % (page, size(browser), recall,
                                                                  precision))
        expected_missing, expected_extra, _ = EXPECTED.get(page, ([], [], ""))
        if missing != collections.Counter(expected_missing) or \
                extra != collections.Counter(expected_extra):
            failures.append(page)
            if page in EXPECTED and not missing and not extra:
                print("  the reading now agrees with the browser: drop the page's expected "
                      "difference")
            elif page in EXPECTED:
                print("  expected missing %s and extra %s" % (sorted(expected_missing),
                                                             sorted(expected_extra)))
            print("  missing (the browser shows them):", sorted(missing.elements()))
            print("  extra (the browser does not show them):", sorted(extra.elements()))

print("pages %d  mean recall %.4f  mean precision %.4f"
      % (len(names), sum(recalls) / len(recalls), sum(precisions) / len(precisions)))
for page, (_, _, why) in sorted(EXPECTED.items()):
    print("expected difference on %s: %s" % (page, why))
check(not failures, "the words differ from the browser's on " + ", ".join(failures))
