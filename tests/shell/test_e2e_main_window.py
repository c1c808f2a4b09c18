"""The real program in a real X server (Xvfb): it opens a library from its command line (a path with
a Latin-1 letter and letters outside Latin-1), shows the title the window rules give, and leaves a
screenshot for a person to look at, checked for the panes it must show."""
import os
import subprocess
import tempfile
import time
import unittest

from x_session import XServerTest

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())


class MainWindowEndToEnd(XServerTest):
    def test_opens_the_library_named_on_the_command_line(self):
        lib = os.path.join(self.tmp, "d\u00e9mo \u0444\u043e\u0442\u043e.vlm")
        thumb = os.path.join(self.tmp, "red.jpg")
        subprocess.run(["convert", "-size", "150x100", "xc:#ff0000", "-quality", "95", thumb], check=True)
        subprocess.run([VLMTOOL, "create", lib], check=True)
        # Names with Latin-1 letters, given as UTF-8, shown as themselves in the list.
        for name in ["caf\u00e9 Z\u00fcrich.jpg", "photo1.jpg", "photo2.jpg"]:
            subprocess.run([VLMTOOL, "add", lib, "--name", name, "--thumbnail", thumb], check=True)
        program = self.start_program([VELLUMINE, lib])
        try:
            title = "Vellumine - %s (Read Only)" % lib
            self.wait_for_window(program, lambda: title in self.window_names())
            time.sleep(1.0)
            shot = os.path.join(SHOTS, "main-window.png")
            subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", shot], check=True)
            print("screenshot:", shot)
            # The picture pane's navy ground covers a good part of the screen, and the photos' red
            # thumbnails are drawn in the list: a blank, black or half-drawn screen fails.
            histogram = subprocess.run(["convert", shot, "-format", "%c", "histogram:info:-"],
                                       capture_output=True, text=True, check=True).stdout.upper()
            navy = [int(line.split(":")[0]) for line in histogram.splitlines() if "#000040" in line]
            self.assertTrue(navy and navy[0] > 1280 * 800 // 5, histogram[:2000])
            self.assertRegex(histogram, r"#F[C-F]0[0-4]0[0-4]")
        finally:
            program.terminate()
            program.wait(timeout=10)
        # A terminated run is not a clean exit: the next start would not reopen the library by itself.
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "Vellumine", "Vellumine.conf")) as f:
            self.assertIn("VellumineShutdownOK=0", f.read())


if __name__ == "__main__":
    unittest.main()
