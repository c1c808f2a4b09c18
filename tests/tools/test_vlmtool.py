"""vlmtool create/add/dump/extract, checked from outside: the real binary, Python's json and hashlib."""
import hashlib
import json
import os
import subprocess
import tempfile
import unittest

VLMTOOL = os.environ["VLMTOOL"]


def run(*args):
    return subprocess.run([VLMTOOL, *args], capture_output=True)


class VlmtoolTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.lib = os.path.join(self.dir, "lib.vlm")
        self.assertEqual(run("create", self.lib).returncode, 0)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def dump(self):
        result = run("dump", self.lib)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def library_bytes(self):
        with open(self.lib, "rb") as f:
            return f.read()

    def test_new_library_dumps_empty(self):
        self.assertEqual(os.path.getsize(self.lib), 12288)
        self.assertEqual(self.dump(), {"photos": [], "system": [], "columns": [], "options": []})

    def test_add_stores_every_file_byte_for_byte(self):
        data = {
            "original": os.urandom(9000),
            "high-res": os.urandom(4073),
            "full-screen": os.urandom(4074),
            "thumbnail": b"",
            "sound": os.urandom(70000),
        }
        paths = {k: self.write(k.replace("-", "") + (".TIF" if k == "original" else ".bin"), v) for k, v in data.items()}
        args = ["add", self.lib, "--name", "IMG_0001.TIF", "--time", "1700000000",
                "--item", "$A=Beach", "--item", "Note=a=b"]
        for key, path in paths.items():
            args += ["--" + key, path]
        result = run(*args)
        self.assertEqual(result.returncode, 0, result.stderr)

        dumped = self.dump()
        self.assertEqual(len(dumped["photos"]), 1)
        photo = dumped["photos"][0]
        self.assertEqual(set(photo), {"name", "sequence", "block", "slot", "items", "files"})
        self.assertEqual((photo["name"], photo["sequence"], photo["block"], photo["slot"]), ("IMG_0001.TIF", 1, 2, 0))
        items = [(i["name"], bytes.fromhex(i["value_hex"])) for i in photo["items"]]
        self.assertEqual(items, [
            ("File Name", b"IMG_0001.TIF" + b"\0" * 5),
            ("Original Type", b"TIF" + b"\0" * 5),
            ("$A", b"Beach" + b"\0" * 5),
            ("Note", b"a=b" + b"\0" * 5),
        ])
        numbers = {"original": "1", "high-res": "2", "full-screen": "3", "thumbnail": "4", "sound": "5"}
        self.assertEqual(set(photo["files"]), set(numbers.values()))
        for key, number in numbers.items():
            stored = photo["files"][number]
            self.assertEqual(stored, {"length": len(data[key]),
                                      "sha256": hashlib.sha256(data[key]).hexdigest(),
                                      "time": 1700000000})
            out = os.path.join(self.dir, "out-" + number)
            result = run("extract", self.lib, "IMG_0001.TIF", number, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(out, "rb") as f:
                self.assertEqual(f.read(), data[key], key)

    def test_names_are_latin1_in_the_file_and_utf8_in_json(self):
        # The command line is UTF-8; the library holds the name's ISO-8859-1 bytes.
        self.assertEqual(run("add", self.lib, "--name", "caf\u00e9 Z\u00fcrich.jpg").returncode, 0)
        photo = self.dump()["photos"][0]
        self.assertEqual(photo["name"], "caf\u00e9 Z\u00fcrich.jpg")
        self.assertEqual(bytes.fromhex(photo["items"][0]["value_hex"]).rstrip(b"\0"), b"caf\xe9 Z\xfcrich.jpg")
        # Extract finds it by the same UTF-8 name.
        out = os.path.join(self.dir, "none.bin")
        result = run("extract", self.lib, "caf\u00e9 Z\u00fcrich.jpg", "original", out)
        self.assertNotIn(b"No photo named", result.stderr)

    def test_texts_outside_latin1_are_refused_and_change_nothing(self):
        before = self.library_bytes()
        for text in ("\u20ac.jpg", "\u6f22.jpg"):
            result = run("add", self.lib, "--name", text)
            self.assertEqual(result.returncode, 1, text)
            self.assertIn(b"has characters a library cannot hold", result.stderr)
        # Bytes that are not UTF-8 at all are refused too, not stored as they come.
        result = subprocess.run([VLMTOOL.encode(), b"add", self.lib.encode(), b"--name", b"caf\xe9.jpg"],
                                capture_output=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.library_bytes(), before)

    def test_failures_print_the_engine_text_and_change_nothing(self):
        self.assertEqual(run("add", self.lib, "--name", "a.jpg").returncode, 0)
        before = self.library_bytes()
        cases = [
            (("create", self.lib), "Library already exist, cannot create new library!"),
            (("add", self.lib, "--name", "a.jpg"), "Duplicate File Name"),
            (("add", self.lib, "--name", "b.jpg", "--original", os.path.join(self.dir, "missing.jpg")), None),
            (("dump", os.path.join(self.dir, "missing.vlm")), "Library file does not exist"),
            (("extract", self.lib, "nobody.jpg", "1", os.path.join(self.dir, "x")), None),
            (("extract", self.lib, "a.jpg", "1", os.path.join(self.dir, "x")), None),
        ]
        for args, text in cases:
            result = run(*args)
            self.assertEqual(result.returncode, 1, args)
            self.assertNotEqual(result.stderr.strip(), b"", args)
            if text:
                self.assertEqual(result.stderr.decode().strip(), text, args)
        self.assertEqual(self.library_bytes(), before)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "x")))

        not_a_library = self.write("text.vlm", b"hello" * 1000)
        result = run("dump", not_a_library)
        self.assertEqual((result.returncode, result.stderr.decode().strip()),
                         (1, "File is not a valid Vellumine Library"))

    def test_file_name_is_not_an_item(self):
        # It is the photo's name: as an item it would make a second photo of one name, or a nameless one.
        self.assertEqual(run("add", self.lib, "--name", "a.jpg").returncode, 0)
        before = self.library_bytes()
        for value in ("a.jpg", "", "other.jpg"):
            result = run("add", self.lib, "--name", "b.jpg", "--item", "File Name=" + value)
            self.assertEqual((result.returncode, result.stderr.decode().strip()),
                             (1, 'The item "File Name" is the photo\'s name: give it with --name'), value)
        self.assertEqual(self.library_bytes(), before)
        self.assertEqual(run("add", self.lib, "--name", "b.jpg", "--item", "File Names=x").returncode, 0)

    def test_command_lines_that_do_not_fit_exit_1_and_change_nothing(self):
        self.assertEqual(run("add", self.lib, "--name", "a.jpg").returncode, 0)
        thumb = self.write("t.jpg", b"thumbnail")
        before = self.library_bytes()
        cases = [
            ((), "usage: vlmtool create LIB"),
            (("frobnicate", self.lib), "usage: vlmtool create LIB"),
            (("add", self.lib, "--name", "b.jpg", "--thumbnial", thumb), "vlmtool add: unknown option --thumbnial"),
            (("add", self.lib, "--name", "b.jpg", "--mirror"), "vlmtool add: unknown option --mirror"),
            (("dump", self.lib, "--verbose", "1"), "vlmtool dump: unknown option --verbose"),
            (("set", self.lib, "a.jpg", "Title", "--21"), "vlmtool set: unknown option --21"),
            (("convert", thumb, self.dir + "/o.png", "--fitt", "3x3"), "vlmtool convert: unknown option --fitt"),
            (("add", self.lib, "--name"), "vlmtool add: option --name needs a value"),
            (("extract", self.lib, "a.jpg"), "usage: vlmtool create LIB"),
            # Drawing commands go to vlmtool-render, which checks their options the same way.
            (("print", "photos", self.lib, "--pdf", self.dir + "/p.pdf", "--typ", "1"),
             "vlmtool print: unknown option --typ"),
            (("edit",), "usage: vlmtool create LIB"),
        ]
        for args, first_line in cases:
            result = run(*args)
            self.assertEqual(result.returncode, 1, args)
            self.assertEqual(result.stderr.decode().splitlines()[0], first_line, args)
            self.assertEqual(result.stdout, b"", args)
        self.assertEqual(self.library_bytes(), before)
        self.assertEqual([p["name"] for p in self.dump()["photos"]], ["a.jpg"])

    def test_drawing_commands_need_vlmtool_render_beside_the_program(self):
        # A copy of vlmtool alone: its other commands work, print says what is missing.
        alone = os.path.join(self.dir, "bin")
        os.mkdir(alone)
        copy = os.path.join(alone, "vlmtool")
        with open(VLMTOOL, "rb") as source, open(copy, "wb") as target:
            target.write(source.read())
        os.chmod(copy, 0o755)
        self.assertEqual(subprocess.run([copy, "info", self.lib], capture_output=True).returncode, 0)
        result = subprocess.run([copy, "print", "photos", self.lib, "--pdf", self.dir + "/p.pdf", "--type", "1"],
                                capture_output=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().strip(),
                         "Cannot start %s: No such file or directory" % os.path.join(alone, "vlmtool-render"))

    def test_dump_reports_an_unreadable_stored_file_in_its_place_and_goes_on(self):
        original = self.write("o.jpg", os.urandom(6000))
        thumb = self.write("t.jpg", os.urandom(100))
        for name in ("a.jpg", "b.jpg"):
            self.assertEqual(run("add", self.lib, "--name", name, "--original", original, "--thumbnail", thumb,
                                 "--time", "7").returncode, 0)
        healthy = self.dump()
        data = bytearray(self.library_bytes())
        head_a = 2 * 4096 + 16
        first = int.from_bytes(data[head_a + 28:head_a + 32], "little")  # a's original
        data[first * 4096:first * 4096 + 4] = b"XXXX"
        with open(self.lib, "wb") as f:
            f.write(data)

        result = run("dump", self.lib)
        self.assertEqual(result.returncode, 1)
        dumped = json.loads(result.stdout)
        reason = "File block is invalid\nDatabase is corrupted and must be recovered"
        self.assertEqual(dumped["photos"][0]["files"]["1"], {"error": reason})
        healthy["photos"][0]["files"]["1"] = {"error": reason}
        self.assertEqual(dumped, healthy)
        self.assertEqual(result.stderr.decode().splitlines(),
                         ["a.jpg, stored file 1: " + reason.split("\n")[0], reason.split("\n")[1],
                          "1 stored file(s) could not be read"])

    def test_many_photos_keep_their_order_and_sequence(self):
        for i in range(40):
            self.assertEqual(run("add", self.lib, "--name", "p%02d" % i).returncode, 0)
        photos = self.dump()["photos"]
        self.assertEqual([p["name"] for p in photos], ["p%02d" % i for i in range(40)])
        self.assertEqual([p["sequence"] for p in photos], list(range(1, 41)))
        self.assertEqual(len({(p["block"], p["slot"]) for p in photos}), 40)


if __name__ == "__main__":
    unittest.main()
