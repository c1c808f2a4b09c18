"""The real program in Xvfb on a small library in each of the four view modes (the library's
"PhotoListView" option picks the mode at open), with a screenshot of each for a person to look at."""
import os
import subprocess
import tempfile
import time
import unittest

from x_session import XServerTest

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())


class ViewModesEndToEnd(XServerTest):
    def setUp(self):
        super().setUp()
        self.lib = os.path.join(self.tmp, "modes.vlm")
        subprocess.run([VLMTOOL, "create", self.lib], check=True)
        subprocess.run([VLMTOOL, "columns", "add", self.lib, "--name", "Title", "--type", "0", "--id", "A",
                        "--display-format", "%1", "--input-format", "%1", "--field-name", "Title"], check=True)
        colours = ["red", "green", "blue", "orange", "purple", "teal"]
        for i, colour in enumerate(colours):
            thumb, full = os.path.join(self.tmp, "t.jpg"), os.path.join(self.tmp, "f.jpg")
            subprocess.run(["convert", "-size", "150x100", "xc:" + colour, thumb], check=True)
            subprocess.run(["convert", "-size", "800x600", "xc:" + colour, full], check=True)
            name = "%s.jpg" % colour
            subprocess.run([VLMTOOL, "add", self.lib, "--name", name, "--thumbnail", thumb, "--full-screen", full],
                           check=True)
            subprocess.run([VLMTOOL, "set", self.lib, name, "Title", "Photo %d in %s" % (i + 1, colour)], check=True)

    def test_each_view_mode_shows_the_library(self):
        for mode in range(4):
            subprocess.run([VLMTOOL, "options", "set", self.lib, "--int", "PhotoListView", str(mode)], check=True)
            program = self.start_program([VELLUMINE, self.lib])
            try:
                title = "Vellumine - %s (Read Only)" % self.lib
                self.wait_for_window(program, lambda: title in self.window_names())
                time.sleep(1.5)
                shot = os.path.join(SHOTS, "view-mode-%d.png" % mode)
                subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", shot], check=True)
                # The picture pane's dark blue ground and the first photo (red) are on the screen.
                histogram = subprocess.run(["convert", shot, "-format", "%c", "histogram:info:-"],
                                           capture_output=True, text=True).stdout
                self.assertIn("#000040", histogram.upper())
                self.assertRegex(histogram.upper(), r"#F[C-F]0[0-4]0[0-4]")
            finally:
                program.terminate()
                program.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
