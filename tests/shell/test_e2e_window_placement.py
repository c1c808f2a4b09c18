"""Window placement under a real window manager (openbox on Xvfb): the restored main window comes
back at its saved place and size, and the original-image window opens with its whole frame, title
bar included, on the screen."""
import os
import re
import subprocess
import tempfile
import time
import unittest

from x_session import XServerTest, wait_for

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())


def frame_of(env, window_id):
    """(x, y, width, height) of a window's frame, decorations included."""
    info = subprocess.run(["xwininfo", "-frame", "-id", window_id], env=env, capture_output=True, text=True).stdout
    value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


class WindowPlacementEndToEnd(XServerTest):
    def setUp(self):
        super().setUp()
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        self.lib = os.path.join(self.tmp, "placement.vlm")
        picture = os.path.join(self.tmp, "green.jpg")
        subprocess.run(["convert", "-size", "640x480", "xc:#00c000", picture], check=True)
        subprocess.run([VLMTOOL, "create", self.lib], check=True)
        subprocess.run([VLMTOOL, "add", self.lib, "--name", "green.jpg", "--original", picture,
                        "--thumbnail", picture, "--full-screen", picture], check=True)
        config = os.path.join(self.env["XDG_CONFIG_HOME"], "Vellumine")
        os.makedirs(config)
        with open(os.path.join(config, "Vellumine.conf"), "w") as f:
            f.write("[Vellumine]\nVellumineStartupLastUsedWindowSize=1\nVellumineStartupLastUsedWindowMaxNormal=1\n"
                    "VellumineStartupLastUsedWindowNormalPlacement=\"40,-300,900,600\"\n")

    def tearDown(self):
        self.wm.terminate()
        self.wm.wait()
        super().tearDown()

    def window_id(self, title_part):
        for line in self.window_names().splitlines():
            if title_part in line and "(\"vellumine\"" in line:
                return line.split()[0]
        return None

    def test_restored_main_window_and_original_image_window_keep_their_frames_on_screen(self):
        program = self.start_program([VELLUMINE, self.lib])
        try:
            title = "Vellumine - %s (Read Only)" % self.lib
            self.wait_for_window(program, lambda: self.window_id(title))
            time.sleep(1.5)
            x, y, width, height = frame_of(self.env, self.window_id(title))
            # The saved size comes back; the saved place above the screen is pulled onto it.
            self.assertGreaterEqual(y, 0)
            self.assertGreaterEqual(x, 0)
            self.assertLess(abs(width - 900), 40)
            self.assertLess(abs(height - 600), 60)

            # View > View Original Image from the keyboard: the menu wraps to its last entries (Image
            # Properties, Picture Slide Show, then View Original Image). A busy
            # machine may swallow a key while the menu is still opening, so the whole gesture is retried.
            opened = False
            for attempt in range(4):
                subprocess.run(["xdotool", "key", "Escape"], env=self.env)
                subprocess.run(["xdotool", "search", "--name", "Vellumine - ", "windowactivate", "--sync"],
                               env=self.env, timeout=20)
                time.sleep(0.5)
                for key in ["alt+v", "Up", "Up", "Up", "Return"]:
                    subprocess.run(["xdotool", "key", key], env=self.env, check=True)
                    time.sleep(0.6 + attempt * 0.4)
                opened = wait_for(lambda: self.window_id("Original Image (green.jpg)"), 6)
                if opened:
                    break
            self.assertTrue(opened, self.window_names())
            time.sleep(1.0)
            shot = os.path.join(SHOTS, "window-placement.png")
            subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", shot], check=True)
            print("screenshot:", shot)
            x, y, width, height = frame_of(self.env, self.window_id("Original Image (green.jpg)"))
            self.assertGreaterEqual(y, 0, "the title bar is above the screen")
            self.assertGreaterEqual(x, 0)
            self.assertLessEqual(x + width, self.SCREEN[0])
        finally:
            program.terminate()
            program.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
