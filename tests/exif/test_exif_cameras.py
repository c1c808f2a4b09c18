"""vlmtool exif and vlmtool properties from outside: real camera files (Debian's
forensics-samples-files and goexif's samples) cross-checked against exiftool -n and exiv2 -Pkyv
(values, not layout), TIFFs written by ImageMagick and edited by exiftool, goexif's crafted files,
and the whole properties list of a photo in a library."""
import glob
import json
import os
import struct
import subprocess
import tempfile
import unittest

VLMTOOL = os.environ["VLMTOOL"]
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
FORENSICS = "/usr/share/forensics-samples/original-files"
GOEXIF = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif"
ORIENTATIONS = {"upper left": 1, "lower right": 3, "upper right": 6, "lower left": 8, "undefined": 9}


def vlmtool(*args, env=None):
    return subprocess.run([VLMTOOL, *args], capture_output=True, env=env, timeout=60)


def listing(path):
    """The list lines as JSON [key, text] pairs."""
    out = vlmtool("exif", path, "--json")
    return json.loads(out.stdout)["lines"]


def main_values(lines):
    """name -> value text of the main image's tags: those before the first blank line."""
    values = {}
    for _, text in lines:
        if text == " ":
            break
        if len(text) > 33 and text[30:33] == " = " and text[:30].strip():
            values.setdefault(text[:30].strip(), text[33:])
    return values


def all_main_values(lines):
    """name -> every value text listed under that name for the main image."""
    values = {}
    for _, text in lines:
        if text == " ":
            break
        if len(text) > 33 and text[30:33] == " = " and text[:30].strip():
            values.setdefault(text[:30].strip(), []).append(text[33:])
    return values


def same_exposure(text, seconds):
    if text.endswith(" of a second"):
        # The denominator is shown rounded to a whole number.
        return abs(float(text[2:-len(" of a second")]) - 1 / seconds) <= 0.5 + 1e-6
    return abs(float(text[:-len(" seconds")]) - seconds) <= 0.0005


def rational(text):
    n, d = text.split("/")
    return int(n) / int(d)


def whole_jpeg(source, target, body):
    """goexif's samples are cut after their Exif segment: keep the start of the file up to it and
    close it with a small complete picture, so that every reader sees a whole JPEG."""
    with open(source, "rb") as f:
        data = f.read()
    at = 2
    while at + 4 <= len(data):
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        end = at + 2 + length
        if data[at + 1] == 0xE1 and data[at + 4:at + 10] == b"Exif\0\0":
            if end > len(data):
                return False
            with open(target, "wb") as out:
                out.write(data[:end] + body)
            return True
        at = end
    return False


class Peers:
    def __init__(self, paths):
        tags = ["-IFD0:Make", "-IFD0:Model", "-IFD0:Orientation", "-ExifIFD:ExposureTime", "-ExifIFD:FNumber",
                "-ExifIFD:DateTimeOriginal"]
        out = subprocess.run(["exiftool", "-n", "-j", "-G1", *tags, *paths], capture_output=True).stdout
        self.exiftool = {row["SourceFile"]: row for row in json.loads(out)}

    @staticmethod
    def exiv2(path):
        out = subprocess.run(["exiv2", "-Pkyv", path], capture_output=True).stdout.decode("latin-1")
        values = {}
        for row in out.splitlines():
            parts = row.split(None, 2)
            if len(parts) == 3:
                values.setdefault(parts[0], parts[2])
        return values


