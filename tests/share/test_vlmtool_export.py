"""vlmtool export, checked from outside: the real binary; ImageMagick makes and measures the
pictures, xmllint and ElementTree read the XML, configparser the ini, wave the sounds."""
import configparser
import filecmp
import os
import subprocess
import tempfile
import time
import unittest
import wave
import xml.etree.ElementTree as ET

VLMTOOL = os.environ["VLMTOOL"]
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
IDENTIFY = "/usr/bin/identify" if os.path.exists("/usr/bin/identify") else "identify"


def run(*args):
    return subprocess.run([VLMTOOL, *args], capture_output=True)


def identify(path, fmt="%m %w %h"):
    out = subprocess.run([IDENTIFY, "-format", fmt, path + "[0]"], check=True, capture_output=True).stdout
    return out.decode().split()


class ExportTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.lib = self.path("Photos.vlm")
        self.out = self.path("out")
        os.mkdir(self.out)
        self.ok("create", self.lib)

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def ok(self, *args):
        result = run(*args)
        self.assertEqual(result.returncode, 0, (args, result.stderr.decode(errors="replace")))
        return result.stdout.decode()

    def picture(self, name, width, height):
        path = self.path(name)
        subprocess.run([CONVERT, "-size", f"{width}x{height}", "gradient:navy-gold", path], check=True)
        return path

    def sound(self, name, frames=800):
        path = self.path(name)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(8000)
            w.writeframes(bytes(range(256)) * (frames * 2 // 256))
        return path

    def add(self, name, original=None, *extra):
        args = ["add", self.lib, "--name", name]
        if original:
            args += ["--original", original]
        self.ok(*args, *extra)

    def export(self, *options):
        return run("export", self.lib, self.out, *options)

    def files(self):
        return sorted(os.listdir(self.out))

    def xml(self):
        path = os.path.join(self.out, "Photos.xml")
        lint = subprocess.run(["xmllint", "--noout", path], capture_output=True)
        self.assertEqual(lint.returncode, 0, lint.stderr.decode(errors="replace"))
        return ET.parse(path).getroot()

    def xpath(self, expression):
        path = os.path.join(self.out, "Photos.xml")
        return subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True,
                              check=True).stdout.decode("latin-1").strip()

    def ini(self):
        parser = configparser.RawConfigParser(strict=True, delimiters=("=",))
        parser.optionxform = str
        with open(os.path.join(self.out, "Photos.ini"), encoding="latin-1") as f:
            parser.read_file(f)
        return parser


class Pictures(ExportTest):
    def test_boxes_fit_or_copy_by_the_rules(self):
        big = self.picture("big.jpg", 3000, 2000)
        small = self.picture("small.jpg", 400, 300)
        tif = self.path("scan.tif")
        subprocess.run([CONVERT, "-size", "300x200", "gradient:red-blue", tif], check=True)
        self.add("big", big)
        self.add("small", small)
        self.add("scan", tif)
        cases = [  # options, {file: (format, width, height)}, unchanged copies
            ([], {"big.jpg": ("JPEG", "600", "400"), "small.jpg": ("JPEG", "400", "300"),
                  "scan.tif": ("TIFF", "300", "200")}, ["small.jpg", "scan.tif"]),
            (["--size", "1", "--enlarge"], {"big.jpg": ("JPEG", "800", "533"),
                                            "small.jpg": ("JPEG", "800", "600"),
                                            "scan.jpg": ("JPEG", "800", "533")}, []),
            # One zero side of a custom box is unbounded: the other side alone decides.
            (["--custom", "0x500"], {"big.jpg": ("JPEG", "750", "500"), "small.jpg": ("JPEG", "400", "300"),
                                     "scan.tif": ("TIFF", "300", "200")}, ["small.jpg"]),
            (["--custom", "1000x0", "--enlarge"], {"big.jpg": ("JPEG", "1000", "666"),
                                                   "small.jpg": ("JPEG", "1000", "750"),
                                                   "scan.jpg": ("JPEG", "1000", "666")}, []),
            # Largest size with the original: the stored files as they are, with their own extension.
            (["--size", "5", "--original"], {"big.jpg": ("JPEG", "3000", "2000"),
                                             "small.jpg": ("JPEG", "400", "300"),
                                             "scan.tif": ("TIFF", "300", "200")}, ["big.jpg", "scan.tif"]),
        ]
        for options, expected, unchanged in cases:
            with self.subTest(options=options):
                for name in os.listdir(self.out):
                    os.remove(os.path.join(self.out, name))
                self.ok("export", self.lib, self.out, *options)
                self.assertEqual(self.files(), sorted(expected))
                for name, (fmt, width, height) in expected.items():
                    self.assertEqual(identify(os.path.join(self.out, name)), [fmt, width, height], name)
                for name in unchanged:
                    stem = name.rsplit(".", 1)[0]
                    extracted = self.path("extracted")
                    self.ok("extract", self.lib, stem, "original", extracted)
                    self.assertTrue(filecmp.cmp(extracted, os.path.join(self.out, name), shallow=False), name)

    def test_quality_comes_from_the_library_text_clamped(self):
        self.add("big", self.picture("big.jpg", 1200, 800))
        for high, full, original, flag, quality in [
            ("60", "90", "75", [], "90"),
            ("abc", "20", "75", [], "75"),
            ("500", "20", "75", [], "100"),
            ("90", "90", "-5", ["--original"], "1"),
            ("90", "90", "x", ["--original"], "75"),
        ]:
            with self.subTest(high=high, full=full, original=original):
                self.ok("options", "set", self.lib, "--string", "JPEG_HighResQuality", high)
                self.ok("options", "set", self.lib, "--string", "JPEG_FullScreenQuality", full)
                self.ok("options", "set", self.lib, "--string", "JPEG_OriginalQuality", original)
                self.ok("export", self.lib, self.out, "--on-duplicate", "replace", *flag)
                self.assertEqual(identify(os.path.join(self.out, "big.jpg"), "%Q"), [quality])


class SoundsAndDuplicates(ExportTest):
    def test_sounds_only_writes_wave_files_and_still_the_information(self):
        snd = self.sound("s.wav")
        self.add("a", self.picture("a.jpg", 100, 80), "--sound", snd)
        self.add("b", self.picture("b.jpg", 100, 80))
        self.ok("export", self.lib, self.out, "--custom", "0x0", "--sound")
        self.assertEqual(self.files(), ["a.wav"])
        with wave.open(os.path.join(self.out, "a.wav")) as w:
            self.assertEqual((w.getnchannels(), w.getframerate(), w.getnframes()), (1, 8000, 768))
        self.ok("export", self.lib, self.out, "--custom", "0x0", "--ini", "--xml")
        self.assertEqual(self.files(), ["Photos.ini", "Photos.xml", "a.wav"])
        self.assertEqual(self.ini().sections(), ["a", "b"])
        # A second sounds-only export with Add numbers the wave file only.
        self.ok("export", self.lib, self.out, "--custom", "0x0", "--sound", "--on-duplicate", "add")
        self.assertIn("a(1).wav", self.files())
        self.ok("export", self.lib, self.out, "--sound", "--on-duplicate", "add")
        self.assertTrue({"a(2).wav", "a(2).jpg", "b.jpg"} <= set(self.files()), self.files())

    def test_add_numbers_and_continues_a_trailing_count(self):
        self.add("p", self.picture("p.jpg", 100, 80))
        self.add("q(3)", self.picture("q.jpg", 100, 80))
        self.add("r(12)", self.picture("r.jpg", 100, 80))
        self.ok("export", self.lib, self.out)
        self.ok("export", self.lib, self.out, "--on-duplicate", "add")
        self.ok("export", self.lib, self.out, "--on-duplicate", "add")
        self.assertEqual(self.files(), ["p(1).jpg", "p(2).jpg", "p.jpg", "q(3).jpg", "q(4).jpg", "q(5).jpg",
                                        "r(12)(1).jpg", "r(12)(2).jpg", "r(12).jpg"])

    def test_skip_replace_and_stop(self):
        self.add("p", self.picture("p.jpg", 100, 80))
        target = os.path.join(self.out, "p.jpg")
        with open(target, "wb") as f:
            f.write(b"old")
        result = self.export("--xml")
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"Duplicate file name", result.stderr)
        self.assertEqual(self.files(), ["p.jpg"])  # stopped: no XML either
        self.ok("export", self.lib, self.out, "--on-duplicate", "skip", "--xml")
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"old")
        self.assertEqual(self.xpath("count(//Image)"), "1")  # skipped photos are still described
        self.ok("export", self.lib, self.out, "--on-duplicate", "replace")
        self.assertEqual(identify(target), ["JPEG", "100", "80"])


