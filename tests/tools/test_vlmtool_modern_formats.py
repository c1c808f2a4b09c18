"""vlmtool import and convert with today's phone and web pictures, checked from outside: files made
by heif-enc, cwebp and ImageMagick, orientations set with exiftool, colours converted by Little
CMS's jpgicc, the results read back by ImageMagick, dwebp, heif-convert and exiftool."""
import hashlib
import json
import os
import struct
import subprocess
import tempfile
import unittest

VLMTOOL = os.environ["VLMTOOL"]
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def tool(*args):
    subprocess.run(args, check=True, capture_output=True)


def rgb(path, size=None):
    """The picture as ImageMagick decodes it (raw RGB bytes), optionally resized exactly."""
    extra = ["-resize", f"{size[0]}x{size[1]}!"] if size else []
    return subprocess.run([CONVERT, path + "[0]", *extra, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout


def size_of(path):
    out = subprocess.run([CONVERT, path + "[0]", "-format", "%w %h", "info:"], check=True, capture_output=True)
    return tuple(int(v) for v in out.stdout.split())


def mean_difference(a, b):
    assert len(a) == len(b), (len(a), len(b))
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def display_p3_profile():
    """A Display P3 matrix/curve profile (ICC version 2) written out here: the D50-adapted
    colorants of the P3 primaries with the sRGB curve."""
    def xyz(x, y, z):
        return b"XYZ \0\0\0\0" + struct.pack(">iii", *(round(v * 65536) for v in (x, y, z)))
    curve = b"para\0\0\0\0" + struct.pack(">HH", 3, 0) + struct.pack(
        ">5i", *(round(v * 65536) for v in (2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)))
    desc = b"desc\0\0\0\0" + struct.pack(">I", 11) + b"Display P3\0" + bytes(78)
    tags = [(b"desc", desc), (b"cprt", b"text\0\0\0\0none\0"), (b"wtpt", xyz(0.9642, 1.0, 0.8249)),
            (b"rXYZ", xyz(0.515102, 0.241196, -0.001053)), (b"gXYZ", xyz(0.291965, 0.692239, 0.041882)),
            (b"bXYZ", xyz(0.157153, 0.066564, 0.784073)), (b"rTRC", curve), (b"gTRC", curve), (b"bTRC", curve)]
    table, data = struct.pack(">I", len(tags)), b""
    for sig, body in tags:
        body += bytes(-len(body) % 4)
        table += sig + struct.pack(">II", 128 + 4 + 12 * len(tags) + len(data), len(body))
        data += body
    header = bytearray(128)
    struct.pack_into(">II", header, 0, 128 + len(table) + len(data), 0)
    struct.pack_into(">I4s4s4s", header, 8, 0x02100000, b"mntr", b"RGB ", b"XYZ ")
    header[36:40] = b"acsp"
    struct.pack_into(">3i", header, 68, *(round(v * 65536) for v in (0.9642, 1.0, 0.8249)))
    return bytes(header) + table + data


class ModernFormatsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.lib = self.path("lib.vlm")
        self.ok("create", self.lib)

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def ok(self, *args):
        result = subprocess.run([VLMTOOL, *args], capture_output=True)
        self.assertEqual(result.returncode, 0, (args, result.stderr))
        return result

    def picture(self, name, width, height):
        """A gradient with a red block in its top left corner: any turn or mirror moves the block."""
        path = self.path(name)
        tool(CONVERT, "-size", f"{width}x{height}", "gradient:navy-gold", "-fill", "red",
             "-draw", f"rectangle 0,0 {width // 4},{height // 4}", "-depth", "8", "PNG24:" + path)
        return path

    def photos(self):
        return {e["name"]: e for e in json.loads(self.ok("dump", self.lib).stdout)["photos"]}

    def extract(self, photo, kind):
        out = self.path(f"{photo}-{kind}.jpg")
        self.ok("extract", self.lib, photo, str(kind), out)
        return out

    def test_heic_avif_and_webp_import_with_their_originals_untouched(self):
        source = self.picture("src.png", 600, 400)
        os.makedirs(self.path("in"))
        makers = {
            "a.heic": ["heif-enc", "-q", "85", source, "-o"],
            "b.avif": ["heif-enc", "-A", "-q", "85", source, "-o"],
            "c.webp": ["cwebp", "-quiet", "-q", "85", source, "-o"],
            "d.webp": ["img2webp", "-lossy", "-q", "85", source, self.picture("second.png", 600, 400), "-o"],
        }
        for name, command in makers.items():
            tool(*command, self.path("in", name))
        result = self.ok("import", self.lib, self.path("in"))
        self.assertEqual(result.stdout.decode().strip(), "4 of 4 photos imported")
        photos = self.photos()
        self.assertEqual(sorted(photos), sorted(makers))
        for name in makers:
            entry = photos[name]
            items = {i["name"]: bytes.fromhex(i["value_hex"]) for i in entry["items"]}
            self.assertEqual(items["Original Type"].rstrip(b"\0"), name.split(".")[1].encode())
            self.assertEqual(entry["files"]["1"]["sha256"], sha256(self.path("in", name)))
            full, thumb = self.extract(name, 3), self.extract(name, 4)
            self.assertEqual(size_of(full), (800, 533), name)
            self.assertEqual(size_of(thumb), (150, 99), name)  # fitted from the 800 x 533 picture
            # The stored pictures are the picture (the first frame of the animation).
            self.assertLess(mean_difference(rgb(thumb), rgb(source, (150, 99))), 6, name)

    def test_convert_reads_the_new_formats_and_writes_webp(self):
        source = self.picture("src.png", 90, 60)
        tool("heif-enc", "-q", "80", source, "-o", self.path("a.heic"))
        tool("heif-convert", self.path("a.heic"), self.path("peer.png"))
        self.ok("convert", self.path("a.heic"), self.path("a.png"))
        self.assertEqual(rgb(self.path("a.png")), rgb(self.path("peer.png")))

        self.ok("convert", source, self.path("b.webp"), "--quality", "90")
        tool("dwebp", "-quiet", self.path("b.webp"), "-ppm", "-o", self.path("b.ppm"))
        self.assertLess(mean_difference(rgb(self.path("b.ppm")), rgb(source)), 4)
        self.ok("convert", self.path("b.webp"), self.path("b.png"))
        self.assertEqual(rgb(self.path("b.png")), rgb(self.path("b.ppm")))

    def test_all_eight_orientations_import_to_the_same_upright_pictures(self):
        upright = self.picture("upright.png", 300, 200)
        # Each file holds the pixels that its orientation turns back into the upright picture.
        undo = {1: [], 2: ["-flop"], 3: ["-rotate", "180"], 4: ["-flip"], 5: ["-transpose"],
                6: ["-rotate", "270"], 7: ["-transverse"], 8: ["-rotate", "90"]}
        os.makedirs(self.path("turned"))
        for value, operation in undo.items():
            path = self.path("turned", f"o{value}.jpg")
            tool(CONVERT, upright, *operation, "-quality", "95", path)
            tool("exiftool", "-q", "-overwrite_original", f"-Orientation#={value}", path)
            # The fixture itself, as an independent viewer sees it.
            shown = subprocess.run([CONVERT, path, "-auto-orient", "-depth", "8", "rgb:-"], check=True,
                                   capture_output=True).stdout
            self.assertLess(mean_difference(shown, rgb(upright)), 3, value)
        self.ok("import", self.lib, self.path("turned"))
        photos = self.photos()
        expected = rgb(upright, (150, 99))
        for value in undo:
            name = f"o{value}.jpg"
            self.assertEqual(photos[name]["files"]["1"]["sha256"], sha256(self.path("turned", name)))
            thumb, full = self.extract(name, 4), self.extract(name, 3)
            self.assertEqual(size_of(thumb), (150, 99), value)
            self.assertEqual(size_of(full), (800, 533), value)
            self.assertLess(mean_difference(rgb(thumb), expected), 4, value)
            # Upright pixels say so: no reader turns them a second time.
            for picture in (thumb, full):
                out = subprocess.run(["exiftool", "-s3", "-n", "-Orientation", picture], capture_output=True)
                self.assertIn(out.stdout.decode().strip(), ("", "1"), (value, picture))

    def test_a_display_p3_photo_is_stored_in_srgb_as_jpgicc_converts_it(self):
        profile = self.path("p3.icc")
        with open(profile, "wb") as f:
            f.write(display_p3_profile())
        # Pure red on the left, an orange on the right: P3's orange is a different sRGB orange.
        original = self.path("p3.jpg")
        tool(CONVERT, "-size", "400x300", "xc:rgb(255,0,0)", "(", "-size", "400x300", "xc:rgb(200,120,40)", ")",
             "+append", "-profile", profile, "-quality", "95", original)
        tool("jpgicc", "-q", "95", original, self.path("peer.jpg"))
        self.ok("import", self.lib, original)
        full = self.extract("p3.jpg", 3)
        self.assertEqual(size_of(full), (800, 300))
        ours, peer, raw = rgb(full, (8, 3)), rgb(self.path("peer.jpg"), (8, 3)), rgb(original, (8, 3))
        # The samples of the middle row: one pixel well inside each half.
        for x in (1, 6):
            at = (8 + x) * 3
            for c in range(3):
                self.assertLessEqual(abs(ours[at + c] - peer[at + c]), 3, (x, ours[at:at + 3], peer[at:at + 3]))
        self.assertGreater(max(abs(raw[(8 + 6) * 3 + c] - peer[(8 + 6) * 3 + c]) for c in range(3)), 10)
        self.assertEqual(self.photos()["p3.jpg"]["files"]["1"]["sha256"], sha256(original))


if __name__ == "__main__":
    unittest.main()
