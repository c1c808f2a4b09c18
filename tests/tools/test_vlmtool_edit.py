"""vlmtool edit apply/replay, checked from outside: the real binary on PPM and PNG files, with
ImageMagick decoding the PNG results."""
import json
import os
import subprocess
import tempfile
import unittest

VLMTOOL = os.environ["VLMTOOL"]
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def run(*args):
    return subprocess.run([VLMTOOL, *args], capture_output=True)


def ppm(width, height, pixels):
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(pixels)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    width, height = map(int, parts[1].split())
    return width, height, parts[3]


class EditToolTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        # A 3 x 1 picture of the documented tone values, then a noisy 40 x 30 one.
        self.write("tones.ppm", ppm(3, 1, [64] * 3 + [128] * 3 + [192] * 3))
        noise = [(x * 37 + y * 91 + c * 53) % 256 for y in range(30) for x in range(40) for c in range(3)]
        self.write("noise.ppm", ppm(40, 30, noise))

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)
        return self.path(name)

    def params(self, name, value):
        return self.write(name, json.dumps(value))

    def test_apply_by_id_and_by_name_gives_the_documented_tones(self):
        for type_text in ("10", "Brightness/Contrast"):
            out = self.path("out.ppm")
            result = run("edit", "apply", type_text, self.params("p.json", {"light": 50}), self.path("tones.ppm"), out)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read_ppm(out)[2], bytes([81] * 3 + [176] * 3 + [230] * 3))
        result = run("edit", "apply", "10", self.params("c.json", {"contrast": 50}), self.path("tones.ppm"), out)
        self.assertEqual(read_ppm(out)[2], bytes([33] * 3 + [129] * 3 + [221] * 3))

    def test_png_in_and_out(self):
        png = self.path("in.png")
        subprocess.run([CONVERT, self.path("noise.ppm"), png], check=True)
        out = self.path("gray.png")
        result = run("edit", "apply", "25", self.params("none.json", {}), png, out)
        self.assertEqual(result.returncode, 0, result.stderr)
        raw = subprocess.run([CONVERT, out, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        self.assertEqual(len(raw), 40 * 30 * 3)
        self.assertTrue(all(raw[i] == raw[i + 1] == raw[i + 2] for i in range(0, len(raw), 3)))

    def test_mask_out_writes_the_region(self):
        shapes = [{"tool": 0, "mode": 2, "points": [[4, 4], [20, 12]]}, {"tool": 0, "mode": -1}]
        mask = self.path("m.pbm")
        result = run("edit", "apply", "13", self.params("m.json", {"light": 30, "shapes": shapes}),
                     self.path("noise.ppm"), self.path("o.ppm"), "--mask-out", mask)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(mask, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b"P4\n40 30\n"))
        rows = data[len(b"P4\n40 30\n"):]
        bit = lambda x, y: (rows[y * 5 + x // 8] >> (7 - x % 8)) & 1
        self.assertEqual(bit(0, 0), 1)  # inverted: outside the rectangle is selected
        self.assertEqual(bit(10, 8), 0)
        self.assertEqual(bit(20, 8), 1)  # the right edge lies outside the rectangle
        result = run("edit", "apply", "25", self.params("n.json", {}), self.path("noise.ppm"), self.path("o.ppm"),
                     "--mask-out", mask)
        self.assertNotEqual(result.returncode, 0)

    def test_replay_equals_applying_one_by_one(self):
        history = [
            {"type": 10, "params": {"light": 20, "contrast": -10}},
            {"type": "Paint", "params": {"transparency": 30, "color": "0x0000FF", "width": 5,
                                         "points": [[3, 3], [30, 20]], "feathered": 1, "feather_width": 2}},
            {"type": 18, "step": 0, "params": {"width": 4, "offset_x": 5, "offset_y": 2, "points": [[10, 10], [20, 10]]}},
            {"type": 18, "step": 1, "params": {"width": 4, "offset_x": 5, "offset_y": 2, "points": [[10, 20], [20, 20]]}},
            {"type": 81},
        ]
        replayed = self.path("replayed.ppm")
        result = run("edit", "replay", self.params("h.json", history), self.path("noise.ppm"), replayed)
        self.assertEqual(result.returncode, 0, result.stderr)
        current = self.path("noise.ppm")
        for i, record in enumerate(history):
            out = self.path("step%d.ppm" % i)
            type_text = str(record["type"])
            result = run("edit", "apply", type_text, self.params("r.json", record.get("params", {})), current, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            current = out
        with open(current, "rb") as a, open(replayed, "rb") as b:
            self.assertEqual(a.read(), b.read())
        self.assertEqual(read_ppm(replayed)[:2], (30, 40))

    def test_text_record_draws_through_the_offscreen_platform(self):
        black = self.write("black.ppm", ppm(80, 40, [0] * 80 * 40 * 3))
        out = self.path("text.ppm")
        result = run("edit", "apply", "26",
                     self.params("t.json", {"left": 5, "top": 5, "right": 75, "bottom": 35, "text": "Hello",
                                            "size": 14, "color": "0xFFFFFF"}), black, out)
        self.assertEqual(result.returncode, 0, result.stderr)
        pixels = read_ppm(out)[2]
        self.assertGreater(sum(1 for v in pixels if v > 128), 30)
        for y in (0, 1, 2, 3, 4, 36, 38):
            self.assertEqual(pixels[y * 240:(y + 1) * 240], bytes(240))

    def test_bad_input_is_refused_without_output(self):
        out = self.path("never.ppm")
        cases = [
            ("10", {"light": "x"}, self.path("noise.ppm")),
            ("99", {}, self.path("noise.ppm")),
            ("10", {}, self.write("short.ppm", b"P6\n100 100\n255\n\x00\x01")),
            ("10", {}, self.write("huge.ppm", b"P6\n65535 65535\n255\n")),
        ]
        for type_text, params, picture in cases:
            result = run("edit", "apply", type_text, self.params("b.json", params), picture, out)
            self.assertNotEqual(result.returncode, 0, (type_text, params))
            self.assertTrue(result.stderr)
            self.assertFalse(os.path.exists(out))
        self.write("bad.json", "[{\"type\": 10, \"params\": {\"light\": 5}}, {\"type\": 10, \"params\": 5}]")
        result = run("edit", "replay", self.path("bad.json"), self.path("noise.ppm"), out)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"record 2", result.stderr)


if __name__ == "__main__":
    unittest.main()