class Information(ExportTest):
    def columns(self):
        self.ok("columns", "add", self.lib, "--name", "Title", "--type", "0", "--id", "T")
        self.ok("columns", "add", self.lib, "--name", "Notes", "--type", "1", "--id", "N")
        self.ok("columns", "add", self.lib, "--name", "Taken", "--type", "2", "--id", "D")
        self.ok("columns", "add", self.lib, "--name", "Event", "--type", "3", "--id", "E",
                "--display-format", '%1%s", "')
        self.ok("columns", "add", self.lib, "--name", "Persons", "--type", "4", "--id", "P",
                "--display-format", "%1 %2", "--field-name", "First", "--field-name-2", "Last")

    def test_ini_keeps_one_section_per_photo_and_one_line_per_value(self):
        self.columns()
        self.add("a.jpg", self.picture("a.jpg", 50, 40), "--item", "$N=one\r\ntwo\rthree\n[forged]\nx = y")
        self.add("b.jpg", self.picture("b.jpg", 50, 40))
        self.ok("set", self.lib, "a.jpg", "Title", "Beach")
        self.ok("set", self.lib, "a.jpg", "Taken", "2003-05-12")
        self.ok("set", self.lib, "a.jpg", "E", "Holiday", "Summer")
        self.ok("set", self.lib, "a.jpg", "Persons", "Ann|Lee", "Bob")
        self.ok("set", self.lib, "b.jpg", "Title", "Hill")
        self.ok("export", self.lib, self.out, "--ini")
        with open(os.path.join(self.out, "Photos.ini"), "a", encoding="latin-1") as f:
            f.write("[mine]\nkeep = this\n\n")
        self.ok("set", self.lib, "a.jpg", "Title", "Dune")
        self.ok("export", self.lib, self.out, "--ini", "--photo", "a.jpg", "--on-duplicate", "replace")
        ini = self.ini()
        self.assertEqual(ini.sections(), ["b.jpg", "mine", "a.jpg"])
        self.assertEqual(dict(ini["a.jpg"]), {
            "Title": "Dune", "Notes": "one|two|three|[forged]|x = y", "Taken": "5/12/2003",
            "Event": "Holiday|Summer|", "Persons": "Ann|Lee|Bob||"})
        self.assertEqual(dict(ini["b.jpg"]), {"Title": "Hill"})
        self.assertEqual(dict(ini["mine"]), {"keep": "this"})

    def test_xml_lists_every_photo_with_its_columns(self):
        self.columns()
        self.add("a.jpg", self.picture("a.jpg", 50, 40), "--item", "$N=l1\r\nl2")
        self.add("b.jpg", self.picture("b.jpg", 50, 40))
        self.ok("set", self.lib, "a.jpg", "Title", "Beach")
        self.ok("set", self.lib, "a.jpg", "Taken", "2003-05-12")
        self.ok("set", self.lib, "a.jpg", "E", "Holiday", "Summer")
        self.ok("set", self.lib, "a.jpg", "Persons", "Ann|Lee", "Bob")
        self.ok("export", self.lib, self.out, "--xml")
        root = self.xml()
        images = root.findall("./Images/Image")
        self.assertEqual([i.get("DirectoryID") for i in images], ["1", "2"])
        columns = {c.get("Name"): c for c in images[0].find("Columns")}
        self.assertEqual(list(columns), ["Title", "Notes", "Taken", "Event", "Persons", "$Filename"])
        self.assertEqual([c.get("Type") for c in columns.values()],
                         ["Single Line Text", "Multi Line Text", "Date/Time", "Single field selection",
                          "Two field selection", "Filename"])
        self.assertEqual(columns["Notes"].findtext("DisplayValue"), "l1\nl2")
        self.assertEqual(columns["Taken"].findtext("DisplayValue"), "5/12/2003 ")  # empty time: one space
        self.assertEqual([(a.findtext("DisplayValue"), a.findtext("Field1"), a.findtext("Field2"))
                          for a in columns["Taken"].findall("Attribute")], [("5/12/2003 ", "5/12/2003", "")])
        self.assertEqual([(a.findtext("DisplayValue"), a.findtext("Field1"))
                          for a in columns["Event"].findall("Attribute")], [("Holiday", "Holiday"),
                                                                            ("Summer", "Summer")])
        self.assertEqual([(a.findtext("DisplayValue"), a.findtext("Field1"), a.findtext("Field2"))
                          for a in columns["Persons"].findall("Attribute")],
                         [("Ann Lee", "Ann", "Lee"), ("Bob ", "Bob", "")])
        self.assertEqual([c.get("Name") for c in images[1].find("Columns")], ["$Filename"])
        self.assertEqual(self.xpath("string(//Image[2]//Column[@Name='$Filename']/DisplayValue)"), "b.jpg")


