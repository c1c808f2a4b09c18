"""The real program in a real X server (Xvfb): it opens a library from its command line, shows the
title the window rules give, and leaves a screenshot for a person to look at."""
import os
import subprocess
import tempfile
import time
import unittest

from x_session import XServerTest, wait_for

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())


class MainWindowEndToEnd(XServerTest):
    DISPLAY_BASE = 90

    def test_opens_the_library_named_on_the_command_line(self):
        lib = os.path.join(self.tmp, "demo.vlm")
        subprocess.run([VLMTOOL, "create", lib], check=True)
        for i in range(3):
            subprocess.run([VLMTOOL, "add", lib, "--name", "photo%d.jpg" % i], check=True)
        program = subprocess.Popen([VELLUMINE, lib], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            title = "Vellumine - %s (Read Only)" % lib
            self.assertTrue(wait_for(lambda: title in self.window_names(), 20), self.window_names())
            time.sleep(1.0)
            shot = os.path.join(SHOTS, "main-window.png")
            subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root", shot], check=True)
            self.assertGreater(os.path.getsize(shot), 1000)
            print("screenshot:", shot)
        finally:
            program.terminate()
            program.wait(timeout=10)
        # A terminated run is not a clean exit: the next start would not reopen the library by itself.
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "Vellumine", "Vellumine.conf")) as f:
            self.assertIn("VellumineShutdownOK=0", f.read())


if __name__ == "__main__":
    unittest.main()
