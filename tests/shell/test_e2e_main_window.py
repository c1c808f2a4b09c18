"""The real program in a real X server (Xvfb): it opens a library from its command line, shows the
title the window rules give, and leaves a screenshot for a person to look at."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

VELLUMINE = os.environ["VELLUMINE"]
VLMTOOL = os.environ["VLMTOOL"]
SHOTS = os.environ.get("SCREENSHOT_DIR", tempfile.gettempdir())


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    return None


class MainWindowEndToEnd(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.env = dict(os.environ)
        self.env.update({"XDG_CONFIG_HOME": os.path.join(self.tmp, "config"),
                         "XDG_RUNTIME_DIR": os.path.join(self.tmp, "run"), "QT_QPA_PLATFORM": "xcb"})
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        display = 90 + os.getpid() % 100
        self.env["DISPLAY"] = ":%d" % display
        self.xvfb = subprocess.Popen(["Xvfb", self.env["DISPLAY"], "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ready = wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0, 10)
        self.assertTrue(ready, "Xvfb did not start")

    def tearDown(self):
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def window_names(self):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True, text=True).stdout
        return tree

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
