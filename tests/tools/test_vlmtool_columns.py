"""vlmtool columns/options/set/info/verify, checked from outside: the real binary, Python's json,
and libraries corrupted here byte by byte."""
import json
import os
import struct
import subprocess
import tempfile
import unittest

VLMTOOL = os.environ["VLMTOOL"]
BLOCK = 4096
DATE_TIME_TEMPLATE = '%m%cm/%d%cd/%Y%s"%n"%h%ct:%M%ct:%S %p'


def run(*args):
    return subprocess.run([VLMTOOL, *args], capture_output=True)


class LibraryTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.lib = os.path.join(self.dir, "lib.vlm")
        self.ok("create", self.lib)

    def tearDown(self):
        self.tmp.cleanup()

    def ok(self, *args):
        result = run(*args)
        self.assertEqual(result.returncode, 0, (args, result.stderr))
        return result.stdout

    def fails(self, *args):
        result = run(*args)
        self.assertEqual(result.returncode, 1, (args, result.stdout))
        return result.stderr.decode("latin-1").rstrip("\n")

    def json(self, *args):
        return json.loads(self.ok(*args))

    def library_bytes(self):
        with open(self.lib, "rb") as f:
            return bytearray(f.read())

    def write_library(self, data):
        with open(self.lib, "wb") as f:
            f.write(data)

    def add_columns(self):
        self.ok("columns", "add", self.lib, "--name", "Title", "--type", "0", "--id", "T")
        self.ok("columns", "add", self.lib, "--name", "Notes", "--type", "1", "--id", "N", "--width", "-40")
        self.ok("columns", "add", self.lib, "--name", "Taken", "--type", "2", "--id", "D")
        self.ok("columns", "add", self.lib, "--name", "Event", "--type", "3", "--id", "E",
                "--display-format", '%1%s", "')
        self.ok("columns", "add", self.lib, "--name", "Persons", "--type", "4", "--id", "P",
                "--field-name", "First Name", "--field-name-2", "Last Name")


class ColumnsAndOptions(LibraryTest):
    def test_columns_are_written_and_dumped_with_their_formats(self):
        self.add_columns()
        columns = self.json("dump", self.lib)["columns"]
        self.assertEqual([c["name"] for c in columns], ["Title", "Notes", "Taken", "Event", "Persons"])
        self.assertEqual(columns[0], {"id": "T", "name": "Title", "type": 0, "width": 100, "flag": 0,
                                      "display_format": "%1", "input_format": "%1", "field_name": "Title",
                                      "field_name_2": ""})
        self.assertEqual(columns[1]["width"], -40)
        self.assertEqual((columns[2]["display_format"], columns[2]["input_format"], columns[2]["field_name"],
                          columns[2]["field_name_2"]), (DATE_TIME_TEMPLATE, "", "Date", "Time"))
        self.assertEqual((columns[4]["display_format"], columns[4]["input_format"]),
                         ('%1%c12" "%2%s", "', '%2%c12","%c1" "%1'))
        data = self.library_bytes()
        column_offset, option_offset, total = struct.unpack_from("<HHh", data, 8)
        self.assertEqual((column_offset, option_offset, total), (104, 104 + 5 * 155 + 4, 104 + 5 * 155 + 8))

    def test_invalid_columns_are_refused_with_the_exact_text_and_change_nothing(self):
        self.add_columns()
        before = self.library_bytes()
        cases = [
            (("--name", "", "--type", "0", "--id", "X"), "Column name #5 is invalid"),
            (("--name", "A name too long!", "--type", "0", "--id", "X"), "Column name #5 is invalid"),
            (("--name", "Groups", "--type", "3", "--id", "X", "--input-format", ""),
             'Input Format String"" for column Groups is invalid'),
            (("--name", "Places", "--type", "6", "--id", "X"), 'Field name 2"" for column Places is invalid'),
            (("--name", "Odd", "--type", "8", "--id", "X", "--field-name-2", "Two"),
             "Column Type for column Odd is invalid"),
            (("--name", "Again", "--type", "0", "--id", "T"), "Column id T is already used by column Title"),
            # Not validated below type 4, but 16 characters leave no room for the terminating zero.
            (("--name", "Plain", "--type", "0", "--id", "X", "--field-name-2", "Sixteen chars!!!"),
             'Field name 2"Sixteen chars!!!" for column Plain is invalid'),
        ]
        for args, text in cases:
            self.assertEqual(self.fails("columns", "add", self.lib, *args), text, args)
        self.assertEqual(self.library_bytes(), before)

    def test_options_of_every_kind(self):
        codes = [1000, ord("T")] + [0] * 21 + [65535]
        self.ok("options", "set", self.lib, "--int", "PictureDelay", "-3")
        self.ok("options", "set", self.lib, "--string", "JPEGQuality", "75")
        self.ok("options", "set", self.lib, "--array", "ScreenShowShowCol", ",".join(map(str, codes)))
        self.ok("options", "set", self.lib, "--string", "PictureShowSepString", "x" * 100)
        self.ok("options", "set", self.lib, "--int", "PictureDelay", "9")
        self.assertEqual(self.json("dump", self.lib)["options"], [
            {"kind": "integer", "name": "PictureDelay", "value": 9},
            {"kind": "string", "name": "JPEGQuality", "value": "75"},
            {"kind": "array", "name": "ScreenShowShowCol", "value": codes[:-1] + [-1]},
            {"kind": "string", "name": "PictureShowSepString", "value": "x" * 79},
        ])
        before = self.library_bytes()
        self.assertEqual(self.fails("options", "set", self.lib, "--int", "N" * 27, "1"),
                         "Library options information has been corrupted.")
        self.assertIn("24 comma-separated", self.fails("options", "set", self.lib, "--array", "A", "1,2,3"))
        self.assertIn("-32768 to 65535", self.fails("options", "set", self.lib, "--int", "A", "70000"))
        self.assertEqual(self.library_bytes(), before)

    def test_header_record_over_several_blocks(self):
        for i in range(60):
            self.ok("columns", "add", self.lib, "--name", "Column %d" % i, "--type", "0", "--id", chr(0x30 + i))
        self.ok("add", self.lib, "--name", "a.jpg")
        self.ok("set", self.lib, "a.jpg", "Column 59", "last")
        data = self.library_bytes()
        self.assertNotEqual(struct.unpack_from("<I", data, 4)[0], 0)
        photo = self.json("info", self.lib)["photos"][0]
        self.assertEqual(len(photo["columns"]), 60)
        self.assertEqual(photo["columns"]["Column 59"], {"display": "last"})
        self.assertEqual(self.ok("verify", self.lib), b"Database Verification successful\n")


