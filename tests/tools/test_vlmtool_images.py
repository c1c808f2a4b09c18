"""vlmtool convert/import/picture, checked from outside: the real binary, ImageMagick's convert and
identify, exiftool, and Python's json and hashlib."""
import hashlib
import json
import os
import pty
import struct
import subprocess
import tempfile
import time
import unittest

VLMTOOL = os.environ["VLMTOOL"]
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
IDENTIFY = "/usr/bin/identify" if os.path.exists("/usr/bin/identify") else "identify"


def run(*args, stdin=None):
    return subprocess.run([VLMTOOL, *args], capture_output=True, input=stdin)


def magick(*args):
    subprocess.run([CONVERT, *args], check=True, capture_output=True)


def identify(path, fmt="%m %w %h"):
    out = subprocess.run([IDENTIFY, "-format", fmt, path + "[0]"], check=True, capture_output=True).stdout
    return out.decode().split()


def pixels(path):
    """The picture as ImageMagick decodes it: raw RGB bytes."""
    return subprocess.run([CONVERT, path + "[0]", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class ImageToolTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def picture(self, name, width, height, *extra):
        """A picture with a gradient and a red corner, in the format of its extension."""
        path = self.path(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        magick("-size", f"{width}x{height}", "gradient:navy-gold", "-fill", "red",
               "-draw", f"rectangle 0,0 {width // 5},{height // 5}", "-depth", "8", *extra, path)
        return path

    def ok(self, *args, stdin=None):
        result = run(*args, stdin=stdin)
        self.assertEqual(result.returncode, 0, (args, result.stderr))
        return result

    def fails(self, *args):
        result = run(*args)
        self.assertEqual(result.returncode, 1, (args, result.stdout))
        return result.stderr.decode().strip()


class ConvertTest(ImageToolTest):
    def test_operations_apply_in_the_given_order(self):
        source = self.picture("src.png", 300, 200)
        cases = [
            (["--fit", "100x100"], (100, 66)),
            (["--fit", "600x600"], (600, 400)),
            (["--fill", "50x80"], (50, 80)),          # landscape into portrait: turned, then cut
            (["--rotate", "90"], (200, 300)),
            (["--rotate", "-90"], (200, 300)),
            (["--rotate", "180"], (300, 200)),
            (["--rotate", "45"], (354, 354)),
            (["--crop", "10,20,110,70"], (100, 50)),
            (["--crop", "0,0,100,50", "--rotate", "90"], (50, 100)),
            (["--rotate", "90", "--crop", "0,0,100,50"], (100, 50)),
            (["--fit", "150x150", "--hq", "--mirror"], (150, 100)),
        ]
        for operations, size in cases:
            out = self.path("out.png")
            self.ok("convert", source, out, *operations)
            self.assertEqual(identify(out), ["PNG", str(size[0]), str(size[1])], operations)

    def test_turns_and_mirror_move_the_red_corner(self):
        source = self.picture("src.bmp", 40, 20)
        corner = lambda path, x, y: pixels(path)[(y * int(identify(path)[1]) + x) * 3:][:3]
        red = b"\xff\x00\x00"
        cases = [([], (1, 1)), (["--mirror"], (38, 1)), (["--rotate", "90"], (18, 1)),
                 (["--rotate", "270"], (1, 38)), (["--rotate", "180"], (38, 18))]
        for operations, (x, y) in cases:
            out = self.path("out.bmp")
            self.ok("convert", source, out, *operations)
            self.assertEqual(corner(out, x, y), red, operations)

    def test_every_writable_type_is_chosen_by_extension_or_code(self):
        source = self.picture("src.png", 64, 48)
        expected = pixels(source)
        for extension, magick_name in [("bmp", "BMP3"), ("pcx", "PCX"), ("tif", "TIFF"), ("tga", "TGA"),
                                       ("psd", "PSD"), ("png", "PNG")]:
            out = self.path("out." + extension)
            self.ok("convert", source, out)
            self.assertEqual(identify(out)[0], magick_name)
            if extension != "tga":  # ImageMagick shows a bottom-up TGA without turning it upright
                self.assertEqual(pixels(out), expected, extension)
        for extension in ("wmf", "emf"):
            out = self.path("out." + extension)
            self.ok("convert", source, out)
            back = self.path("back.png")
            self.ok("convert", out, back)
            self.assertEqual(pixels(back), expected, extension)
        out = self.path("out.dat")
        self.ok("convert", source, out, "--type", "3")
        with open(out, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        self.ok("convert", source, out, "--type", "jpg")
        self.assertEqual(identify(out)[0], "JPEG")

    def test_jpeg_quality_is_the_one_asked_for(self):
        source = self.picture("src.png", 200, 150)
        sizes = {}
        for quality in ("20", "90"):
            out = self.path(f"q{quality}.jpg")
            self.ok("convert", source, out, "--quality", quality)
            self.assertEqual(identify(out, "%Q"), [quality])
            sizes[quality] = os.path.getsize(out)
        self.assertLess(sizes["20"], sizes["90"])
        default = self.path("default.jpg")
        self.ok("convert", source, default)
        self.assertEqual(identify(default, "%Q"), ["75"])

    def test_gif_asks_before_writing_png_data(self):
        source = self.picture("src.png", 20, 10)
        out = self.path("out.gif")
        result = self.ok("convert", source, out, stdin=b"n\n")
        self.assertIn(b"Saving GIF files not supported because of licensing issues.\n Save as PNG file?",
                      result.stderr)
        self.assertFalse(os.path.exists(out))
        self.ok("convert", source, out, stdin=b"")
        self.assertFalse(os.path.exists(out))
        self.ok("convert", source, out, stdin=b"y\n")
        self.assertEqual(identify(out)[0], "PNG")

    def test_failures_name_the_file_and_the_error(self):
        source = self.picture("src.png", 20, 10)
        fake = self.path("fake.jpeg")
        with open(source, "rb") as f, open(fake, "wb") as g:
            g.write(f.read())
        cases = [
            (("convert", self.path("missing.png"), self.path("o.png")), self.path("missing.png") + ": error on file open"),
            (("convert", fake, self.path("o.png")), fake + ": bad JPG file"),
            (("convert", source, self.path("o.png"), "--crop", "0,0,50,50"), source + ": bad user param"),
            (("convert", source, self.path("o.unknown")), None),
            (("convert", source, self.path("o.wbmp")), self.path("o.wbmp") + ": bad user param"),
            (("convert", source, self.path("o.png"), "--fit", "10"), "Size must be WxH: 10"),
            (("convert", source, self.path("o.png"), "--quality", "101"), "Quality must be 0-100: 101"),
            (("convert", source, self.path("no/such/dir/o.png")), self.path("no/such/dir/o.png") + ": error on file open"),
        ]
        for args, text in cases:
            message = self.fails(*args)
            if text:
                self.assertEqual(message, text, args)
        self.assertFalse(os.path.exists(self.path("o.png")))


class ImportTest(ImageToolTest):
    def setUp(self):
        super().setUp()
        self.lib = self.path("lib.vlm")
        self.ok("create", self.lib)

    def dump(self):
        return json.loads(self.ok("dump", self.lib).stdout)

    def extract(self, photo, kind):
        out = self.path(f"extract-{kind}")
        self.ok("extract", self.lib, photo, str(kind), out)
        return out

    def folder(self):
        """photos/a.jpg (+ a.WAV), b.png, broken.jpg, notes.txt, sub/c.tif"""
        a = self.picture("photos/a.jpg", 1000, 500)
        subprocess.run(["exiftool", "-q", "-overwrite_original", "-DateTimeOriginal=2020:09:12 11:49:38", a],
                       check=True)
        with open(self.path("photos", "a.WAV"), "wb") as f:
            f.write(b"RIFF" + os.urandom(200))
        self.picture("photos/b.png", 300, 400)
        with open(self.path("photos", "broken.jpg"), "wb") as f:
            f.write(b"\xff\xd8\xff\xe0 not really a jpeg")
        with open(self.path("photos", "notes.txt"), "w") as f:
            f.write("not a picture")
        self.picture("photos/sub/c.tif", 120, 90)
        return self.path("photos")

    def test_file_names_become_latin1_photo_names_or_are_reported(self):
        self.picture("named/Caf\u00e9 Z\u00fcrich.png", 40, 30)
        self.picture("named/\u6f22.png", 40, 30)
        result = run("import", self.lib, self.path("named"))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("has characters a library cannot hold", result.stderr.decode())
        photos = self.dump()["photos"]
        self.assertEqual([photo["name"] for photo in photos], ["Caf\u00e9 Z\u00fcrich.png"])

    def test_folders_import_in_name_order_with_every_stored_picture(self):
        photos = self.folder()
        result = run("import", self.lib, photos)
        self.assertEqual(result.returncode, 1, result.stderr)  # broken.jpg failed, the rest went in
        self.assertEqual(result.stderr.decode().strip(), self.path("photos", "broken.jpg") + ": bad JPG file")
        self.assertEqual(result.stdout.decode().strip(), "3 of 4 photos imported")
        self.assertNotIn(b"\r", result.stderr)  # no progress line when stderr is not a terminal

        entries = self.dump()["photos"]
        self.assertEqual([e["name"] for e in entries], ["a.jpg", "b.png", "c.tif"])
        sources = {"a.jpg": ("photos/a.jpg", "jpg", (800, 400), (150, 75)),
                   "b.png": ("photos/b.png", "png", (450, 600), (75, 100)),
                   "c.tif": ("photos/sub/c.tif", "tif", (800, 600), (133, 100))}
        for entry in entries:
            source, original_type, full, thumb = sources[entry["name"]]
            items = {i["name"]: bytes.fromhex(i["value_hex"]) for i in entry["items"]}
            self.assertEqual(items["Original Type"], original_type.encode() + b"\0" * 5)
            self.assertEqual(entry["files"]["1"]["sha256"], sha256(self.path(source)))
            self.assertEqual(identify(self.extract(entry["name"], 3)), ["JPEG", str(full[0]), str(full[1])])
            self.assertEqual(identify(self.extract(entry["name"], 4)), ["JPEG", str(thumb[0]), str(thumb[1])])
            self.assertEqual("5" in entry["files"], entry["name"] == "a.jpg")
        self.assertEqual(entries[0]["files"]["5"]["sha256"], sha256(self.path("photos", "a.WAV")))

    def test_jpeg_qualities_come_from_the_library_options(self):
        source = self.picture("one.png", 640, 480)
        self.ok("options", "set", self.lib, "--string", "JPEG_ThumbnailQuality", "30")
        self.ok("options", "set", self.lib, "--string", "JPEG_FullScreenQuality", "92")
        self.ok("import", self.lib, source)
        self.assertEqual(identify(self.extract("one.png", 4), "%Q"), ["30"])
        self.assertEqual(identify(self.extract("one.png", 3), "%Q"), ["92"])
        other = self.path("other.vlm")
        self.ok("create", other)
        self.ok("import", other, source)
        out = self.path("default-thumb")
        self.ok("extract", other, "one.png", "4", out)
        self.assertEqual(identify(out, "%Q"), ["75"])

    def test_date_column_takes_exif_date_or_file_time(self):
        self.ok("columns", "add", self.lib, "--name", "Taken", "--type", "2", "--id", "D",
                "--display-format", '%m%cm/%d%cd/%Y%s"%n"%h%ct:%M%ct:%S %p', "--field-name", "Date",
                "--field-name-2", "Time")
        self.ok("columns", "add", self.lib, "--name", "Note", "--type", "0", "--id", "N", "--display-format", "%1",
                "--input-format", "%1", "--field-name", "Note")
        with_exif = self.picture("exif.jpg", 64, 48)
        subprocess.run(["exiftool", "-q", "-overwrite_original", "-DateTimeOriginal=2020:09:12 11:49:38", with_exif],
                       check=True)
        without = self.picture("plain.png", 64, 48)
        stamp = time.mktime((2019, 3, 4, 5, 6, 7, 0, 0, -1))
        os.utime(without, (stamp, stamp))
        self.ok("import", self.lib, with_exif, without, "--date-column", "Taken")
        values = {e["name"]: {i["name"]: bytes.fromhex(i["value_hex"]) for i in e["items"]}["$D"]
                  for e in self.dump()["photos"]}
        self.assertEqual(struct.unpack("<4I", values["exif.jpg"]), (2020, 9, 12, 11 * 3600 + 49 * 60 + 38 + 1))
        self.assertEqual(struct.unpack("<4I", values["plain.png"]), (2019, 3, 4, 5 * 3600 + 6 * 60 + 7 + 1))

        self.assertEqual(self.fails("import", self.lib, with_exif, "--date-column", "Missing"), "No column named Missing")
        self.assertEqual(self.fails("import", self.lib, with_exif, "--date-column", "Note"),
                         "Column Note is not a Date/Time column")

    def test_a_file_without_a_known_extension_is_typed_by_content(self):
        source = self.picture("scan.png", 40, 30)
        os.rename(source, self.path("scan"))
        self.ok("import", self.lib, self.path("scan"))
        items = {i["name"]: bytes.fromhex(i["value_hex"]) for i in self.dump()["photos"][0]["items"]}
        self.assertEqual(items["Original Type"], b"png" + b"\0" * 5)
        out = self.path("best.bmp")
        self.assertEqual(json.loads(self.ok("picture", self.lib, "scan", "best-original", out).stdout),
                         {"width": 40, "height": 30, "chosen_kind": 0})

    def test_a_name_already_in_the_library_is_reported_and_the_rest_go_in(self):
        first = self.picture("x/same.png", 30, 20)
        self.ok("import", self.lib, first)
        second = self.picture("y/same.png", 30, 20)
        third = self.picture("y/new.png", 30, 20)
        result = run("import", self.lib, second, third)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().strip(), second + ": Duplicate File Name")
        self.assertEqual([e["name"] for e in self.dump()["photos"]], ["same.png", "new.png"])

    def test_date_column_still_found_after_a_rolled_back_photo(self):
        # The failed photo reloads the library's columns; the next photo must look its column up
        # again (AddressSanitizer reports the stale one).
        self.ok("columns", "add", self.lib, "--name", "Note", "--type", "0", "--id", "N")
        self.ok("columns", "add", self.lib, "--name", "Taken", "--type", "2", "--id", "D")
        self.ok("import", self.lib, self.picture("x/same.png", 30, 20))
        second = self.picture("y/same.png", 30, 20)
        third = self.picture("y/new.png", 30, 20)
        stamp = time.mktime((2019, 3, 4, 5, 6, 7, 0, 0, -1))
        os.utime(third, (stamp, stamp))
        result = run("import", self.lib, second, third, "--date-column", "Taken")
        self.assertEqual((result.returncode, result.stderr.decode().strip()), (1, second + ": Duplicate File Name"))
        photos = {e["name"]: {i["name"]: bytes.fromhex(i["value_hex"]) for i in e["items"]}
                  for e in self.dump()["photos"]}
        self.assertEqual(struct.unpack("<4I", photos["new.png"]["$D"]), (2019, 3, 4, 5 * 3600 + 6 * 60 + 7 + 1))

    def test_progress_line_on_a_terminal(self):
        source = self.picture("one.png", 30, 20)
        leader, follower = pty.openpty()
        process = subprocess.Popen([VLMTOOL, "import", self.lib, source], stdout=subprocess.PIPE, stderr=follower)
        os.close(follower)
        seen = b""
        while True:
            try:
                chunk = os.read(leader, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
        process.stdout.close()
        self.assertEqual(process.wait(), 0)
        os.close(leader)
        self.assertIn(b"Importing 1 of 1: one.png", seen)


class PictureTest(ImageToolTest):
    def test_each_choice_is_decoded_and_saved(self):
        lib = self.path("lib.vlm")
        self.ok("create", lib)
        source = self.picture("photo.jpg", 1000, 500)
        self.ok("import", lib, source)
        cases = [("thumbnail", (150, 75), None), ("display", (800, 400), None),
                 ("best", (1000, 500), 0), ("best-original", (1000, 500), 0)]
        for which, size, kind in cases:
            out = self.path(which + ".png")
            result = json.loads(self.ok("picture", lib, "photo.jpg", which, out).stdout)
            self.assertEqual(result, {"width": size[0], "height": size[1], "chosen_kind": kind}, which)
            self.assertEqual(identify(out), ["PNG", str(size[0]), str(size[1])], which)

        # Only a thumbnail: no display picture and no best picture.
        thumb = self.path("t.jpg")
        self.ok("convert", source, thumb, "--fit", "150x100")
        self.ok("add", lib, "--name", "only-thumb", "--thumbnail", thumb)
        self.assertEqual(json.loads(self.ok("picture", lib, "only-thumb", "thumbnail", self.path("x.png")).stdout),
                         {"width": 150, "height": 75, "chosen_kind": None})
        for which in ("display", "best"):
            self.assertIn("only-thumb", self.fails("picture", lib, "only-thumb", which, self.path("x.png")))
        self.assertEqual(self.fails("picture", lib, "nobody", "best", self.path("x.png")), "No photo named nobody")


if __name__ == "__main__":
    unittest.main()
