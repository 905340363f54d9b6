"""Headless Chromium for the tests that hold a page against a real browser:
a run bounded in time, and the result a probe script leaves in the page.

A probe is a script appended to a copy of a page: it writes what it found,
as JSON, into <pre id="probe-result">, which --dump-dom then prints.
"""
import html.parser
import os
import signal
import subprocess
import sys


def check(condition, what):
    if not condition:
        sys.exit("FAIL: " + what)


def run(chromium, folder, arguments, timeout):
    """Chromium's standard output; the browser and every process it started
    are killed when it takes longer than timeout seconds. Its profile goes
    into folder."""
    browser = subprocess.Popen(
        [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--user-data-dir=" + os.path.join(folder, "profile"), *arguments],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = browser.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(browser.pid, signal.SIGKILL)
        browser.communicate()
        sys.exit("FAIL: Chromium took more than %d s" % timeout)
    finally:
        try:
            os.killpg(browser.pid, signal.SIGKILL)  # helpers it left behind
        except ProcessLookupError:
            pass
    check(browser.returncode == 0,
          "Chromium ended with %d: %s" % (browser.returncode, err.decode(errors="replace")[-2000:]))
    return out


class _ProbeResult(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.inside = False
        self.text = ""

    def handle_starttag(self, tag, attrs):
        self.inside = self.inside or (tag == "pre" and ("id", "probe-result") in attrs)

    def handle_endtag(self, tag):
        if tag == "pre":
            self.inside = False

    def handle_data(self, data):
        if self.inside:
            self.text += data


def probe_result(dom):
    """The text the probe left in the dumped DOM; empty when it left none."""
    parser = _ProbeResult()
    parser.feed(dom)
    return parser.text