class ValuesAndInformation(LibraryTest):
    def setUp(self):
        super().setUp()
        self.add_columns()
        for name in ("a.jpg", "b.jpg"):
            self.ok("add", self.lib, "--name", name)

    def test_values_from_text_and_the_information_text(self):
        self.ok("set", self.lib, "a.jpg", "Title", "Beach")
        self.ok("set", self.lib, "a.jpg", "Notes", "line one\\nline two")
        self.ok("set", self.lib, "a.jpg", "Taken", "2003-05-12 00:15")
        self.ok("set", self.lib, "a.jpg", "E", "Holiday", "Summer")
        self.ok("set", self.lib, "a.jpg", "Persons", "Ann|Lee", "Bob")
        self.ok("set", self.lib, "b.jpg", "Taken", "2003-05-")
        photos = self.json("info", self.lib)["photos"]
        self.assertEqual(photos[0], {
            "name": "a.jpg",
            "columns": {
                "Title": {"display": "Beach"},
                "Notes": {"display": "line one\nline two"},
                "Taken": {"display": "5/12/2003\n12:15:00 AM", "date": "5/12/2003", "time": "12:15:00 AM"},
                "Event": {"display": "Holiday, Summer"},
                "Persons": {"display": "Ann Lee, Bob"},
            },
            "info_text": "Beach; line one line two; 5/12/2003 12:15:00 AM; Holiday, Summer; Ann Lee, Bob; a.jpg",
        })
        self.assertEqual(photos[1]["columns"]["Taken"], {"display": "5/2003", "date": "5/2003", "time": ""})
        self.assertEqual(photos[1]["columns"]["Title"], {"display": ""})
        self.assertEqual(photos[1]["info_text"], "5/2003; b.jpg")

    def test_utf8_texts_round_trip_through_set_and_info(self):
        self.ok("set", self.lib, "a.jpg", "Title", "Caf\u00e9 Z\u00fcrich")
        self.ok("set", self.lib, "a.jpg", "Persons", "J\u00fcrgen|M\u00fcller")
        photo = self.json("info", self.lib)["photos"][0]
        self.assertEqual(photo["columns"]["Title"], {"display": "Caf\u00e9 Z\u00fcrich"})
        self.assertEqual(photo["columns"]["Persons"], {"display": "J\u00fcrgen M\u00fcller"})
        dumped = self.json("dump", self.lib)["photos"][0]
        title = [item for item in dumped["items"] if item["name"] == "$T"][0]
        self.assertEqual(bytes.fromhex(title["value_hex"]).rstrip(b"\0"), b"Caf\xe9 Z\xfcrich")
        before = self.library_bytes()
        for text in ("5 \u20ac", "\u6f22\u5b57"):
            self.assertIn("has characters a library cannot hold", self.fails("set", self.lib, "a.jpg", "Title", text))
        self.assertEqual(self.library_bytes(), before)

    def test_stored_bytes_of_each_kind(self):
        self.ok("set", self.lib, "a.jpg", "Taken", "1999-12-31 23:59:58")
        self.ok("set", self.lib, "a.jpg", "Event", "Holiday", "Summer")
        self.ok("set", self.lib, "a.jpg", "Persons", "Ann|Lee", "Bob")
        items = {i["name"]: bytes.fromhex(i["value_hex"]) for i in self.json("dump", self.lib)["photos"][0]["items"]}
        self.assertEqual(struct.unpack("<4I", items["$D"]), (1999, 12, 31, 23 * 3600 + 59 * 60 + 58 + 1))
        self.assertEqual(items["$E"], b"Holiday\0Summer\0" + b"\0" * 5)
        self.assertEqual(items["$P"], b"Ann\0Lee\0\0Bob\0\0\0" + b"\0" * 5)

    def test_date_and_time_forms(self):
        cases = [
            ("2003-05-12", "5/12/2003", ""),
            ("2003--", "2003", ""),
            ("-05-12", "5/12/", ""),
            (" 14:30", "", "2:30:00 PM"),
            ("14:30:05", "", "2:30:05 PM"),
            ("2003-05-12 12:00", "5/12/2003", "12:00:00 PM"),
            ("", "", ""),
        ]
        for text, date, time in cases:
            self.ok("set", self.lib, "a.jpg", "Taken", text)
            taken = self.json("info", self.lib)["photos"][0]["columns"]["Taken"]
            self.assertEqual((taken["date"], taken["time"]), (date, time), text)
        # A day-only date starts with "--": after "--" no word is an option.
        self.ok("set", self.lib, "a.jpg", "Taken", "--", "--21")
        items = {i["name"]: bytes.fromhex(i["value_hex"]) for i in self.json("dump", self.lib)["photos"][0]["items"]}
        self.assertEqual(struct.unpack("<4I", items["$D"]), (0, 0, 21, 0))
        for bad in ("2003-13-01", "2003-05-12 24:00", "12/05/2003", "2003-05-12 10", "x"):
            self.assertIn("YYYY-MM-DD", self.fails("set", self.lib, "a.jpg", "Taken", bad), bad)

    def test_set_refusals(self):
        before = self.library_bytes()
        self.assertEqual(self.fails("set", self.lib, "nobody.jpg", "Title", "x"), "No photo named nobody.jpg")
        self.assertEqual(self.fails("set", self.lib, "a.jpg", "Nothing", "x"), "No column named Nothing")
        self.assertEqual(self.fails("set", self.lib, "a.jpg", "Title", "x", "y"), "Column Title takes exactly one value")
        self.assertEqual(self.fails("set", self.lib, "a.jpg", "Event", "x", ""), "Selection values must not be empty")
        self.assertEqual(self.library_bytes(), before)


