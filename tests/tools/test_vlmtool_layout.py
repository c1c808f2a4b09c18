"""vlmtool layout, checked from outside: encode JSON, dump it back, store it in a library made by
vlmtool, list and get it; streams the reader refuses are refused by put and dump."""
import json
import os
import struct
import subprocess
import tempfile
import unittest

VLMTOOL = os.environ["VLMTOOL"]


def run(*args):
    return subprocess.run([VLMTOOL, *args], capture_output=True)


LAYOUT = [
    {"class": "CDrawRect", "position": [-200, -100, 0, 100], "tracking": [-200, -100, 0, 100], "kind": 2,
     "brush": {"style": 0, "color": 0xC0C0C0, "hatch": 0}},
    {"class": "CDrawText", "position": [0, 0, 300, 100], "tracking": [0, 0, 300, 100], "text": "Caf\u00e9 " * 60,
     "text_color": 255, "font": {"height": 140, "face_name": "Arial"}},
    {"class": "CDrawRect", "position": [10, 10, 20, 20], "tracking": [10, 10, 20, 20], "kind": 3},
    {"class": "CDrawImage", "position": [0, 0, 400, 300], "tracking": [0, 0, 400, 300], "crop": [0, 0, 64, 48],
     "cropped_size": [64, 48], "full": [0, 0, 64, 48], "photo_name": "p\u00e9.jpg", "picture_shape": 1},
    {"class": "CDrawObj", "position": [1, 2, 3, 4], "tracking": [1, 2, 3, 4]},
]


class LayoutToolTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)
        return self.path(name)

    def encode(self, records, name="l.bin"):
        result = run("layout", "encode", self.write(name + ".json", json.dumps(records)), self.path(name))
        return result, self.path(name)

    def dump(self, path):
        result = run("layout", "dump", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_encode_dump_encode_gives_the_same_bytes(self):
        result, stream = self.encode(LAYOUT)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(stream, "rb") as f:
            data = f.read()
        # Rectangle, text, rectangle: the third record refers to class 1.
        self.assertEqual(data[:6], b"\xff\xff\x00\x00\x09\x00")
        self.assertIn(b"\x01\x80", data)
        self.assertIn(b"\xff\x2c\x01Caf\xe9 ", data)  # 300 single-byte characters
        dumped = self.dump(stream)
        self.assertEqual([d["class"] for d in dumped], [r["class"] for r in LAYOUT])
        self.assertEqual(dumped[1]["text"], "Caf\u00e9 " * 60)
        self.assertEqual(dumped[3]["photo_name"], "p\u00e9.jpg")
        self.assertNotIn("kind", dumped[4])
        self.assertNotIn("text", dumped[0])
        self.assertNotIn("crop", dumped[1])
        self.assertEqual(dumped[2]["pen"], {"style": 6, "width_x": 1, "width_y": 1, "color": 0})
        again, stream2 = self.encode(dumped, "again.bin")
        self.assertEqual(again.returncode, 0, again.stderr)
        with open(stream2, "rb") as f:
            self.assertEqual(f.read(), data)

    def test_encode_refuses_what_the_reader_refuses(self):
        bad = [
            {"class": "CDrawText", "kind": 0},
            {"class": "CDrawRect", "position": [0, 0, 1000001, 0]},
            {"class": "CDrawImage", "cropped_size": [0, 5], "full": [0, 0, 5, 5], "crop": [0, 0, 5, 5]},
            {"class": "CDrawRect", "text": "not a field of rectangles"},
            {"class": "CDrawText", "text": "\u20ac"},
            {"class": "CDrawThing"},
        ]
        for record in bad:
            result, _ = self.encode([record])
            self.assertEqual(result.returncode, 1, record)
            self.assertTrue(result.stderr, record)

    def test_put_list_get_in_a_library(self):
        lib = self.path("lib.vlm")
        self.assertEqual(run("create", lib).returncode, 0)
        photo = self.write("p.jpg", b"not really a picture")
        self.assertEqual(run("add", lib, "--name", "photo.jpg", "--original", photo).returncode, 0)
        result, stream = self.encode(LAYOUT)
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in ("Cards", "Album"):
            result = run("layout", "put", lib, name, stream)
            self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(run("layout", "list", lib).stdout.decode().split("\n")[:-1], ["Cards", "Album"])
        out = self.path("out.bin")
        self.assertEqual(run("layout", "get", lib, "Album", out).returncode, 0)
        with open(out, "rb") as f, open(stream, "rb") as g:
            self.assertEqual(f.read(), g.read())
        self.assertEqual(run("layout", "get", lib, "Missing", out).returncode, 1)
        # A photo's name is taken; a stream the reader refuses is not stored.
        self.assertEqual(run("layout", "put", lib, "photo.jpg", stream).returncode, 1)
        with open(stream, "rb") as f:
            data = f.read()
        spoiled = self.write("bad.bin", data[:-1])
        result = run("layout", "put", lib, "Bad", spoiled)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"not a layout stream", result.stderr)
        self.assertEqual(run("layout", "dump", spoiled).returncode, 1)
        self.assertEqual(run("layout", "list", lib).stdout.decode().split("\n")[:-1], ["Cards", "Album"])
        # An empty stream stores, and cannot be fetched again.
        empty = self.write("empty.bin", b"")
        self.assertEqual(run("layout", "put", lib, "Blank", empty).returncode, 0)
        result = run("layout", "get", lib, "Blank", out)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"Unable to retreive layout!", result.stderr)


if __name__ == "__main__":
    unittest.main()
