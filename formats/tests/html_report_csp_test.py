#!/usr/bin/env python3
"""The HTML report's content security policy allows its own style sheet and
script by their SHA-256 hashes and nothing else: the hashes the program
writes are recomputed here from the elements' text, so that a change to
either asset without its new hash fails here (a browser would ignore the
asset).

Usage: html_report_csp_test.py LEXOSCOPE_CLI
"""
import base64
import hashlib
import os
import re
import subprocess
import sys
import tempfile

cli = sys.argv[1]


def check(condition, what):
    if not condition:
        sys.exit("FAIL: " + what)


def source_hash(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode()


with tempfile.TemporaryDirectory(prefix="lexoscope-csp-") as folder:
    with open(os.path.join(folder, "a.html"), "w") as page:
        page.write("<p>garden garden garden</p>\n")
    for language in ("en", "ru"):
        report = subprocess.run([cli, "--format", "html", "--lang", language, "a.html"],
                                capture_output=True, timeout=60, check=True, cwd=folder,
                                env={"LC_ALL": "C"}).stdout.decode("utf-8")
        policy = re.findall(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', report)
        styles = re.findall(r"<style>(.*?)</style>", report, re.S)
        scripts = re.findall(r"<script>(.*?)</script>", report, re.S)
        check(len(policy) == 1 and len(styles) == 1 and len(scripts) == 1,
              "one policy, one style sheet, one script")
        expected = "default-src 'none'; style-src %s; script-src %s" % (
            source_hash(styles[0]), source_hash(scripts[0]))
        check(policy[0] == expected, "the policy %r is %r" % (policy[0], expected))
        check(" style=" not in report, "no style attribute, which the policy would block")
print("the report's policy pins its style sheet and script by their hashes")