class HostileLibrary(ExportTest):
    NAMES = ["../escape", "a/b", "..", "-x", "x]y", "\t", "é" * 150, "n" * 300]

    def test_nothing_lands_outside_and_the_xml_stays_well_formed(self):
        picture = self.picture("p.jpg", 60, 40)
        self.ok("columns", "add", self.lib, "--name", 'A"B<&C', "--type", "0", "--id", "A")
        for name in self.NAMES:
            self.add(name, picture, "--item", "$A=v]]>w\x01z&<")
        outside = self.path("outside.txt")
        with open(outside, "w") as f:
            f.write("outside")
        os.symlink(outside, os.path.join(self.out, "a_b.jpg"))
        os.symlink(outside, os.path.join(self.out, "Photos.ini"))
        user_tmp = os.path.join(self.out, "Vellumine.tmp")
        with open(user_tmp, "w") as f:
            f.write("the user's own file")
        marker = self.path("marker")
        with open(marker, "w"):
            pass
        past = time.time() - 100
        os.utime(marker, (past, past))
        for name in os.listdir(self.dir):
            if name != "marker":
                os.utime(os.path.join(self.dir, name), (past - 10, past - 10), follow_symlinks=False)

        result = self.export("--ini", "--xml", "--on-duplicate", "replace")
        # The planted ini link is not read through: that photo's ini step fails and says so.
        self.assertEqual(result.returncode, 1, result.stderr)
        os.remove(os.path.join(self.out, "Photos.ini"))
        self.ok("export", self.lib, self.out, "--ini", "--xml", "--on-duplicate", "replace")

        newer = subprocess.run(["find", self.dir, "-mindepth", "1", "-newer", marker, "-not", "-path", self.out + "*"],
                               capture_output=True, check=True).stdout.decode().split()
        self.assertEqual(newer, [], "written outside the export folder")
        with open(outside) as f:
            self.assertEqual(f.read(), "outside")
        with open(user_tmp) as f:
            self.assertEqual(f.read(), "the user's own file")
        self.assertFalse(os.path.islink(os.path.join(self.out, "a_b.jpg")))
        for name in os.listdir(self.out):
            self.assertLessEqual(len(os.fsencode(name)), 255)
            self.assertFalse(name.startswith(".Vellumine-"), "work file left behind")
        # ".." and the tab both become "_": Replace lets the later one win.
        self.assertTrue({"a_b.jpg", "_.jpg", "-x.jpg", "x]y.jpg", ".._escape.jpg"} <= set(self.files()),
                        self.files())
        root = self.xml()
        names = [c.findtext("DisplayValue") for c in root.iter("Column") if c.get("Name") == "$Filename"]
        self.assertEqual(names, self.NAMES)
        values = [c.findtext("DisplayValue") for c in root.iter("Column") if c.get("Name") == 'A"B<&C']
        self.assertEqual(values, ["v]]>wz&<"] * len(self.NAMES))
        self.assertEqual(self.xpath("count(//Image)"), str(len(self.NAMES)))
        self.assertEqual(len(self.ini().sections()), len(self.NAMES))


if __name__ == "__main__":
    unittest.main()
