#!/usr/bin/env python3
"""Reads the settings file the Options sheet's OK wrote (tests/options) with configparser and checks
the values: the start-up choice, a picture-window option copied from the library, and the external
editor path as its UTF-8 bytes. QSettings percent-encodes the keys' blanks and special characters."""
import configparser
import sys
import urllib.parse

parser = configparser.ConfigParser(interpolation=None)
parser.optionxform = str
with open(sys.argv[1], encoding="utf-8") as f:
    parser.read_file(f)
section = parser["Vellumine"]
values = {urllib.parse.unquote(key): value for key, value in section.items()}
problems = []
if values.get("VellumineStartupFileName") != "1":
    problems.append("VellumineStartupFileName=%r" % values.get("VellumineStartupFileName"))
if values.get("VellumineStartupLastUsedWindowSize") != "0":
    problems.append("VellumineStartupLastUsedWindowSize=%r" % values.get("VellumineStartupLastUsedWindowSize"))
if values.get("Options_PV_SepValue") != "4":
    problems.append("Options_PV_SepValue=%r" % values.get("Options_PV_SepValue"))
# The store keeps bytes as Latin-1 characters: undo that to see the path's UTF-8.
editor = values.get("External Editor")
try:
    decoded = editor.encode("latin-1").decode("utf-8") if editor is not None else None
except UnicodeError:
    decoded = editor
if decoded != "/opt/\u0440\u0435\u0434/edit":
    problems.append("External Editor=%r" % editor)
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