class Verification(LibraryTest):
    def setUp(self):
        super().setUp()
        self.add_columns()
        original = os.path.join(self.dir, "original.jpg")
        with open(original, "wb") as f:
            f.write(os.urandom(6000))
        self.ok("add", self.lib, "--name", "a.jpg")
        self.ok("add", self.lib, "--name", "b.jpg", "--original", original)
        self.ok("set", self.lib, "b.jpg", "Notes", "n" * 300)
        data = self.library_bytes()
        head_b = 2 * BLOCK + 16 + 136
        self.first = struct.unpack_from("<I", data, head_b + 28)[0]
        self.second = struct.unpack_from("<I", data, self.first * BLOCK + 4)[0]

    def corrupt(self, block, offset, payload):
        data = self.library_bytes()
        data[block * BLOCK + offset:block * BLOCK + offset + len(payload)] = payload
        self.write_library(data)

    def test_sound_library_verifies(self):
        self.assertEqual(self.ok("verify", self.lib), b"Database Verification successful\n")

    def test_each_corruption_is_reported(self):
        good = self.library_bytes()
        blocks = len(good) // BLOCK
        cases = [
            ("zero block with its bit set",
             lambda d: d.extend(bytes(BLOCK)) or d.__setitem__(BLOCK + 20 + blocks // 8,
                                                               d[BLOCK + 20 + blocks // 8] | 1 << blocks % 8),
             "Mismatch between actual(0) and allocated array(1) for block %d" % blocks),
            ("text block", lambda d: d.extend(b"Some text".ljust(BLOCK, b"\0")),
             "Found non-File System block #%d, Header=Some text" % blocks),
            ('"FS " as second block', lambda d: d.__setitem__(slice(self.second * BLOCK, self.second * BLOCK + 4),
                                                              b"FS \0"),
             "file directory entry (2 block/1 index) has invalid sequence"),
            ("wrong back link", lambda d: struct.pack_into("<I", d, self.second * BLOCK + 8, 2),
             "file directory entry (2 block/1 index) has invalid back chain"),
            ("directory loop", lambda d: struct.pack_into("<I", d, 2 * BLOCK + 4, 2),
             "Count of directories in chain higher than expected, possible loop"),
            ("continuation slot index 29", lambda d: d.__setitem__(2 * BLOCK + 16 + 136 + 1, 29),
             "directory entry (2 block/1 index) is invalid"),
        ]
        for what, corrupt, message in cases:
            data = bytearray(good)
            corrupt(data)
            self.write_library(data)
            result = run("verify", self.lib)
            self.assertEqual((result.returncode, result.stdout), (1, b""), what)
            self.assertEqual(result.stderr.decode("latin-1").rstrip("\n"), message, what)
            with open(self.lib, "rb") as f:
                self.assertEqual(f.read(), bytes(data), what)


if __name__ == "__main__":
    unittest.main()
