"""The real program under Xvfb: "Print Layout..." from the main toolbar turns the window into the
layout editor (paper, grid and the layout toolbar on the left), and the layout toolbar's print
button prints one page on the program's PDF printer without a dialog."""
import os
import subprocess
import tempfile
import time
import unittest

from x_session import XServerTest, wait_for

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())


def colour_count(path, colour):
    text = subprocess.run(["convert", path, "-format", "%c", "histogram:info:-"], capture_output=True, text=True,
                          check=True).stdout.upper()
    return sum(int(line.split(":")[0]) for line in text.splitlines() if colour in line)


class LayoutModeEndToEnd(XServerTest):
    EXTRA_ENV = {"VLM_PRINTER_PDF": "{tmp}/layout.pdf", "VLM_PRINTER_PAPER": "letter", "VLM_PRINTER_DPI": "300",
                 "VLM_PRINTER_MARGINS": "0.25"}

    def click(self, window, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], env=self.env,
                       check=True)

    def test_print_layout_shows_the_page_and_prints_it(self):
        lib = os.path.join(self.tmp, "lib.vlm")
        subprocess.run([VLMTOOL, "create", lib], check=True)
        program = self.start_program([VELLUMINE, lib])
        try:
            title = "Vellumine - %s (Read Only)" % lib
            self.wait_for_window(program, lambda: title in self.window_names())
            time.sleep(1.0)
            window = subprocess.run(["xdotool", "search", "--name", "Vellumine - "], env=self.env,
                                    capture_output=True, text=True).stdout.split()[0]
            before = os.path.join(SHOTS, "layout-mode-before.png")
            subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", before], check=True)
            self.assertLess(colour_count(before, "#000080"), 50)
            # The main toolbar: New, Open | Copy, Print Layout.
            shot = os.path.join(SHOTS, "layout-mode.png")

            def entered():
                self.click(window, 130, 35)
                time.sleep(1.0)
                subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", shot], check=True)
                return colour_count(shot, "#000080") > 500 and colour_count(shot, "#FFFFFF") > 100000
            self.assertTrue(wait_for(entered, 20, step=0.5))
            print("screenshot:", shot)
            # The layout toolbar's second button prints the page.
            pdf = self.env["VLM_PRINTER_PDF"]
            self.click(window, 15, 99)
            self.assertTrue(wait_for(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, 20),
                            open(program.log_path, "rb").read()[-2000:])
            time.sleep(0.5)
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
            self.assertRegex(info, r"Pages:\s+1\n")
            self.assertRegex(info, r"612 x 792 pts")
        finally:
            program.terminate()
            program.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
