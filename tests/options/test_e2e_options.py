"""The real program under Xvfb with openbox: Tools > Options on a read-only library opens the sheet with the
read-only note, and every tab with a page is shown in turn, with a screenshot of each left for a
person to look at (options-<n>.png)."""
import os
import subprocess
import tempfile
import time
import unittest

from x_session import XServerTest, wait_for

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())
SHEET = "Options (DB is read only & DB options may not be changed)"
# Every tab, in order.
TABS = ["general", "file-usage", "quality", "picture-window", "screen-show", "e-mail", "external-editor", "info-font"]


class OptionsEndToEnd(XServerTest):
    def setUp(self):
        super().setUp()
        # A window manager, so that the main window can be activated for the keys.
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        self.lib = os.path.join(self.tmp, "options.vlm")
        subprocess.run([VLMTOOL, "create", self.lib], check=True)
        for name, kind, ident in [("Title", "0", "A"), ("Taken", "2", "B")]:
            subprocess.run([VLMTOOL, "columns", "add", self.lib, "--name", name, "--type", kind, "--id", ident,
                            "--display-format", "%1", "--input-format", "%1", "--field-name", name], check=True)
        thumb = os.path.join(self.tmp, "t.jpg")
        subprocess.run(["convert", "-size", "150x100", "xc:red", thumb], check=True)
        subprocess.run([VLMTOOL, "add", self.lib, "--name", "red.jpg", "--thumbnail", thumb], check=True)

    def tearDown(self):
        self.wm.terminate()
        self.wm.wait()
        super().tearDown()

    def test_every_tab_of_the_sheet(self):
        program = self.start_program([VELLUMINE, self.lib])
        try:
            title = "Vellumine - %s (Read Only)" % self.lib
            self.wait_for_window(program, lambda: title in self.window_names())
            time.sleep(1.0)
            # Tools, then Up to its last entry, Options. A busy machine may swallow a key while the
            # menu opens, so the gesture is retried.
            opened = False
            for attempt in range(4):
                subprocess.run(["xdotool", "key", "Escape"], env=self.env)
                subprocess.run(["xdotool", "search", "--name", "Vellumine - ", "windowactivate", "--sync"],
                               env=self.env, timeout=20)
                time.sleep(0.5)
                for key in ["alt+t", "Up", "Return"]:
                    subprocess.run(["xdotool", "key", key], env=self.env, check=True)
                    time.sleep(0.6 + attempt * 0.4)
                opened = wait_for(lambda: SHEET in self.window_names(), 6)
                if opened:
                    break
            self.assertTrue(opened, self.window_names())
            for number, name in enumerate(TABS):
                if number:
                    subprocess.run(["xdotool", "key", "ctrl+Tab"], env=self.env, check=True)
                time.sleep(1.0)
                shot = os.path.join(SHOTS, "options-%d-%s.png" % (number + 1, name))
                subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", shot], check=True)
                print("screenshot:", shot)
            # Cancel closes the sheet; the program goes on.
            subprocess.run(["xdotool", "key", "Escape"], env=self.env, check=True)
            self.assertTrue(wait_for(lambda: SHEET not in self.window_names(), 10))
            self.assertIsNone(program.poll())
        finally:
            program.terminate()
            program.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