@unittest.skipUnless(os.path.isdir(FORENSICS) and os.path.isdir(GOEXIF), "camera sample packages missing")
class CameraFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        body_file = os.path.join(cls.tmp.name, "body.jpg")
        subprocess.run([CONVERT, "-size", "8x8", "xc:gray", "-strip", body_file], check=True)
        with open(body_file, "rb") as f:
            body = f.read()[2:]
        cls.files = sorted(glob.glob(FORENSICS + "/pic*/*.jpg") + glob.glob(FORENSICS + "/pic*/*.JPG"))
        for sample in sorted(glob.glob(GOEXIF + "/samples/*.jpg")):
            target = os.path.join(cls.tmp.name, os.path.basename(sample))
            if whole_jpeg(sample, target, body):
                cls.files.append(target)
        cls.peers = Peers(cls.files)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_a_camera_file_lists_its_known_lines(self):
        lines = [text for _, text in listing(FORENSICS + "/pic1/IMG_1054.JPG")]
        self.assertEqual(lines[0], "   Inbedded Camera Information<=>Image File Directory(\"IFD\") for Main Image")
        self.assertEqual(lines[1:4], ["                          Make = Canon",
                                      "                         Model = Canon PowerShot SX530 HS ",
                                      "                     Date/Time = 2020:09:12 11:46:40"])
        for line in ["            Date Time Original = 2020:09:12 11:49:38",
                     "                      F Number = 4.5",
                     "                 Exposure Time = 1/800 of a second",
                     "                   Orientation = upper left",
                     "   Inbedded Camera Information<=>Image File Directory(\"IFD\") for Imbedded Thumbnail Image"]:
            self.assertIn(line, lines)
        # F Number (key 50) before Exposure Time (70) though the camera wrote them the other way.
        self.assertLess(lines.index("                      F Number = 4.5"),
                        lines.index("                 Exposure Time = 1/800 of a second"))

    def test_values_agree_with_exiftool_and_exiv2(self):
        # A tag can appear in the main directory and in its Exif sub-directory (both listed under
        # the main image): the peer's value must be one of ours. Empty texts make no line.
        checked = {"Make": 0, "Model": 0, "Exposure Time": 0, "F Number": 0, "Date Time Original": 0,
                   "Orientation": 0}
        for path in self.files:
            ours = all_main_values(listing(path))
            tool = self.peers.exiftool[path]
            exiv2 = Peers.exiv2(path)
            with self.subTest(path=path):
                for name, tag, key in [("Make", "IFD0:Make", "Exif.Image.Make"),
                                       ("Model", "IFD0:Model", "Exif.Image.Model"),
                                       ("Date Time Original", "ExifIFD:DateTimeOriginal", "Exif.Photo.DateTimeOriginal")]:
                    if str(tool.get(tag, "")).strip():
                        texts = [t.rstrip(" ") for t in ours[name]]
                        self.assertIn(str(tool[tag]).rstrip(" "), texts)
                        self.assertIn(exiv2[key].rstrip(" "), texts)
                        checked[name] += 1
                if tool.get("ExifIFD:ExposureTime"):
                    seconds = tool["ExifIFD:ExposureTime"]
                    self.assertTrue(any(same_exposure(text, seconds) for text in ours["Exposure Time"]),
                                    (ours["Exposure Time"], seconds))
                    self.assertAlmostEqual(rational(exiv2["Exif.Photo.ExposureTime"]), seconds, places=6)
                    checked["Exposure Time"] += 1
                if "ExifIFD:FNumber" in tool:
                    numbers = [float(t) for t in ours["F Number"]]
                    for peer in (tool["ExifIFD:FNumber"], rational(exiv2["Exif.Photo.FNumber"])):
                        self.assertTrue(any(abs(n - peer) <= 0.05 for n in numbers), (numbers, peer))
                    checked["F Number"] += 1
                if "IFD0:Orientation" in tool:
                    numbers = [ORIENTATIONS.get(t) or int(t) for t in ours["Orientation"]]
                    self.assertIn(tool["IFD0:Orientation"], numbers)
                    self.assertIn(int(exiv2["Exif.Image.Orientation"]), numbers)
                    checked["Orientation"] += 1
        for name, count in checked.items():
            self.assertGreaterEqual(count, 30, name)

    def test_plain_output_is_the_json_lines_as_bytes(self):
        path = FORENSICS + "/pic2/IMG_20200608_111614.jpg"
        plain = vlmtool("exif", path).stdout.decode("latin-1").split("\n")
        self.assertEqual(plain[:-1], [text for _, text in listing(path)])
        self.assertEqual(plain[-1], "")


