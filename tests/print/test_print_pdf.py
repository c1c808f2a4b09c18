"""vlmtool print, checked from outside: the PDF it writes through the same print core the program
uses, read back with poppler-utils (pdfinfo, pdfimages, pdftotext, pdftoppm)."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

VLMTOOL = os.environ.get("VLMTOOL", "vlmtool")
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
COLOURS = {"red": (255, 0, 0), "lime": (0, 255, 0), "blue": (0, 0, 255), "magenta": (255, 0, 255),
           "yellow": (255, 255, 0), "cyan": (0, 255, 255)}


def run(*args):
    return subprocess.run([str(a) for a in args], capture_output=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    pixels = data[match.end():]
    return width, height, lambda x, y: tuple(pixels[3 * (y * width + x): 3 * (y * width + x) + 3])


def near(a, b, tolerance=48):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class PrintPdfTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vlm-print-")
        self.lib = self.path("photos.vlm")
        self.check(run(VLMTOOL, "create", self.lib))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def check(self, result):
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        return result

    def add_photo(self, name, colour, width=60, height=40):
        source = self.path(name + ".jpg")
        subprocess.run([CONVERT, "-size", "%dx%d" % (width, height), "xc:" + colour, "-quality", "95", source],
                       check=True)
        self.check(run(VLMTOOL, "add", self.lib, "--name", name, "--original", source, "--thumbnail", source))

    def print_photos(self, *options, expect_ok=True):
        import json
        out = self.path("out.pdf")
        result = run(VLMTOOL, "print", "photos", self.lib, "--pdf", out, *options)
        if expect_ok:
            self.check(result)
        else:
            self.assertEqual(result.returncode, 1, result.stderr)
        layout = json.loads(result.stdout) if result.stdout.strip() else None
        return out, layout, result

    def pdfinfo(self, pdf):
        text = self.check(run("pdfinfo", pdf)).stdout.decode()
        return dict(line.split(":", 1) for line in text.splitlines() if ":" in line)

    def image_rows(self, pdf):
        """(page, width, height) of every image, from pdfimages -list."""
        lines = self.check(run("pdfimages", "-list", pdf)).stdout.decode().splitlines()[2:]
        return [(int(f[0]), int(f[3]), int(f[4])) for f in (line.split() for line in lines)]

    def render(self, pdf, resolution, page=1):
        base = self.path("page")
        self.check(run("pdftoppm", "-r", resolution, "-f", page, "-l", page, "-singlefile", pdf, base))
        return read_ppm(base + ".ppm")

    def cell_centre(self, layout, slot, scale):
        columns = layout["columns"]
        r, c = divmod(slot, columns)
        x = layout["printable"][0] + layout["origin"][0] + c * (layout["cell"][0] + layout["gap"][0]) + layout["cell"][0] // 2
        y = layout["printable"][1] + layout["origin"][1] + r * (layout["cell"][1] + layout["gap"][1]) + layout["cell"][1] // 2
        return int(x * scale), int(y * scale)

    def test_slots_follow_photos_and_copies_and_leave_empty_cells_white(self):
        names = ["red", "lime", "blue", "magenta"]
        for name in names:
            self.add_photo(name, name)
        # Wallet, cropped: 9 cells a letter page; 4 photos x 2 copies fill 8 of them.
        out, layout, _ = self.print_photos("--type", "20", "--copies", "2", "--dpi", "100", "--paper", "letter",
                                           "--photo", "red", "--photo", "lime", "--photo", "blue", "--photo", "magenta")
        self.assertEqual(layout["columns"] * layout["rows"], 9)
        self.assertEqual(layout["pages"], 1)
        info = self.pdfinfo(out)
        self.assertEqual(info["Title"].strip(), "Vellumine Photos")
        self.assertEqual(info["Pages"].strip(), "1")
        width, height, pixel = self.render(out, 25)
        for slot in range(9):
            x, y = self.cell_centre(layout, slot, 25 / 100)
            expected = COLOURS[names[slot // 2]] if slot < 8 else (255, 255, 255)
            self.assertTrue(near(pixel(x, y), expected), "slot %d: %s, not %s" % (slot, pixel(x, y), expected))
        # The order given on the command line, not the library's: reversed names, reversed colours.
        out, layout, _ = self.print_photos("--type", "20", "--dpi", "100", "--photo", "magenta", "--photo", "red")
        width, height, pixel = self.render(out, 25)
        self.assertTrue(near(pixel(*self.cell_centre(layout, 0, 0.25)), COLOURS["magenta"]))
        self.assertTrue(near(pixel(*self.cell_centre(layout, 1, 0.25)), COLOURS["red"]))
        self.assertTrue(near(pixel(*self.cell_centre(layout, 2, 0.25)), (255, 255, 255)))

    def test_pictures_go_out_in_tiles_turned_to_the_page(self):
        # A 600 x 300 landscape picture on a full portrait page at 300 dpi: turned, 300 x 600, fitted
        # into 1575 x 3150 device pixels; tiles of at least 999 give 1 column and 3 rows of 300 x 200.
        self.add_photo("wide", "red", 600, 300)
        out, layout, _ = self.print_photos("--type", "1", "--dpi", "300", "--margins", "0.25")
        rows = self.image_rows(out)
        self.assertEqual(rows, [(1, 300, 200)] * 3)
        # At 600 dpi the tiles are 1200 device pixels: 3150 x 6300 takes 2 x 5 tiles of the same
        # 300 x 600 picture.
        out, layout, _ = self.print_photos("--type", "1", "--dpi", "600", "--margins", "0.25")
        rows = self.image_rows(out)
        self.assertEqual(len(rows), 2 * 5)
        self.assertEqual(sum(w for _, w, _ in rows[:2]), 300)
        self.assertEqual(sum(h for _, _, h in rows[::2]), 600)

    def test_more_than_twenty_pages_are_asked_for_and_counted(self):
        self.add_photo("one", "blue")
        out, layout, result = self.print_photos("--type", "1", "--copies", "25", "--dpi", "72")
        self.assertEqual(layout["pages"], 25)
        self.assertEqual(self.pdfinfo(out)["Pages"].strip(), "25")
        self.assertIn(b"Press OK to confirm intent to print over 20 pages.", result.stderr)
        out, layout, result = self.print_photos("--type", "1", "--copies", "20", "--dpi", "72")
        self.assertNotIn(b"confirm intent", result.stderr)

    def test_type_that_does_not_fit_prints_one_page_with_the_message_and_fails(self):
        self.add_photo("one", "blue")
        # 1 inch margins leave 6.5 x 9 inches: 8 x 10 fits neither way round.
        out, layout, result = self.print_photos("--type", "7", "--copies", "50", "--margins", "1", "--dpi", "72",
                                                expect_ok=False)
        self.assertFalse(layout["fits"])
        self.assertEqual(layout["pages_sent"], 1)
        self.assertNotIn(b"confirm intent", result.stderr)
        self.assertEqual(self.pdfinfo(out)["Pages"].strip(), "1")
        text = self.check(run("pdftotext", out, "-")).stdout.decode()
        self.assertIn("Image will not fit", text)

    def test_contact_sheet_captions_carry_the_file_names(self):
        self.add_photo("short.jpg", "red")
        self.add_photo("a-rather-long-file-name-that-needs-more-room-than-the-caption-has-by-far.jpg", "blue")
        out, layout, _ = self.print_photos("--type", "5", "--dpi", "300", "--cut-lines")
        text = self.check(run("pdftotext", out, "-")).stdout.decode()
        self.assertIn("short.jpg", text)
        self.assertIn("\u2026", text)
        self.assertNotIn("by-far.jpg", text.replace("\n", ""))

    def test_nothing_is_printed_outside_the_printable_area(self):
        for name in ["red", "lime", "blue"]:
            self.add_photo(name, name, 40, 60)
        # Asymmetric margins; fitted wallet prints with cut-out lines reach furthest out.
        margins = (0.3, 0.6, 1.7, 1.1)
        out, layout, _ = self.print_photos("--type", "19", "--copies", "3", "--cut-lines", "--dpi", "100",
                                           "--margins", ",".join(map(str, margins)))
        resolution = 50
        width, height, pixel = self.render(out, resolution)
        left, top = margins[0] * resolution, margins[1] * resolution
        right, bottom = width - margins[2] * resolution, height - margins[3] * resolution
        inked = 0
        for y in range(height):
            for x in range(width):
                inside = left - 1 <= x <= right and top - 1 <= y <= bottom
                if pixel(x, y) != (255, 255, 255):
                    inked += 1
                    self.assertTrue(inside, "ink at %d,%d outside the printable area" % (x, y))
        self.assertGreater(inked, 1000)

    def print_report(self, *options):
        import json
        out = self.path("report.pdf")
        result = self.check(run(VLMTOOL, "print", "report", self.lib, "--pdf", out, *options))
        return out, json.loads(result.stdout)

    def page_text(self, pdf, page):
        return self.check(run("pdftotext", "-f", page, "-l", page, "-layout", pdf, "-")).stdout.decode()

    def test_report_pages_carry_titles_footers_and_names(self):
        for i, colour in enumerate(["red", "lime", "blue", "magenta", "yellow", "cyan"]):
            self.add_photo("photo%d.jpg" % i, colour)
        out, layout = self.print_report("--dpi", "100")
        info = self.pdfinfo(out)
        self.assertEqual(info["Title"].strip(), "Vellumine Report")
        self.assertEqual(layout["pages"], 1)
        text = self.page_text(out, 1)
        self.assertIn("Vellumine Library", text)
        self.assertIn(self.lib[-40:], text.replace("\n", ""))
        self.assertNotIn("photo0.jpg", text)  # no information chosen: pictures only
        self.assertEqual(text.split()[-1], "1")
        # The largest pictures (4 in high) take a page each; file names beside them; every page
        # numbered at its foot.
        self.check(run(VLMTOOL, "options", "set", self.lib, "--int", "PrintReportImageSize", "6"))
        self.check(run(VLMTOOL, "options", "set", self.lib, "--int", "PrintReportFilenames", "1"))
        self.check(run(VLMTOOL, "options", "set", self.lib, "--string", "PrintReportHead1", "Summer"))
        out, layout = self.print_report("--dpi", "100", "--margins", "1")
        self.assertEqual(layout["pages"], 6)
        self.assertEqual(self.pdfinfo(out)["Pages"].strip(), "6")
        for page in range(1, 7):
            text = self.page_text(out, page)
            self.assertIn("Summer", text)
            self.assertIn("photo%d.jpg" % (page - 1), text)
            self.assertEqual(text.split()[-1], str(page), text)
        # Outside values in the options are brought into range instead of failing.
        self.check(run(VLMTOOL, "options", "set", self.lib, "--int", "PrintReportImageSize", "99"))
        self.check(run(VLMTOOL, "options", "set", self.lib, "--int", "PrintReportSepValue", "-3"))
        out, layout = self.print_report("--dpi", "100")
        self.assertEqual(layout["pages"], 1)

    def test_stored_layout_prints_on_one_page_from_the_printable_centre(self):
        import json
        self.add_photo("pic", "red", 60, 40)
        layout = [
            {"class": "CDrawRect", "position": [0, 0, 100, 100], "tracking": [0, 0, 100, 100], "kind": 0,
             "brush": {"style": 0, "color": 0x00FF00, "hatch": 0}},
            {"class": "CDrawImage", "position": [-300, -200, -150, -100], "tracking": [-300, -200, -150, -100],
             "crop": [0, 0, 60, 40], "cropped_size": [60, 40], "full": [0, 0, 60, 40], "photo_name": "pic"},
            {"class": "CDrawText", "position": [-300, 300, 300, 200], "tracking": [-300, 300, 300, 200],
             "text": "Printed words"},
            {"class": "CDrawText", "position": [-300, 450, 300, 350], "tracking": [-300, 450, 300, 350]},
        ]
        gone = [dict(layout[1], photo_name="gone")]
        for name, records in (("Page", layout), ("Gone", gone)):
            with open(self.path(name + ".json"), "w") as f:
                json.dump(records, f)
            self.check(run(VLMTOOL, "layout", "encode", self.path(name + ".json"), self.path(name + ".bin")))
            self.check(run(VLMTOOL, "layout", "put", self.lib, name, self.path(name + ".bin")))

        out = self.path("layout.pdf")
        result = self.check(run(VLMTOOL, "print", "layout", self.lib, "Page", "--pdf", out, "--paper", "letter",
                                "--margins", "0.25", "--dpi", "600"))
        self.assertEqual(json.loads(result.stdout), {"pages": 1, "objects": 4, "page": [800, 1050], "dpi": [600, 600]})
        self.assertEqual(self.pdfinfo(out)["Pages"].strip(), "1")
        text = self.check(run("pdftotext", out, "-")).stdout.decode()
        self.assertIn("Printed words", text)
        self.assertNotIn("Double click to edit text", text)
        # At 50 dpi the printable centre is at (212.5, 275): the square spans one inch right and up
        # from it, the picture 1.5 x 1 inch left of and below it.
        width, height, pixel = self.render(out, 50)
        self.assertEqual((width, height), (425, 550))
        self.assertEqual(pixel(237, 250), (0, 255, 0))
        for outside in ((207, 250), (268, 250), (237, 219), (237, 281)):
            self.assertEqual(pixel(*outside), (255, 255, 255), outside)
        self.assertTrue(near(pixel(100, 350), COLOURS["red"]), pixel(100, 350))
        self.assertEqual(pixel(100, 381), (255, 255, 255))

        result = self.check(run(VLMTOOL, "print", "layout", self.lib, "Gone", "--pdf", out))
        self.assertEqual(json.loads(result.stdout)["objects"], 0)
        self.assertIn(b"Image in layout(gone) not found in current database.", result.stderr)
        result = run(VLMTOOL, "print", "layout", self.lib, "Missing", "--pdf", out)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"No layout named Missing", result.stderr)

    def test_refuses_headings_and_bad_geometry(self):
        self.add_photo("one", "blue")
        for options in (["--type", "0"], ["--type", "18"], ["--type", "21"], ["--type", "1", "--copies", "51"],
                        ["--type", "1", "--dpi", "10"], ["--type", "1", "--margins", "1,2"],
                        ["--type", "1", "--paper", "legal"], ["--type", "1", "--photo", "missing"]):
            result = run(VLMTOOL, "print", "photos", self.lib, "--pdf", self.path("x.pdf"), *options)
            self.assertEqual(result.returncode, 1, options)
            self.assertTrue(result.stderr, options)


if __name__ == "__main__":
    unittest.main()
