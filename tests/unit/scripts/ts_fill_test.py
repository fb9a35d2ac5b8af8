#!/usr/bin/python3
"""scripts/ts-fill: untranslated entries take the translation of an equal
English text, from the catalogue itself or from others."""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

TS_FILL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                       "scripts", "ts-fill")

HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="de_DE">\n'


def catalogue(*contexts):
    """contexts: (name, [(source, translation, type, comment)])."""
    body = ""
    for name, messages in contexts:
        body += "<context><name>%s</name>\n" % name
        for source, translation, kind, comment in messages:
            body += "<message><source>%s</source>" % source
            if comment:
                body += "<comment>%s</comment>" % comment
            body += "<translation%s>%s</translation></message>\n" % (
                ' type="%s"' % kind if kind else "", translation)
        body += "</context>\n"
    return HEAD + body + "</TS>\n"


def translations(path):
    """(context, source, comment) -> (translation text, type) of a file."""
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.find("name").text
        for m in context.iter("message"):
            t = m.find("translation")
            source = ET.tostring(m.find("source"), encoding="unicode")
            comment = m.find("comment")
            out[(name, source, comment.text if comment is not None else None)] = (
                ET.tostring(t, encoding="unicode"), t.get("type"))
    return out


class TsFill(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def run_fill(self, *paths):
        return subprocess.run([sys.executable, TS_FILL] + list(paths), check=True,
                              capture_output=True, text=True).stdout

    def test_a_renamed_class_takes_its_vanished_translations(self):
        path = self.write("de.ts", catalogue(
            ("LanPage", [("Device Name:", "", "unfinished", None)]),
            ("frmOBWizard", [("Device Name:", "Gerätename:", "vanished", None)])))
        out = self.run_fill(path)
        self.assertIn("1 filled, 0 still untranslated", out)
        got = translations(path)[("LanPage", "<source>Device Name:</source>", None)]
        self.assertEqual(got, ("<translation>Gerätename:</translation>", None))

    def test_another_catalogue_fills_and_unknown_texts_stay_open(self):
        target = self.write("new.ts", catalogue(
            ("Window", [("Search", "", "unfinished", None), ("Brand new", "", "unfinished", None)])))
        source = self.write("old.ts", catalogue(("frmOBWizard", [("Search", "Suchen", None, None)])))
        out = self.run_fill(target, source)
        self.assertIn("1 filled, 1 still untranslated", out)
        got = translations(target)
        self.assertEqual(got[("Window", "<source>Search</source>", None)][1], None)
        self.assertEqual(got[("Window", "<source>Brand new</source>", None)][1], "unfinished")

    def test_the_disambiguation_comment_must_match_too(self):
        path = self.write("de.ts", catalogue(
            ("A", [("Off", "", "unfinished", "DHCP mode")]),
            ("B", [("Off", "Aus", None, "DNS proxy")])))
        self.assertIn("0 filled, 1 still untranslated", self.run_fill(path))

    def test_control_characters_survive(self):
        cr = '<byte value="xd"/>'
        path = self.write("de.ts", catalogue(
            ("New", [("One." + cr + "Two.", "", "unfinished", None)]),
            ("Old", [("One." + cr + "Two.", "Eins." + cr + "Zwei.", "vanished", None)])))
        self.run_fill(path)
        root = ET.parse(path).getroot()
        t = root.find("context").find("message").find("translation")
        self.assertEqual(t.text, "Eins.")
        self.assertEqual([(b.tag, b.get("value"), b.tail) for b in t], [("byte", "xd", "Zwei.")])

    def test_nothing_to_fill_leaves_the_file_alone(self):
        text = catalogue(("A", [("Yes", "Ja", None, None)]))
        path = self.write("de.ts", text)
        self.run_fill(path)
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read(), text)


if __name__ == "__main__":
    unittest.main()