class Tiffs(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.tif = os.path.join(self.tmp.name, "t.tif")
        subprocess.run([CONVERT, "-size", "4x3", "xc:red", self.tif], check=True)

    def tearDown(self):
        self.tmp.cleanup()

    def white_point(self):
        out = subprocess.run(["exiftool", "-n", "-j", "-IFD0:WhitePoint", "-IFD0:Make", self.tif],
                             capture_output=True, check=True).stdout
        return json.loads(out)[0]

    def test_the_last_value_of_a_directory_written_last_is_read(self):
        for edit in [None, "-Make=Foo"]:
            if edit:
                subprocess.run(["exiftool", "-overwrite_original", edit, self.tif], check=True, capture_output=True)
            lines = [text for _, text in listing(self.tif)]
            with self.subTest(edit=edit):
                self.assertEqual(lines[0], "   Inbedded Camera Information<=>Image File Directory(\"IFD\") for Image #1")
                self.assertEqual(lines[-1], " ")
                values = main_values([[0, t] for t in lines])
                peer = [float(v) for v in str(self.white_point()["WhitePoint"]).split()]
                ours = [rational(v) for v in values["White Point"].split(", ")]
                self.assertEqual(len(ours), 2)
                for a, b in zip(ours, peer):
                    self.assertAlmostEqual(a, b, places=4)
                self.assertEqual(values["Image Width"], "4 ")
                if edit:
                    self.assertEqual(values["Make"], "Foo")

    def test_every_file_name_ending_and_error_line(self):
        cases = [
            (self.tif, 0, "   Inbedded Camera Information<=>Image File Directory(\"IFD\") for Image #1"),
            (os.path.join(self.tmp.name, "missing.jpg"), 1, "Error - Cannot open file"),
        ]
        bad = os.path.join(self.tmp.name, "bad.tiff")
        with open(bad, "wb") as f:
            f.write(b"II\x2a\x01\x08\0\0\0")
        cases.append((bad, 1, "Error reading Exif data from file - possibly corrupted data"))
        png = os.path.join(self.tmp.name, "a.jpeg")
        subprocess.run([CONVERT, "-size", "4x3", "xc:red", "png:" + png], check=True)
        cases.append((png, 1, "Error - File is not a JPEG File"))
        for path, status, first in cases:
            out = vlmtool("exif", path)
            with self.subTest(path=path):
                self.assertEqual(out.returncode, status)
                self.assertEqual(out.stdout.decode("latin-1").split("\n")[0], first)

    def test_several_files_in_one_run(self):
        out = vlmtool("exif", self.tif, self.tif, "--json")
        files = json.loads(out.stdout)["files"]
        self.assertEqual([f["file"] for f in files], [self.tif, self.tif])
        self.assertEqual(files[0]["lines"], listing(self.tif))


@unittest.skipUnless(os.path.isdir(GOEXIF), "golang-github-rwcarlsen-goexif-dev missing")
class CraftedFiles(unittest.TestCase):
    def test_loops_huge_tags_and_huge_offsets_end_quickly(self):
        for name in ["infinite_loop_exif.jpg", "huge_tag_exif.jpg", "max_uint32_exif.jpg"]:
            out = vlmtool("exif", GOEXIF + "/corrupt/" + name)
            with self.subTest(name=name):
                self.assertIn(out.returncode, (0, 1))
                self.assertEqual(out.stderr, b"")  # a sanitizer build reports here
                lines = out.stdout.decode("latin-1").split("\n")
                self.assertGreater(len(lines), 1)
                self.assertLess(len(lines), 5000)


class Properties(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.lib = os.path.join(self.tmp.name, "lib.vlm")
        self.env = dict(os.environ, TZ="UTC")
        self.assertEqual(vlmtool("create", self.lib).returncode, 0)

    def tearDown(self):
        self.tmp.cleanup()

    def picture(self, name, size, *extra):
        path = os.path.join(self.tmp.name, name)
        subprocess.run([CONVERT, "-size", size, "gradient:navy-gold", *extra, path], check=True)
        return path

    def add(self, name, *args):
        out = vlmtool("add", self.lib, "--name", name, "--time", "1600000000", *args)
        self.assertEqual(out.returncode, 0, out.stderr)

    def properties(self, name):
        out = vlmtool("properties", self.lib, name, env=self.env)
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout.decode("latin-1").split("\n")[:-1]

    def test_picture_lines_then_the_originals_camera_data(self):
        original = self.picture("camera.jpg", "64x48")
        subprocess.run(["exiftool", "-overwrite_original", "-Make=Vellum Cam", "-Model=VC 1",
                        "-ExposureTime=1/250", "-FNumber=5.6", "-Orientation#=6", original],
                       check=True, capture_output=True)
        thumb = self.picture("thumb.jpg", "16x12")
        full = self.picture("full.jpg", "32x24")
        sound = os.path.join(self.tmp.name, "s.wav")
        with open(sound, "wb") as f:
            f.write(b"RIFF" + bytes(996))
        self.add("one.jpg", "--original", original, "--thumbnail", thumb, "--full-screen", full, "--sound", sound)
        stamp = ", Last Modified on Sun Sep 13 12:26:40 2020"
        lines = self.properties("one.jpg")
        self.assertEqual(lines[:4], [
            "            Thumbnail Picture  = 16x12, Image size = %d%s" % (os.path.getsize(thumb), stamp),
            "          Full Screen Picture  = 32x24, Image size = %d%s" % (os.path.getsize(full), stamp),
            "               Recording size  = 1000" + stamp,
            "               Original Image  = 64x48, Image size = %d, Type = jpg%s" % (os.path.getsize(original), stamp),
        ])
        self.assertEqual(lines[4:], vlmtool("exif", original).stdout.decode("latin-1").split("\n")[:-1])
        values = main_values([[0, t] for t in lines[4:]])
        self.assertEqual(values["Make"], "Vellum Cam")
        self.assertEqual(values["Exposure Time"], "1/250 of a second")
        self.assertEqual(values["F Number"], "5.6")
        self.assertEqual(values["Orientation"], "upper right")

    def test_a_tiff_original_and_a_photo_without_one(self):
        tif = self.picture("scan.tif", "20x10")
        self.add("scan.tif", "--original", tif, "--high-res", self.picture("hr.jpg", "10x5"))
        lines = self.properties("scan.tif")
        self.assertEqual(lines[0], "    Modified Original/High Res = 10x5, Image size = %d, Last Modified on "
                                   "Sun Sep 13 12:26:40 2020" % os.path.getsize(os.path.join(self.tmp.name, "hr.jpg")))
        self.assertTrue(lines[1].endswith(", Type = tif, Last Modified on Sun Sep 13 12:26:40 2020"), lines[1])
        self.assertEqual(lines[2], "   Inbedded Camera Information<=>Image File Directory(\"IFD\") for Image #1")
        self.assertEqual(lines[-1], " ")

        self.add("thumb only", "--thumbnail", self.picture("t.jpg", "8x6"))
        lines = self.properties("thumb only")
        self.assertEqual(lines[1:], ["File does not contain Exif data"])
        self.assertNotEqual(vlmtool("properties", self.lib, "nobody").returncode, 0)


if __name__ == "__main__":
    unittest.main()
