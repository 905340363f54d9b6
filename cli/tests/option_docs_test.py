"""The three descriptions of lexoscope-cli's options agree with the program.

The help is the program's own; the manual page and the bash completion are
written beside it. This holds them together: the same options in the help,
the manual page and the parser, the completion's value lists accepted by the
parser and named where each option is described, and a value-taking option
completed as one.

Usage: option_docs_test.py LEXOSCOPE_CLI MANUAL_PAGE COMPLETION STOPWORD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

CLI, MANUAL_PAGE, COMPLETION, STOPWORD_DIR = sys.argv[1:5]
OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z-]*|-[a-z0-9])\b")


def run(*args):
    with tempfile.TemporaryDirectory() as folder:
        done = subprocess.run([CLI, *args], cwd=folder, capture_output=True, text=True,
                              timeout=30)
    return done.returncode, done.stderr


def help_paragraphs():
    """Each option line of --help with its continuation lines, by option."""
    text = subprocess.run([CLI, "--help"], capture_output=True, text=True, timeout=30,
                          check=True).stdout
    paragraphs, current = {}, None
    for line in text.splitlines():
        head = re.match(r"\s{2,6}(-\S.*?)(?:\s{2,}|$)(.*)", line)
        if head and not line.startswith(" " * 8):
            names = OPTION.findall(head.group(1))
            current = [line]
            for name in names:
                paragraphs[name] = current
        elif current is not None and line.startswith(" " * 8):
            current.append(line)
        else:
            current = None
    return {name: "\n".join(lines) for name, lines in paragraphs.items()}


def roff_text(text):
    text = re.sub(r"\\f[BIRP]", "", text)
    return text.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\")


def manual_paragraphs():
    """The OPTIONS section's paragraphs, by each option their tag names."""
    with open(MANUAL_PAGE, encoding="utf-8") as page:
        source = page.read()
    section = source.split("\n.SH OPTIONS\n", 1)[1].split("\n.SH ", 1)[0]
    paragraphs = {}
    for item in section.split(".TP\n")[1:]:
        tag, _, body = item.partition("\n")
        for name in OPTION.findall(roff_text(tag)):
            paragraphs[name] = roff_text(body)
    return paragraphs


def completion_cases():
    """The completion's case arms: options -> the words it offers (None: a
    file, a folder or nothing to offer, but still a value)."""
    with open(COMPLETION, encoding="utf-8") as script:
        source = script.read()
    body = source.split("case $prev in", 1)[1].split("esac", 1)[0]
    cases = {}
    for arm in re.finditer(r"^\s+([-\w |]+)\)\n(.*?);;", body, re.S | re.M):
        names = [name.strip() for name in arm.group(1).split("|")]
        words = re.search(r"compgen\s.*?-W\s+'([^']*)'", arm.group(2), re.S)
        languages = re.search(r"local languages='([^']*)'", arm.group(2))
        offered = None
        if languages:
            offered = languages.group(1).split()
        elif words:
            offered = words.group(1).split()
        for name in names:
            cases[name] = offered
    return cases


HELP = help_paragraphs()
MANUAL = manual_paragraphs()
COMPLETION_CASES = completion_cases()
# What the completion leaves alone: options without a value that it lists
# so that nothing is completed after them.
NO_VALUE_ARMS = {"-h", "--help", "--version"}


def takes_value(help_paragraph):
    return re.match(r"\s*(?:-\w, )?--[a-z-]+(?:\[=[A-Z]+\]| [A-Z]+)", help_paragraph) is not None


class OptionDocsTest(unittest.TestCase):
    def test_help_and_manual_page_name_the_same_options(self):
        self.assertGreater(len(HELP), 20)
        self.assertEqual(sorted(HELP), sorted(MANUAL))

    def test_parser_knows_every_documented_option(self):
        refused, _ = run("--no-such-option")
        self.assertEqual(refused, 2)
        for name in sorted(HELP):
            with self.subTest(option=name):
                _, message = run(name, "x") if takes_value(HELP[name]) else run(name)
                self.assertNotIn(f'unknown option "{name}"', message)
                self.assertNotIn("unknown option", message)

    def test_completion_treats_value_options_as_the_help_does(self):
        for name, paragraph in sorted(HELP.items()):
            with self.subTest(option=name):
                if takes_value(paragraph):
                    self.assertIn(name, COMPLETION_CASES, "no completion of its value")
                elif name not in NO_VALUE_ARMS:
                    self.assertNotIn(name, COMPLETION_CASES, "completed as taking a value")
        for name in COMPLETION_CASES:
            with self.subTest(completed=name):
                self.assertIn(name, HELP)

    def test_offered_values_are_accepted_and_described(self):
        stopword_languages = sorted(name[:-4] for name in os.listdir(STOPWORD_DIR)
                                    if name.endswith(".txt"))
        self.assertEqual(sorted(set(COMPLETION_CASES["--stopwords"])), stopword_languages)
        listed = {name: words for name, words in COMPLETION_CASES.items()
                  if words and name not in ("--codepage", "--drop-repeated")}
        self.assertEqual(sorted(listed), ["--format", "--lang", "--phrases", "--stage",
                                          "--stopwords"])
        for name, words in sorted(listed.items()):
            _, refusal = run(name, "no-such-value", "page.html")
            self.assertIn('"no-such-value"', refusal, f"{name} takes any value")
            for word in words:
                with self.subTest(option=name, value=word):
                    _, message = run(name, word, "page.html")
                    self.assertNotIn(f'"{word}"', message)
                    if name == "--stopwords":
                        continue  # the languages are the lists themselves
                    described = re.compile(rf"(?<![\w-]){re.escape(word)}(?![\w-])")
                    self.assertRegex(HELP[name], described)
                    self.assertRegex(MANUAL[name], described)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
